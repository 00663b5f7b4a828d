#pragma once
// Runs a lifecycle hook or handler so that an exception in game code is logged and the frame goes on.
#include <exception>
#include <string_view>

#include "engine/core/Log.h"

namespace engine::detail {

template <typename F>
void CallHook(std::string_view hook, std::string_view objectName, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("{} on '{}' failed: {}", hook, objectName, e.what());
    } catch (...) {
        Log::Error("{} on '{}' failed with an unknown exception", hook, objectName);
    }
}

// As CallHook, with the object's name looked up only when it is needed for the log line.
template <typename Name, typename F>
void CallHookNamed(std::string_view hook, const Name& objectName, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("{} on '{}' failed: {}", hook, std::string_view(objectName()), e.what());
    } catch (...) {
        Log::Error("{} on '{}' failed with an unknown exception", hook, std::string_view(objectName()));
    }
}

}  // namespace engine::detail
