#pragma once
// The value of a stream whose events carry no data ("something happened").

namespace engine::rx {

struct Unit {
    friend constexpr bool operator==(Unit, Unit) noexcept { return true; }
};

}  // namespace engine::rx
