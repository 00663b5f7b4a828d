/*
 * Refuses a negative amount at construction, so a finished object holds 0 or more.
 */
#include "game/progression/CoinBalanceVO.h"

#include "engine/core/Errors.h"

namespace clackway {

CoinBalanceVO::CoinBalanceVO(std::int32_t value) : _value(value) {
    if (value < 0) throw engine::ArgumentOutOfRangeError("value", "a coin balance cannot be negative");
}

}  // namespace clackway
