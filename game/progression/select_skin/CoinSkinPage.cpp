/*
 * Runs two endless routines side by side, one selling a roulette spin for coins and one paying
 * coins for an advert; they share the coin balance, the coin text and the unlock button. Each pass
 * waits for a click, locks input during the roulette or the advert, saves the result and refreshes
 * the button. OnInjected fills the pointers both routines use, so it must run before Start.
 */
#include "game/progression/select_skin/CoinSkinPage.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Text.h"
#include "game/levels/CoinEffect3D.h"
#include "game/levels/CoinText.h"
#include "game/progression/CoinBalanceSaveData.h"
#include "game/progression/SkinMasterVO.h"
#include "game/progression/SkinMastersVO.h"
#include "game/progression/SkinSaveData.h"
#include "game/progression/select_skin/UnlockByCoinButton.h"
#include "game/services/AnalyticsReporter.h"
#include "game/services/RewardBasedVideoAdButton.h"

namespace clackway {

CoinSkinPage::CoinSkinPage(Parts parts) : _parts(parts) {
    if (!_parts.unlockButton) throw engine::ArgumentError("unlockButton");
    if (!_parts.coinAdButton) throw engine::ArgumentError("coinAdButton");
    if (!_parts.rewardText) throw engine::ArgumentError("rewardText");
    if (_parts.rewardGainCoin < 0) throw engine::ArgumentOutOfRangeError("rewardGainCoin");
}

std::vector<const SkinMasterVO*> CoinSkinPage::CollectMasters(const SkinMastersVO& catalogue) const {
    // The default skin comes first and is not taken from the coin list. The vector holds pointers,
    // not copies, so the entries must outlive it.
    std::vector<const SkinMasterVO*> masters{&SkinMasterVO::Default()};
    for (const SkinMasterVO& master : catalogue.coinUnlockables()) masters.push_back(&master);
    return masters;
}

void CoinSkinPage::OnInjected(engine::di::Container& container) {
    _coinBalance = &container.Resolve<CoinBalanceSaveData>();
    _coinText = &container.Resolve<CoinText>();
    _coinEffect = &container.Resolve<CoinEffect3D>();
    _analytics = &container.Resolve<AnalyticsReporter>();
    _coinEffect->fromRT = &_parts.coinAdButton->rectTransform();
    _coinEffect->toRT = &_coinText->rectTransform();
    _parts.unlockButton->Refresh();
    _parts.rewardText->setText(std::to_string(_parts.rewardGainCoin));
}

void CoinSkinPage::Start() {
    StartRoutine(PurchaseCycle());
    StartRoutine(CoinAdCycle());
}

engine::Routine CoinSkinPage::PurchaseCycle() {
    for (;;) {
        auto click = WhileSelected(_parts.unlockButton->OnClickAsObservable());
        co_await engine::Await(std::move(click));
        // The button is pressable only with a locked coin skin left and the price covered; a stale click after a
        // change of either is dropped.
        const std::int32_t price = _parts.unlockButton->requiredCoin();
        // Price and balance are read anew for each click, since earlier purchases and adverts
        // change them.
        const std::int32_t balance = _coinBalance->balance().value();
        if (!HasLotteryCandidate() || balance < price) {
            _parts.unlockButton->Refresh();
            continue;
        }
        // Only the text changes here; the stored balance waits for ApplyPurchase. With 500 coins
        // and a price of 200 the text goes from 500 to 300 while the balance is still 500.
        _coinText->UpdateText(balance, balance - price);
        auto roulette = LockInputAsync(LotterySkinAsync());
        const std::string code = co_await engine::Await(std::move(roulette));
        ApplyPurchase(code, price);
    }
}

void CoinSkinPage::ApplyPurchase(const std::string& code, std::int32_t price) {
    // The skin is stored before the coins it costs: a game closed between the two writes has given the skin
    // away rather than taken the coins for nothing.
    SkinSaveData& skins = skinSaveData();
    skins.AddSkinCode(code);
    skins.IncrementRouletteCount();
    skins.Save();
    // The balance is read again rather than passed in, so the price comes off whatever is stored
    // now.
    _coinBalance->Update(CoinBalanceVO(_coinBalance->balance().value() - price));
    _coinBalance->Save();
    _analytics->ReportGiveSkin(code, AnalyticsReporter::SkinRoute::CoinUnlock);
    SelectSkinWithNotification(code);
    // Refreshed last, because both the locked skins left and the balance have just changed.
    _parts.unlockButton->Refresh();
}

engine::Routine CoinSkinPage::CoinAdCycle() {
    for (;;) {
        auto click = WhileSelected(_parts.coinAdButton->OnClickAsObservable());
        co_await engine::Await(std::move(click));
        auto advert = LockInputAsync(_parts.coinAdButton->ShowAdAsync());
        const bool rewarded = co_await engine::Await(std::move(advert));
        // Without a reward nothing has changed, so the routine goes back to waiting for a click.
        if (!rewarded) continue;
        _analytics->ReportRewardCoinOnSkin();
        // Taken before Add, as the text needs the old value to count from: 120 coins and a reward
        // of 50 run from 120 to 170.
        const std::int32_t before = _coinBalance->balance().value();
        _coinBalance->Add(CoinBalanceVO(_parts.rewardGainCoin));
        // The coins are stored before the effect plays, so closing the game during it does not
        // lose them.
        _coinBalance->Save();
        _coinEffect->Play();
        _coinText->UpdateText(before, _coinBalance->balance().value());
        _parts.unlockButton->Refresh();
    }
}

}  // namespace clackway
