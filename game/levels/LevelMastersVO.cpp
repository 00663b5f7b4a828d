/*
 * Maps an ever-growing progress index onto a finite set of levels, without storing any state
 * between calls.
 */
#include "game/levels/LevelMastersVO.h"

#include <fmt/format.h>

#include <ranges>

#include "engine/core/Errors.h"
#include "game/common/IEnumerableExtensions.h"
#include "game/common/SeededRandom.h"

namespace clackway {

LevelMastersVO::LevelMastersVO(std::vector<LevelMasterVO> masters) : _masters(std::move(masters)) {}

const LevelMasterVO& LevelMastersVO::operator[](std::int32_t index) const {
    if (index < 0 || index >= Count()) {
        throw engine::ArgumentOutOfRangeError("index",
                                              fmt::format("{} is not a position in a set of {}", index, Count()));
    }
    return _masters[static_cast<std::size_t>(index)];
}

const LevelMasterVO& LevelMastersVO::GetClampedLevel(std::int32_t index) const {
    return (*this)[ClampToRandomIndex(Count(), index)];
}

std::int32_t LevelMastersVO::ClampToRandomIndex(std::int32_t count, std::int32_t index) {
    // Besides being the sole answer, this keeps count - 1 from being a zero divisor below.
    if (count == 1) return 0;
    if (index < count) return index;
    const std::int32_t d = index - count;
    const std::int32_t q = d / (count - 1);
    const std::int32_t r = d % (count - 1);
    // With count 5, index 13 gives d = 8, q = 2, r = 0, hence position 1.
    if (r == 0) return 1;
    const auto positions = std::views::iota(2, count);
    // The seed depends on the cycle alone, so each call within a cycle rebuilds the same order and
    // r steps through it without repeats. With count 5, index 14 takes the first of the shuffled
    // 2, 3, 4 and index 15 the second.
    const auto shuffled = IEnumerableExtensions::Shuffle(positions, SeededRandom(q + 1));
    return shuffled[static_cast<std::size_t>(r - 1)];
}

}  // namespace clackway
