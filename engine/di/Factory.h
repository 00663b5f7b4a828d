#pragma once
// Makes objects of T on request with runtime arguments, dependencies coming from a container.
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/di/Construct.h"

namespace engine::di {

class Container;

template <typename T, typename... Args>
class Factory {
public:
    using Method = std::function<std::unique_ptr<T>(Container&, Args...)>;

    // Makes T(Container&, args...) if T has it, else T(args...) then Inject when T is Injectable.
    explicit Factory(Container& container) : _container(container) {}
    Factory(Container& container, Method method) : _container(container), _method(std::move(method)) {}
    virtual ~Factory() = default;

    virtual std::unique_ptr<T> Create(Args... args) {
        if (_method) {
            auto made = _method(_container, std::forward<Args>(args)...);
            if (!made) throw InvalidOperationError("The factory method gave no object");
            return made;
        }
        return Construct<T>(_container, std::forward<Args>(args)...);
    }

protected:
    Container& container() const noexcept { return _container; }

private:
    Container& _container;
    Method _method;
};

}  // namespace engine::di
