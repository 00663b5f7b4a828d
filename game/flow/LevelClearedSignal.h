#pragma once
// Fired after the goal sequence; its handlers save progress, the coin balance and the key count.
#include <cstdint>

#include "game/progression/CoinBalanceVO.h"

namespace clackway {

class LevelClearedSignal {
public:
    LevelClearedSignal(CoinBalanceVO coin, std::int32_t totalKeyCount) : _coin(coin), _totalKeyCount(totalKeyCount) {}

    // The coin balance at the moment of clearing.
    CoinBalanceVO coin() const { return _coin; }
    // The level's running key count, which becomes the saved key count.
    std::int32_t totalKeyCount() const { return _totalKeyCount; }

private:
    CoinBalanceVO _coin;
    std::int32_t _totalKeyCount;
};

}  // namespace clackway
