#pragma once
// Fired when the level-cleared scene is done; leads to loading the next level.
#include "game/progression/CoinBalanceVO.h"

namespace clackway {

class StartNextLevelSignal {
public:
    explicit StartNextLevelSignal(CoinBalanceVO coin) : _coin(coin) {}
    CoinBalanceVO coin() const { return _coin; }

private:
    CoinBalanceVO _coin;
};

}  // namespace clackway
