#pragma once
// The evaluation kept per level in the level-progress record: 0 for a level passed over, 3 once cleared.
#include <cstdint>

#include "engine/core/Errors.h"

namespace clackway {

class LevelEvaluationVO {
public:
    static constexpr std::int32_t MIN = 0;
    static constexpr std::int32_t MAX = 3;

    LevelEvaluationVO() = default;
    explicit LevelEvaluationVO(std::int32_t evaluation) : _evaluation(evaluation) {
        if (evaluation < MIN || evaluation > MAX)
            throw engine::ArgumentOutOfRangeError("evaluation", "a level evaluation lies in 0..3");
    }

    std::int32_t evaluation() const { return _evaluation; }

private:
    std::int32_t _evaluation = 0;
};

}  // namespace clackway
