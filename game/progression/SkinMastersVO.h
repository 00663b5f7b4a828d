#pragma once
// The read-only skin catalogue: the coin, reward and key lists in authored order, and the full list
// (the default skin first, then those three) that the catalogue itself reads as.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "game/progression/SkinMasterVO.h"

namespace clackway {

class SkinMastersVO {
public:
    SkinMastersVO(std::vector<SkinMasterVO> coinUnlockables, std::vector<SkinMasterVO> rewardUnlockables,
                  std::vector<SkinMasterVO> keyUnlockables);

    std::span<const SkinMasterVO> coinUnlockables() const { return _coinUnlockables; }
    std::span<const SkinMasterVO> rewardUnlockables() const { return _rewardUnlockables; }
    std::span<const SkinMasterVO> keyUnlockables() const { return _keyUnlockables; }

    std::size_t Count() const { return _all.size(); }
    // Index into the full list; throws ArgumentOutOfRangeError("index") outside it.
    const SkinMasterVO& operator[](std::size_t index) const;
    // The first skin with exactly that code, or null.
    const SkinMasterVO* operator[](std::string_view code) const;

    std::vector<SkinMasterVO>::const_iterator begin() const { return _all.begin(); }
    std::vector<SkinMasterVO>::const_iterator end() const { return _all.end(); }

private:
    std::vector<SkinMasterVO> _coinUnlockables;
    std::vector<SkinMasterVO> _rewardUnlockables;
    std::vector<SkinMasterVO> _keyUnlockables;
    std::vector<SkinMasterVO> _all;
};

}  // namespace clackway
