#pragma once
// The saved skin ownership: keys held, the applied skin, the owned skins in the order obtained, the chest
// room's target position and the number of coin purchases. One process-wide record, stored under "Skin".
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/progression/SkinMasterVO.h"

namespace clackway {

class SkinSaveData {
public:
    static constexpr std::string_view KEY = "Skin";
    // The nextSkinIndex stored once every key-unlockable skin is owned: the chest room has no target.
    static constexpr std::int32_t NO_NEXT_SKIN_INDEX = -1;

    // A fresh record: no keys, the default skin owned and applied.
    SkinSaveData();

    // The process-wide record: loaded from the save store on first use, fresh (and unwritten) when there is
    // no readable entry.
    static SkinSaveData& Instance();
    // Drops the cached record so that the next Instance() reads the store again. References die with it.
    static void ResetInstanceForTests();

    std::int32_t keyCount() const { return _keyCount; }
    void setKeyCount(std::int32_t value) { _keyCount = value; }
    const std::string& currentSkinCode() const { return _currentSkinCode; }
    void setCurrentSkinCode(std::string code) { _currentSkinCode = std::move(code); }
    std::span<const std::string> skinCodes() const { return _skinCodes; }
    std::int32_t nextSkinIndex() const { return _nextSkinIndex; }
    void setNextSkinIndex(std::int32_t value) { _nextSkinIndex = value; }
    std::int32_t rouletteCount() const { return _rouletteCount; }

    // Appends the code unless it is owned already.
    void AddSkinCode(std::string_view code);
    bool HasSkin(std::string_view code) const;
    bool HasSkin(const SkinMasterVO& master) const { return HasSkin(master.code()); }
    // True when every skin of the sequence is owned (also for an empty one).
    bool HasAllSkins(std::span<const SkinMasterVO> masters) const;
    void IncrementRouletteCount() { ++_rouletteCount; }

    // Stores the whole record under KEY.
    void Save() const;
    // Back to the fresh values except nextSkinIndex; nothing is saved.
    void Reset();

private:
    friend struct SkinSaveDataJson;

    std::int32_t _keyCount = 0;
    std::string _currentSkinCode;
    std::vector<std::string> _skinCodes;
    std::int32_t _nextSkinIndex = 0;
    std::int32_t _rouletteCount = 0;
};

}  // namespace clackway
