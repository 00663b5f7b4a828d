/*
 * Once initialised, recomputes and publishes each frame whether any check point is null or outside
 * the goal, giving true when none is.
 */
#include "game/player/GoalDetector.h"

#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "game/levels/Goal.h"

namespace clackway {

void GoalDetector::Inject(engine::di::Container& container) {
    if (const Goal* goal = container.TryResolve<Goal>()) _goal = goal;
}

void GoalDetector::Initialize() { _initialized = true; }

void GoalDetector::Update() {
    if (_initialized) _isInGoal.setValue(AllInside());
}

bool GoalDetector::AllInside() const {
    for (const engine::Transform* point : _points) {
        // Without a goal volume nothing is inside it.
        if (!_goal || !point || !_goal->Contains(point->position())) return false;
    }
    // An empty point list gets here even without a goal, because the goal test sits inside the
    // loop.
    return true;
}

}  // namespace clackway
