#pragma once
// Short messages shown over the game by the system (the phone's toasts; the desktop plugin records them).
#include <cstdint>
#include <string_view>

namespace clackway {

class Toast {
public:
    static constexpr std::int32_t LENGTH_SHORT = 0;
    static constexpr std::int32_t LENGTH_LONG = 1;

    // Shows the text for a short or long while, through NativeUtils' plugin.
    static void Show(std::string_view text, std::int32_t length);
};

}  // namespace clackway
