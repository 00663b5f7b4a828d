#pragma once
// The plain camera shown behind a scene while it loads: shown with an optional background colour, hidden after.
#include <optional>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {
class Camera;
}

namespace clackway {

class BackgroundCamera : public engine::Component {
public:
    explicit BackgroundCamera(engine::Camera& camera) : _camera(camera) {}

    engine::Camera& camera() const { return _camera; }
    operator engine::Camera&() const { return _camera; }  // NOLINT: implicit by design

    // Sets the background colour first when one is given, then activates the camera's object.
    void Show(std::optional<engine::Color> color = std::nullopt);
    // Deactivates the camera's object.
    void Hide();
    engine::Color backgroundColor() const;
    void setBackgroundColor(engine::Color color);

private:
    engine::Camera& _camera;
};

}  // namespace clackway
