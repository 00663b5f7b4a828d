/*
 * Turns watched adverts into reward skins through one endless routine: click, advert, roulette,
 * save, apply. OnInjected resolves analytics and sets the button's first state, so it must run
 * before Start launches the routine. UpdateButton runs again after each win, so the button closes
 * once the last reward skin is owned.
 */
#include "game/progression/select_skin/RewardSkinPage.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/routine/Waits.h"
#include "game/progression/SkinMastersVO.h"
#include "game/progression/SkinSaveData.h"
#include "game/services/AnalyticsReporter.h"
#include "game/services/RewardBasedVideoAdButton.h"

namespace clackway {

RewardSkinPage::RewardSkinPage(Parts parts) : _parts(parts) {
    if (!_parts.adButton) throw engine::ArgumentError("adButton");
}

std::vector<const SkinMasterVO*> RewardSkinPage::CollectMasters(const SkinMastersVO& catalogue) const {
    std::vector<const SkinMasterVO*> masters;
    for (const SkinMasterVO& master : catalogue.rewardUnlockables()) masters.push_back(&master);
    return masters;
}

void RewardSkinPage::OnInjected(engine::di::Container& container) {
    _analytics = &container.Resolve<AnalyticsReporter>();
    UpdateButton();
}

void RewardSkinPage::UpdateButton() {
    const bool soldOut = skinSaveData().HasAllSkins(catalogue().rewardUnlockables());
    _parts.adButton->setInteractable(!soldOut);
    // The sold-out label is optional, unlike the advert button, which the constructor demands.
    if (_parts.soldOutLabel) _parts.soldOutLabel->SetActive(soldOut);
}

void RewardSkinPage::Start() {
    StartRoutine(AdCycle());
}

engine::Routine RewardSkinPage::AdCycle() {
    for (;;) {
        auto click = WhileSelected(_parts.adButton->OnClickAsObservable());
        co_await engine::Await(std::move(click));
        // Input is not locked here, only during the roulette, so the check for skins left to win
        // comes after the advert's answer.
        auto advert = _parts.adButton->ShowAdAsync();
        const bool rewarded = co_await engine::Await(std::move(advert));
        // A paid advert with nothing left to win (every reward skin owned meanwhile) gives nothing more.
        if (!rewarded || !HasLotteryCandidate()) continue;
        auto roulette = LockInputAsync(LotterySkinAsync());
        const std::string code = co_await engine::Await(std::move(roulette));
        _analytics->ReportRewardNewSkin();
        _analytics->ReportGiveSkin(code, AnalyticsReporter::SkinRoute::RewardUnlock);
        // The win is saved before the skin is selected, so ownership is already recorded when the
        // selection is announced.
        skinSaveData().AddSkinCode(code);
        skinSaveData().Save();
        SelectSkinWithNotification(code);
        UpdateButton();
    }
}

}  // namespace clackway
