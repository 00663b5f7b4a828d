/*
 * Checks the layout's parts once, then hands them to the container, from which the controller
 * later takes the page factories and each page takes the cell factory. Scene objects are bound by
 * reference, while the factories are created here and handed over.
 */
#include "game/progression/select_skin/SelectSkinSceneInstaller.h"

#include <memory>

#include "engine/core/Errors.h"
#include "engine/di/Container.h"
#include "game/levels/CoinEffect3D.h"
#include "game/levels/CoinText.h"
#include "game/progression/select_skin/CoinSkinPage.h"
#include "game/progression/select_skin/KeySkinPage.h"
#include "game/progression/select_skin/RewardSkinPage.h"
#include "game/progression/select_skin/SkinItemCell.h"

namespace clackway {

SelectSkinSceneInstaller::SelectSkinSceneInstaller(Setup setup) : _setup(std::move(setup)) {
    // The checks read _setup because the parameter has already been moved from.
    if (!_setup.coinText) throw engine::ArgumentError("coinText");
    if (!_setup.coinEffect) throw engine::ArgumentError("coinEffect");
    if (!_setup.coinPage.build) throw engine::ArgumentError("coinPage");
    if (!_setup.rewardPage.build) throw engine::ArgumentError("rewardPage");
    if (!_setup.keyPage.build) throw engine::ArgumentError("keyPage");
    if (!_setup.cell.build) throw engine::ArgumentError("cell");
}

void SelectSkinSceneInstaller::InstallBindings(engine::di::Container& container) {
    container.Bind<CoinText>().FromInstance(*_setup.coinText);
    container.Bind<CoinEffect3D>().FromInstance(*_setup.coinEffect);
    // The unique_ptr passes ownership of the factory to the binding; the template is passed
    // without a move, so _setup keeps it.
    container.Bind<CoinSkinPage::Factory>().FromInstance(
        std::make_unique<CoinSkinPage::Factory>(container, _setup.coinPage));
    container.Bind<RewardSkinPage::Factory>().FromInstance(
        std::make_unique<RewardSkinPage::Factory>(container, _setup.rewardPage));
    container.Bind<KeySkinPage::Factory>().FromInstance(
        std::make_unique<KeySkinPage::Factory>(container, _setup.keyPage));
    // Must be bound before the first page is made, because SkinPageBase::Inject resolves it to
    // build the page's cells.
    container.Bind<SkinItemCell::Factory>().FromInstance(
        std::make_unique<SkinItemCell::Factory>(container, _setup.cell));
}

}  // namespace clackway
