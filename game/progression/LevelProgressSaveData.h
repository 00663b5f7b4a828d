#pragma once
// The saved level progress: one evaluation per level index, 3 once cleared and 0 for one passed over. Its
// length is the index of the next level to play. One process-wide record, stored under "LevelProgress".
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/levels/LevelEvaluationVO.h"

namespace clackway {

class LevelProgressSaveData {
public:
    static constexpr std::string_view KEY = "LevelProgress";

    // A fresh record: no level cleared.
    LevelProgressSaveData() = default;

    // The process-wide record: loaded from the save store on first use, fresh (and unwritten) when there is
    // no readable entry.
    static LevelProgressSaveData& Instance();
    // Drops the cached record so that the next Instance() reads the store again. References die with it.
    static void ResetInstanceForTests();

    std::size_t Count() const { return _evaluations.size(); }
    // Throws ArgumentOutOfRangeError("index") outside 0..Count-1.
    const LevelEvaluationVO& operator[](std::size_t index) const;
    std::vector<LevelEvaluationVO>::const_iterator begin() const { return _evaluations.begin(); }
    std::vector<LevelEvaluationVO>::const_iterator end() const { return _evaluations.end(); }

    // Records the level with that index as cleared (3), filling passed-over indices with 0.
    // A negative index throws ArgumentOutOfRangeError("index").
    void Update(std::int32_t index);

    // Stores the record under KEY.
    void Save() const;
    // No level cleared; nothing is saved.
    void Reset() { _evaluations.clear(); }

private:
    friend struct LevelProgressSaveDataJson;

    std::vector<LevelEvaluationVO> _evaluations;
};

}  // namespace clackway
