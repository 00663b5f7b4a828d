#pragma once
// Fluent setup of one container binding: its concrete type, its source and its scope.
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/di/Container.h"
#include "engine/di/IInitializable.h"

namespace engine::di {

template <typename Contract, typename Concrete = Contract>
class Binder {
public:
    Binder(Container& container, Binding& binding) : _container(container), _binding(binding) {
        static_assert(std::is_base_of_v<Contract, Concrete> || std::is_same_v<Contract, Concrete>,
                      "the concrete type must derive from the contract");
        _binding.concrete = TypeIdOf<Concrete>();
        _binding.concreteName = TypeName<Concrete>();
        _binding.toContract = [](void* p) -> void* { return static_cast<Contract*>(static_cast<Concrete*>(p)); };
        if constexpr (std::is_base_of_v<IInitializable, Concrete>) {
            _binding.toInitializable = [](void* p) -> IInitializable* { return static_cast<Concrete*>(p); };
        } else {
            _binding.toInitializable = nullptr;
        }
        if constexpr (!std::is_abstract_v<Concrete> &&
                      (std::is_constructible_v<Concrete, Container&> || std::is_default_constructible_v<Concrete>)) {
            FromNew();
        } else {
            _binding.create = nullptr;
            _binding.destroy = nullptr;
            _binding.fromNew = false;
        }
    }

    // Binds the contract to a concrete type made FromNew (an abstract one needs a source afterwards).
    template <typename Impl>
    Binder<Contract, Impl> To() {
        return Binder<Contract, Impl>(_container, _binding);
    }

    // Makes Concrete(Container&) if it has that constructor, else Concrete() (then Inject if Injectable).
    Binder& FromNew() {
        _binding.create = [](Container& c) -> void* { return Construct<Concrete>(c).release(); };
        _binding.destroy = &Delete;
        _binding.fromNew = true;
        _binding.instance = nullptr;
        return *this;
    }

    // An object owned elsewhere that outlives the container.
    Binder& FromInstance(Concrete& instance) {
        Concrete* p = &instance;
        SetInstance(p);
        _binding.destroy = nullptr;
        return *this;
    }

    // An object the container takes over.
    Binder& FromInstance(std::unique_ptr<Concrete> instance) {
        if (!instance) throw ArgumentError("instance", "null instance bound to " + std::string(_binding.contractName));
        Concrete& adopted = _container.Adopt(std::move(instance));
        SetInstance(&adopted);
        _binding.destroy = nullptr;
        return *this;
    }

    // A method called with the binding's container: a returned unique_ptr is owned by the container, a returned
    // pointer or reference is not.
    template <typename Fn>
    Binder& FromMethod(Fn method) {
        using Result = std::invoke_result_t<Fn&, Container&>;
        _binding.fromNew = false;
        _binding.instance = nullptr;
        if constexpr (IsUniquePtr<Result>::value) {
            using Made = typename Result::element_type;
            static_assert(std::is_base_of_v<Concrete, Made>, "the method must make the concrete type");
            static_assert(std::is_same_v<Made, Concrete> || std::has_virtual_destructor_v<Concrete>,
                          "an owned object of a derived type needs a virtual destructor");
            _binding.create = [method = std::move(method)](Container& c) mutable -> void* {
                return static_cast<Concrete*>(method(c).release());
            };
            _binding.destroy = &Delete;
        } else if constexpr (std::is_pointer_v<Result>) {
            _binding.create = [method = std::move(method)](Container& c) mutable -> void* {
                return static_cast<Concrete*>(method(c));
            };
            _binding.destroy = nullptr;
        } else {
            static_assert(std::is_lvalue_reference_v<Result>,
                          "the method must return unique_ptr, pointer or reference");
            _binding.create = [method = std::move(method)](Container& c) mutable -> void* {
                Concrete& made = method(c);
                return &made;
            };
            _binding.destroy = nullptr;
        }
        return *this;
    }

    // The object that the binding container (or a parent) resolves for Concrete.
    Binder& FromResolve() {
        static_assert(!std::is_same_v<Contract, Concrete>, "FromResolve needs a concrete type other than the contract");
        _binding.create = [](Container& c) -> void* { return &c.Resolve<Concrete>(); };
        _binding.destroy = nullptr;
        _binding.fromNew = false;
        _binding.instance = nullptr;
        // That binding's own context starts it.
        _binding.toInitializable = nullptr;
        return *this;
    }

    // Builds a child container with `install`, then resolves Concrete from it; the child lives with this container.
    template <typename Fn>
    Binder& FromSubContainerResolve(Fn install) {
        _binding.create = [install = std::move(install)](Container& c) mutable -> void* {
            Container& sub = c.CreateSubContainer();
            install(sub);
            sub.InstantiateNonLazy();
            return &sub.Resolve<Concrete>();
        };
        _binding.destroy = nullptr;
        _binding.fromNew = false;
        _binding.instance = nullptr;
        return *this;
    }

    // Made once on first request; a FromNew object is shared by all Single bindings of Concrete here.
    Binder& AsSingle() {
        _binding.scope = BindingScope::Single;
        return *this;
    }
    // Made once on first request for this binding.
    Binder& AsCached() {
        _binding.scope = BindingScope::Cached;
        return *this;
    }
    // A new object for every request.
    Binder& AsTransient() {
        _binding.scope = BindingScope::Transient;
        return *this;
    }
    // Made when the container's installers have run instead of on first request.
    Binder& NonLazy() {
        _binding.nonLazy = true;
        return *this;
    }

private:
    template <typename R>
    struct IsUniquePtr : std::false_type {};
    template <typename U, typename D>
    struct IsUniquePtr<std::unique_ptr<U, D>> : std::true_type {};

    static void Delete(void* p) { delete static_cast<Concrete*>(p); }

    void SetInstance(Concrete* p) {
        _binding.create = [p](Container&) -> void* { return p; };
        _binding.instance = p;
        _binding.fromNew = false;
        if (_binding.scope == BindingScope::Transient) _binding.scope = BindingScope::Cached;
    }

    Container& _container;
    Binding& _binding;
};

template <typename T>
Binder<T, T> Container::Bind() {
    return Binder<T, T>(*this, AddBinding(TypeIdOf<T>(), TypeName<T>()));
}

template <typename T>
void Container::BindInstance(T& instance) {
    Bind<T>().FromInstance(instance);
}

template <typename TInstaller, typename... Args>
TInstaller& Container::Install(Args&&... args) {
    TInstaller& installer = Adopt(Construct<TInstaller>(*this, std::forward<Args>(args)...));
    installer.InstallBindings(*this);
    return installer;
}

}  // namespace engine::di
