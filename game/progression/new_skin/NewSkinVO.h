#pragma once
// Presence flag of the game scene: when bound, the level grants master and the new-skin scene follows the clear.
#include <utility>

#include "game/progression/SkinMasterVO.h"

namespace clackway {

class NewSkinVO {
public:
    explicit NewSkinVO(SkinMasterVO master) : _master(std::move(master)) {}

    const SkinMasterVO& master() const { return _master; }

private:
    SkinMasterVO _master;
};

}  // namespace clackway
