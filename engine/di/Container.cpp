/*
 * Resolves contract types to objects by walking from a container up its parent chain, creating
 * objects on demand and remembering the non-transient ones. ResolveRaw finds the nearest binding,
 * and Produce, run on the container that holds it, reuses or makes the object. _bindings owns the
 * records, _byContract indexes the live ones, and _singles shares objects between bindings. An
 * object enters _owned only after its creation returns, so dependencies made during that creation
 * stand earlier in the list and are destroyed later.
 */
#include "engine/di/Container.h"

#include <algorithm>
#include <string>

#include "engine/di/IInitializable.h"

namespace engine::di {

namespace {
std::string JoinPath(const std::vector<std::string>& path) {
    std::string text;
    for (const auto& name : path) {
        if (!text.empty()) text += " -> ";
        text += name;
    }
    return text;
}

// Clears a binding's in-creation mark however creation ends.
struct CreatingGuard {
    explicit CreatingGuard(Binding& b) : binding(b) { binding.creating = true; }
    ~CreatingGuard() { binding.creating = false; }
    CreatingGuard(const CreatingGuard&) = delete;
    CreatingGuard& operator=(const CreatingGuard&) = delete;
    Binding& binding;
};
}  // namespace

// The base is initialized before _path, so JoinPath reads the path before it is moved from.
CircularDependencyError::CircularDependencyError(std::vector<std::string> path, bool closed)
    : InvalidOperationError("Circular dependency: " + JoinPath(path)), _path(std::move(path)), _closed(closed) {}

Container::Container(Container* parent) : _parent(parent) {
    if (_parent) _parent->_children.push_back(this);
}

Container::~Container() {
    // From here on Produce throws when it would have to create something, so teardown code cannot
    // bring new objects into the container.
    _destroying = true;
    _subscriptions.DisposeAll();
    while (!_owned.empty()) {
        // The entry leaves the list before its destroy function runs; an object adopted during
        // that call lands at the back and goes on the next turn.
        const Owned last = _owned.back();
        _owned.pop_back();
        last.destroy(last.object);
    }
    // A child that outlives this container must not reach through a dead parent.
    for (Container* child : _children) child->_parent = nullptr;
    // Sub-containers held in the parent's _owned unlink themselves here while the parent is still
    // in its destructor, so its loop over _children meets only containers owned elsewhere.
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

Container& Container::CreateSubContainer() {
    return Adopt(std::make_unique<Container>(this));
}

void Container::Own(rx::Subscription subscription) {
    _subscriptions.Add(std::move(subscription));
}

Binding& Container::AddBinding(TypeId contract, std::string_view name) {
    // Only this container is checked: a child may bind a type its parent also binds, and the
    // nearer binding wins.
    if (_byContract.count(contract) != 0) {
        throw InvalidOperationError("Type '" + std::string(name) + "' is already bound in this container");
    }
    // Each record has its own heap allocation, so references to it stay valid when _bindings grows
    // during a creation.
    auto binding = std::make_unique<Binding>();
    binding->contract = contract;
    binding->contractName = name;
    Binding& ref = *binding;
    _bindings.push_back(std::move(binding));
    _byContract.emplace(contract, &ref);
    return ref;
}

bool Container::UnbindRaw(TypeId contract) {
    auto it = _byContract.find(contract);
    if (it == _byContract.end()) return false;
    // The record stays until the container dies: a creation in progress may still refer to it.
    it->second->removed = true;
    _byContract.erase(it);
    return true;
}

const Binding* Container::FindBinding(TypeId contract, bool searchParents) const {
    for (const Container* c = this; c != nullptr; c = searchParents ? c->_parent : nullptr) {
        auto it = c->_byContract.find(contract);
        if (it != c->_byContract.end()) return it->second;
    }
    return nullptr;
}

void* Container::ResolveRaw(TypeId contract, std::string_view name, bool required) {
    for (Container* c = this; c != nullptr; c = c->_parent) {
        auto it = c->_byContract.find(contract);
        // Produce runs on the container that holds the binding, not on the one asked, so a
        // parent's object gets its dependencies from the parent and does not see the child's
        // bindings.
        if (it != c->_byContract.end()) return c->Produce(*it->second);
    }
    if (!required) return nullptr;
    throw InvalidOperationError("No binding for type '" + std::string(name) + "' in the container or its parents");
}

void* Container::Produce(Binding& binding) {
    if (binding.instance != nullptr && binding.scope != BindingScope::Transient) {
        return binding.toContract(binding.instance);
    }
    // Two contracts bound as Single and fromNew to one concrete type share an object: the second
    // finds it in _singles, skips create and adds no second entry to _owned.
    const bool shared = binding.scope == BindingScope::Single && binding.fromNew;
    if (shared) {
        auto it = _singles.find(binding.concrete);
        if (it != _singles.end()) {
            binding.instance = it->second;
            return binding.toContract(binding.instance);
        }
    }
    if (!binding.create) {
        throw InvalidOperationError("Binding of '" + std::string(binding.contractName) +
                                    "' has no source: give it To<Impl>() or a From... method");
    }
    if (_destroying) {
        throw InvalidOperationError("Cannot make '" + std::string(binding.contractName) +
                                    "' while its container is being destroyed");
    }
    if (binding.creating) throw CircularDependencyError({std::string(binding.contractName)}, false);

    void* made = nullptr;
    try {
        CreatingGuard guard(binding);
        made = binding.create(*this);
    } catch (const CircularDependencyError& e) {
        // Each Produce on the way out puts its name in front until the path closes. If A needs B
        // and B needs A, the inner A throws {A}, B makes it {B, A}, and the outer A makes it {A,
        // B, A} and marks it closed; callers further out pass it on unchanged.
        if (e.closed()) throw;
        std::vector<std::string> path;
        path.reserve(e.path().size() + 1);
        path.emplace_back(binding.contractName);
        path.insert(path.end(), e.path().begin(), e.path().end());
        const bool closed = e.path().back() == binding.contractName;
        throw CircularDependencyError(std::move(path), closed);
    }
    if (made == nullptr) {
        throw InvalidOperationError("The source of '" + std::string(binding.contractName) + "' gave no object");
    }
    // Without a destroy function the object is handed out but not deleted by this container.
    if (binding.destroy) AdoptRaw(made, binding.destroy);
    if (binding.scope != BindingScope::Transient) binding.instance = made;
    if (shared) _singles.emplace(binding.concrete, made);
    return binding.toContract(made);
}

void Container::AdoptRaw(void* object, void (*destroy)(void*)) {
    _owned.push_back(Owned{object, destroy});
}

void Container::InstantiateNonLazy() {
    // Index loop: creating an object may add bindings.
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        Binding& binding = *_bindings[i];
        if (binding.removed || !binding.nonLazy) continue;
        if (binding.instance != nullptr && binding.scope != BindingScope::Transient) continue;
        Produce(binding);
    }
}

std::vector<IInitializable*> Container::ResolveInitializables() {
    std::vector<IInitializable*> result;
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        Binding& binding = *_bindings[i];
        if (binding.removed || binding.toInitializable == nullptr || binding.scope == BindingScope::Transient) continue;
        // The returned contract pointer is not needed: for a non-transient binding, Produce leaves
        // the object in binding.instance or throws.
        Produce(binding);
        IInitializable* object = binding.toInitializable(binding.instance);
        if (std::find(result.begin(), result.end(), object) == result.end()) result.push_back(object);
    }
    return result;
}

}  // namespace engine::di
