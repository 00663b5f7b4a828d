#pragma once
// An immutable, never negative amount of coins: a balance or a price, wherever coins cross subsystems.
#include <cstdint>
#include <string>

namespace clackway {

class CoinBalanceVO {
public:
    CoinBalanceVO() = default;
    // Implicit on purpose: an integer becomes a coin amount only through the non-negative check.
    CoinBalanceVO(std::int32_t value);  // NOLINT(google-explicit-constructor)

    std::int32_t value() const { return _value; }
    operator std::int32_t() const { return _value; }  // NOLINT(google-explicit-constructor)
    // The decimal digits of the value.
    std::string ToString() const { return std::to_string(_value); }

private:
    std::int32_t _value = 0;
};

}  // namespace clackway
