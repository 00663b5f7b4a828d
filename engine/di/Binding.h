#pragma once
// One entry of a container: how an object of a contract type is made, kept and handed out.
#include <functional>
#include <string_view>

#include "engine/di/TypeId.h"

namespace engine::di {

class Container;
class IInitializable;

enum class BindingScope {
    Transient,  // a new object for every request, kept by the container until it dies
    Cached,     // created on first request, then the same object for this binding
    Single,     // like Cached, and a FromNew object is shared by every binding of the same concrete type
};

struct Binding {
    TypeId contract = nullptr;
    std::string_view contractName;
    TypeId concrete = nullptr;
    std::string_view concreteName;
    // Makes a concrete object (as void*); null when the binding has no source yet.
    std::function<void*(Container&)> create;
    // Non-null when the container owns what `create` returns.
    void (*destroy)(void*) = nullptr;
    // Concrete* to Contract* (they differ under multiple inheritance).
    void* (*toContract)(void*) = nullptr;
    // Set when the concrete type is an IInitializable.
    IInitializable* (*toInitializable)(void*) = nullptr;
    BindingScope scope = BindingScope::Transient;
    bool nonLazy = false;
    bool fromNew = false;  // made by the construction rule (Single shares it per concrete type)
    bool removed = false;
    bool creating = false;
    void* instance = nullptr;  // the concrete object once made (not for Transient)
};

}  // namespace engine::di
