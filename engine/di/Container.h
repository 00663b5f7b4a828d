#pragma once
// Dependency-injection container: bindings by exact contract type, resolved here or in the parent chain.
// Objects the container makes or adopts die with it, newest first.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/di/Binding.h"
#include "engine/di/Construct.h"
#include "engine/di/TypeId.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/SubscriptionBag.h"

namespace engine::di {

class IInitializable;
template <typename Contract, typename Concrete>
class Binder;

// Raised when making an object needs, through its dependencies, the object itself.
class CircularDependencyError : public InvalidOperationError {
public:
    CircularDependencyError(std::vector<std::string> path, bool closed);
    const std::vector<std::string>& path() const noexcept { return _path; }
    bool closed() const noexcept { return _closed; }

private:
    std::vector<std::string> _path;
    bool _closed;
};

class Container {
public:
    explicit Container(Container* parent = nullptr);
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // Null for a root container, or once the parent has been destroyed.
    Container* parent() const noexcept { return _parent; }

    // Starts a binding of T; a concrete T defaults to FromNew, Transient. Binding a type twice in one container throws.
    template <typename T>
    Binder<T, T> Bind();
    // Binds T to an object owned elsewhere.
    template <typename T>
    void BindInstance(T& instance);
    // Removes this container's own binding of T (parents are untouched); true if there was one.
    template <typename T>
    bool Unbind() {
        return UnbindRaw(TypeIdOf<T>());
    }
    // True when T is bound here or in a parent.
    template <typename T>
    bool HasBinding() const {
        return FindBinding(TypeIdOf<T>(), true) != nullptr;
    }
    // True when T is bound in this container itself.
    template <typename T>
    bool HasLocalBinding() const {
        return FindBinding(TypeIdOf<T>(), false) != nullptr;
    }
    // The object bound to T here or in a parent; throws InvalidOperationError naming T when there is none.
    template <typename T>
    T& Resolve() {
        return *static_cast<T*>(ResolveRaw(TypeIdOf<T>(), TypeName<T>(), true));
    }
    // Optional resolution: null when T is bound nowhere in the chain.
    template <typename T>
    T* TryResolve() {
        return static_cast<T*>(ResolveRaw(TypeIdOf<T>(), TypeName<T>(), false));
    }

    // Makes a T by the container's construction rule without binding it; the caller owns it.
    template <typename T, typename... Args>
    std::unique_ptr<T> Instantiate(Args&&... args) {
        return Construct<T>(*this, std::forward<Args>(args)...);
    }
    // Makes an installer by the construction rule, keeps it for the container's lifetime and runs it here.
    template <typename TInstaller, typename... Args>
    TInstaller& Install(Args&&... args);
    // Hands an object to the container; it is destroyed with the container.
    template <typename T>
    T& Adopt(std::unique_ptr<T> object) {
        T* raw = object.release();
        AdoptRaw(raw, [](void* p) { delete static_cast<T*>(p); });
        return *raw;
    }
    // A child container owned by this one.
    Container& CreateSubContainer();
    // Ends the subscription when the container is destroyed, before any owned object goes (`sub.AddTo(container)`).
    // Subscriptions whose streams have ended are dropped as more come, so a long-lived container does not grow.
    void Own(rx::Subscription subscription);
    // Subscriptions this container holds (ended ones not yet dropped included).
    std::size_t subscriptionCount() const noexcept { return _subscriptions.size(); }

    // Creates every NonLazy binding of this container that has no object yet, in binding order.
    void InstantiateNonLazy();
    // Resolves every non-transient binding of this container whose concrete type is IInitializable, in binding
    // order, and returns those objects once each.
    std::vector<IInitializable*> ResolveInitializables();

    // Registers handler(signal) on the SignalBus resolved here or in a parent, for this container's lifetime.
    // Defined in SignalBus.h.
    template <typename TSignal, typename Fn>
    requires std::invocable<Fn&, const TSignal&>
    void BindSignal(Fn handler);
    // As above; handler(signal, arg) gets Arg resolved from this container at every fire.
    template <typename TSignal, typename Arg, typename Fn>
    requires std::invocable<Fn&, const TSignal&, Arg&>
    void BindSignal(Fn handler);

private:
    template <typename Contract, typename Concrete>
    friend class Binder;

    Binding& AddBinding(TypeId contract, std::string_view name);
    bool UnbindRaw(TypeId contract);
    const Binding* FindBinding(TypeId contract, bool searchParents) const;
    void* ResolveRaw(TypeId contract, std::string_view name, bool required);
    void* Produce(Binding& binding);
    void AdoptRaw(void* object, void (*destroy)(void*));

    struct Owned {
        void* object;
        void (*destroy)(void*);
    };

    Container* _parent;
    std::vector<Container*> _children;
    std::vector<std::unique_ptr<Binding>> _bindings;
    std::unordered_map<TypeId, Binding*> _byContract;
    std::unordered_map<TypeId, void*> _singles;
    std::vector<Owned> _owned;
    rx::SubscriptionBag _subscriptions;
    bool _destroying = false;
};

}  // namespace engine::di

#include "engine/di/Binder.h"
