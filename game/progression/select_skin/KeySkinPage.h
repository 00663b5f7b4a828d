#pragma once
// The shop's third page: the key skins, for show (they are won in the chest room); owned ones can be applied.
#include <vector>

#include "engine/di/PrefabFactory.h"
#include "game/progression/select_skin/SkinPageBase.h"

namespace clackway {

class KeySkinPage : public SkinPageBase {
public:
    // Makes fresh copies of the key page's template.
    using Factory = engine::di::PrefabFactory<KeySkinPage>;

protected:
    std::vector<const SkinMasterVO*> CollectMasters(const SkinMastersVO& catalogue) const override;
};

}  // namespace clackway
