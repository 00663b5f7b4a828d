#pragma once
// The container's rule for making an object: T(Container&, args...) when T has that constructor,
// else T(args...) followed by Inject(container) when T is Injectable.
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/di/Injectable.h"

namespace engine::di {

class Container;

template <typename T, typename... Args>
std::unique_ptr<T> Construct(Container& container, Args&&... args) {
    if constexpr (std::is_constructible_v<T, Container&, Args&&...>) {
        return std::make_unique<T>(container, std::forward<Args>(args)...);
    } else {
        static_assert(std::is_constructible_v<T, Args&&...>,
                      "T needs a constructor taking (Container&, args...) or (args...)");
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        if constexpr (std::is_base_of_v<Injectable, T>) static_cast<Injectable&>(*made).Inject(container);
        return made;
    }
}

}  // namespace engine::di
