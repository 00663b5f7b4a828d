#pragma once
// A service the frame loop drives without knowing it (physics, UI input, animation, drawing). The Engine calls the
// hooks of its systems in the order they were added.
namespace engine {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Each fixed step of scaled time, before the components' FixedUpdate.
    virtual void OnFixedStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
    // After the fixed steps, before the components' Update.
    virtual void OnInput() {}
    // After the components' Update, before routines resume.
    virtual void OnUpdate() {}
    // After the components' LateUpdate.
    virtual void OnLateUpdate() {}
    // Drawing, after LateUpdate.
    virtual void OnRender() {}
    // At the end of the frame, after end-of-frame routines and before deferred destruction.
    virtual void OnEndOfFrame() {}
};

}  // namespace engine
