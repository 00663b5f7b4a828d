#pragma once
// Asks for the game scene to be loaded; an absent level means the one saved progress selects,
// an absent coin value a zero balance.
#include <optional>
#include <utility>

#include "game/levels/LevelVO.h"
#include "game/progression/CoinBalanceVO.h"

namespace clackway {

class LoadLevelSignal {
public:
    explicit LoadLevelSignal(std::optional<LevelVO> level = std::nullopt,
                             std::optional<CoinBalanceVO> coin = std::nullopt)
        : _level(std::move(level)), _coin(coin.value_or(CoinBalanceVO(0))) {}

    const std::optional<LevelVO>& level() const { return _level; }
    CoinBalanceVO coin() const { return _coin; }

private:
    std::optional<LevelVO> _level;
    CoinBalanceVO _coin;
};

}  // namespace clackway
