#include "game/common/ComponentExtensions.h"

namespace clackway::ComponentExtensions {

void DestroyAllChildren(const engine::Component& component) {
    // Destruction is deferred, so the child list stays as it is while it is walked.
    for (engine::Transform* child : component.transform().children()) engine::Destroy(child->gameObject());
}

}  // namespace clackway::ComponentExtensions
