#pragma once
// One level set as the game plays it: the authored levels in order, and the mapping from a progress
// index to a level that plays the set once and then cycles through it in a seeded order.
#include <cstdint>
#include <vector>

#include "game/levels/LevelMasterVO.h"

namespace clackway {

class LevelMastersVO {
public:
    explicit LevelMastersVO(std::vector<LevelMasterVO> masters);

    std::int32_t Count() const { return static_cast<std::int32_t>(_masters.size()); }
    // The level at a 0-based position; ArgumentOutOfRangeError ("index") outside the set.
    const LevelMasterVO& operator[](std::int32_t index) const;

    auto begin() const { return _masters.begin(); }
    auto end() const { return _masters.end(); }

    // The level at ClampToRandomIndex(Count(), index).
    const LevelMasterVO& GetClampedLevel(std::int32_t index) const;

    // Position in a set of count levels for a progress index: the authored order once, then cycles of
    // count - 1 levels, each starting with the second level, the rest in an order seeded by the cycle.
    static std::int32_t ClampToRandomIndex(std::int32_t count, std::int32_t index);

private:
    std::vector<LevelMasterVO> _masters;
};

}  // namespace clackway
