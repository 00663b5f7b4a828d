#pragma once
// Reloads the current level; an absent coin value becomes a zero balance.
#include <optional>

#include "game/progression/CoinBalanceVO.h"

namespace clackway {

class RetrySignal {
public:
    explicit RetrySignal(std::optional<CoinBalanceVO> coin = std::nullopt) : _coin(coin.value_or(CoinBalanceVO(0))) {}
    CoinBalanceVO coin() const { return _coin; }

private:
    CoinBalanceVO _coin;
};

}  // namespace clackway
