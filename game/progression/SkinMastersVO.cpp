/*
 * Holds the three skin lists and one combined list that starts with the default skin, and finds
 * skins there by position or code.
 */
#include "game/progression/SkinMastersVO.h"

#include <utility>

#include "engine/core/Errors.h"

namespace clackway {

SkinMastersVO::SkinMastersVO(std::vector<SkinMasterVO> coinUnlockables, std::vector<SkinMasterVO> rewardUnlockables,
                             std::vector<SkinMasterVO> keyUnlockables)
    : _coinUnlockables(std::move(coinUnlockables)),
      _rewardUnlockables(std::move(rewardUnlockables)),
      _keyUnlockables(std::move(keyUnlockables)) {
    // The 1 is the default skin. With 2 coin and 3 reward skins, index 0 is the default, 1 to 2
    // are coin skins and 3 to 5 reward skins.
    _all.reserve(1 + _coinUnlockables.size() + _rewardUnlockables.size() + _keyUnlockables.size());
    _all.push_back(SkinMasterVO::Default());
    _all.insert(_all.end(), _coinUnlockables.begin(), _coinUnlockables.end());
    _all.insert(_all.end(), _rewardUnlockables.begin(), _rewardUnlockables.end());
    _all.insert(_all.end(), _keyUnlockables.begin(), _keyUnlockables.end());
}

const SkinMasterVO& SkinMastersVO::operator[](std::size_t index) const {
    if (index >= _all.size()) throw engine::ArgumentOutOfRangeError("index");
    return _all[index];
}

// Walks the combined list, so the default skin's code is found too; an unknown code gives null.
const SkinMasterVO* SkinMastersVO::operator[](std::string_view code) const {
    for (const auto& master : _all)
        if (master.code() == code) return &master;
    return nullptr;
}

}  // namespace clackway
