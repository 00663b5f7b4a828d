#pragma once
// Base of everything that lives in a scene (game objects and components): carries the alive token that weak
// handles read, so a handle can tell that its target is gone instead of dangling.
#include <memory>

namespace engine {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *_alive = false; }

    // The shared flag that turns false when this object is freed; what Weak<T> holds.
    const std::shared_ptr<bool>& aliveToken() const noexcept { return _alive; }

private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace engine
