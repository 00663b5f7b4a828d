#pragma once
// The saved skin-point gauge: the reward skin it fills toward, the points gathered and the gauges completed.
// One process-wide record, stored under "SkinPoint".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "game/progression/SkinPointDiffVO.h"

namespace clackway {

class SkinPointSaveData {
public:
    static constexpr std::string_view KEY = "SkinPoint";

    // A fresh record: no target, no points, no gauge completed.
    SkinPointSaveData() = default;

    // The process-wide record: loaded from the save store on first use, fresh (and unwritten) when there is
    // no readable entry.
    static SkinPointSaveData& Instance();
    // Drops the cached record so that the next Instance() reads the store again. References die with it.
    static void ResetInstanceForTests();

    // The target skin's code; absent until the gauge set-up picks one.
    const std::optional<std::string>& currentSkinCode() const { return _currentSkinCode; }
    void setCurrentSkinCode(std::optional<std::string> code) { _currentSkinCode = std::move(code); }
    std::int32_t point() const { return _point; }
    std::int32_t previewCount() const { return _previewCount; }

    // Adds diff (> 0, else ArgumentOutOfRangeError("diff") and no change) and answers the new point.
    std::int32_t AddPoint(SkinPointDiffVO diff);
    void ResetPoint() { _point = 0; }
    void IncrementPreviewCount() { ++_previewCount; }

    // Stores the whole record under KEY.
    void Save() const;
    // Back to the fresh values; nothing is saved.
    void Reset();

private:
    friend struct SkinPointSaveDataJson;

    std::optional<std::string> _currentSkinCode;
    std::int32_t _point = 0;
    std::int32_t _previewCount = 0;
};

}  // namespace clackway
