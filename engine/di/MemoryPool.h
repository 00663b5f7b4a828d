#pragma once
// A pool of plain objects it owns: Spawn reuses despawned items before making new ones. Derive to add hooks
// (OnCreated, OnSpawned with the Spawn arguments, OnDespawned).
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/di/Construct.h"
#include "engine/di/MemoryPoolBase.h"

namespace engine::di {

class Container;

template <typename T, typename... Args>
class MemoryPool : public MemoryPoolBase<T, Args...> {
public:
    // Items made by T().
    MemoryPool() = default;
    // Items made by the container's construction rule (T(Container&), or T() then Inject); fits Bind<Pool>().FromNew().
    explicit MemoryPool(Container& container) : _container(&container) {}
    // Items made by a method.
    explicit MemoryPool(std::function<std::unique_ptr<T>()> create) : _create(std::move(create)) {}

protected:
    T& NewItem() override {
        std::unique_ptr<T> item;
        if (_create) {
            item = _create();
            if (!item) throw InvalidOperationError("The pool's create method gave no object");
        } else if (_container != nullptr) {
            item = Construct<T>(*_container);
        } else if constexpr (std::is_default_constructible_v<T>) {
            item = std::make_unique<T>();
        } else {
            throw InvalidOperationError("The pool of '" + std::string(TypeName<T>()) +
                                        "' needs a container or a create method");
        }
        _owned.push_back(std::move(item));
        return *_owned.back();
    }

    Container* container() const noexcept { return _container; }

private:
    Container* _container = nullptr;
    std::function<std::unique_ptr<T>()> _create;
    std::vector<std::unique_ptr<T>> _owned;
};

}  // namespace engine::di
