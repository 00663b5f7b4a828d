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

}  // namespace engine::detail
