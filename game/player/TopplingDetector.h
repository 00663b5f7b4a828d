#pragma once
// Tells whether a domino piece has tipped over: its x or z Euler angle has left the upright band given by the
// thresholds. Evaluated at injection, then whenever the piece moved against its parent or the parent moved against
// its own: told by the piece's Rigidbody after each physics step that moved it (a piece at rest costs nothing per
// frame), else checked every frame.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rx/ReactiveProperty.h"

namespace clackway {

class TopplingDetector : public engine::Component,
                         public engine::di::Injectable,
                         public engine::di::IInitializable,
                         private engine::physics::RigidbodyMotionListener {
public:
    // Tilt thresholds in degrees, each kept within 0..180. A fresh record has both at 0 (every pose topples).
    class Settings {
    public:
        Settings() = default;
        Settings(float thresholdAbsAngleX, float thresholdAbsAngleZ);

        float thresholdAbsAngleX() const { return _thresholdAbsAngleX; }
        void setThresholdAbsAngleX(float degrees);
        float thresholdAbsAngleZ() const { return _thresholdAbsAngleZ; }
        void setThresholdAbsAngleZ(float degrees);

        // Toppling when thresholdX <= x <= 360 - thresholdX or thresholdZ <= z <= 360 - thresholdZ (bounds
        // included); angles are Euler angles in 0..360 and the vertical axis is ignored.
        bool IsToppling(glm::vec3 eulerAngles) const;

        bool operator==(const Settings&) const = default;

    private:
        float _thresholdAbsAngleX = 0.0f;
        float _thresholdAbsAngleZ = 0.0f;
    };

    // Settings come from the container unless given here first (the container's record wins when it has one).
    void setSettings(const Settings& settings) { _settings = &settings; }
    // Takes the settings and initialises.
    void Inject(engine::di::Container& container) override;
    // Caches the transform and evaluates at once.
    void Initialize() override;
    void Update() override;
    void OnDestroy() override;

    const engine::rx::ReadOnlyReactiveProperty<bool>& IsToppling() const { return _isToppling.AsReadOnly(); }
    bool isToppling() const { return _isToppling.value(); }

private:
    void OnRigidbodyMoved(engine::physics::Rigidbody& body) override;
    // Evaluates when the piece or its parent moved since the last evaluation.
    void Refresh();
    void Evaluate();

    engine::physics::Rigidbody* _body = nullptr;

    const Settings* _settings = nullptr;
    engine::Transform* _transform = nullptr;
    engine::rx::ReactiveProperty<bool> _isToppling{false};
    // Local poses of the piece and its parent at the last evaluation: comparing them is far cheaper than the
    // world rotation, and a piece at rest (most of a fallen chain) never gets past the comparison.
    glm::vec3 _lastPosition{0.0f};
    glm::quat _lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    const engine::Transform* _lastParent = nullptr;
    glm::vec3 _lastParentPosition{0.0f};
    glm::quat _lastParentRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace clackway
