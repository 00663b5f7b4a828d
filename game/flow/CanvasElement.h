#pragma once
// Base of the overlay components: a scene component that knows its own rectangle transform.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/RectTransform.h"

namespace clackway {

class CanvasElement : public engine::Component {
public:
    // The object's rectangle transform, looked up on first use and again once the cached one has died.
    engine::ui::RectTransform& rectTransform();

    // Shows or hides this element's object (with all its children).
    void SetVisible(bool visible);

private:
    engine::Weak<engine::ui::RectTransform> _rectTransform;
};

}  // namespace clackway
