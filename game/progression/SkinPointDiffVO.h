#pragma once
// The skin points one cleared level earns; an unchecked integer with a name.
#include <cstdint>
#include <string>

namespace clackway {

class SkinPointDiffVO {
public:
    SkinPointDiffVO() = default;
    SkinPointDiffVO(std::int32_t value) : _value(value) {}  // NOLINT(google-explicit-constructor)

    std::int32_t value() const { return _value; }
    operator std::int32_t() const { return _value; }  // NOLINT(google-explicit-constructor)
    std::string ToString() const { return std::to_string(_value); }

private:
    std::int32_t _value = 0;
};

}  // namespace clackway
