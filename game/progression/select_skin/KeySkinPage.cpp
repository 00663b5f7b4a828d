/*
 * Supplies the page base with pointers to the catalogue's key skins, in catalogue order; the
 * entries themselves are not copied.
 */
#include "game/progression/select_skin/KeySkinPage.h"

#include "game/progression/SkinMastersVO.h"

namespace clackway {

std::vector<const SkinMasterVO*> KeySkinPage::CollectMasters(const SkinMastersVO& catalogue) const {
    std::vector<const SkinMasterVO*> masters;
    for (const SkinMasterVO& master : catalogue.keyUnlockables()) masters.push_back(&master);
    return masters;
}

}  // namespace clackway
