#pragma once
// The shop's first page: the default skin and the coin skins. The buy button runs the roulette over the locked coin
// skins for the current price and applies the winner; the advert button pays coins.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/di/PrefabFactory.h"
#include "engine/routine/Routine.h"
#include "game/progression/select_skin/SkinPageBase.h"

namespace engine::ui {
class Text;
}

namespace clackway {

class AnalyticsReporter;
class CoinBalanceSaveData;
class CoinEffect3D;
class CoinText;
class RewardBasedVideoAdButton;
class UnlockByCoinButton;

class CoinSkinPage : public SkinPageBase {
public:
    // Makes fresh copies of the coin page's template.
    using Factory = engine::di::PrefabFactory<CoinSkinPage>;

    // The page template's parts: the buy button, the coin-advert button and its reward text (required), and the
    // coins an advert pays.
    struct Parts {
        UnlockByCoinButton* unlockButton = nullptr;
        RewardBasedVideoAdButton* coinAdButton = nullptr;
        engine::ui::Text* rewardText = nullptr;
        std::int32_t rewardGainCoin = 0;
    };
    // A missing part throws ArgumentError naming it; a negative reward ArgumentOutOfRangeError.
    explicit CoinSkinPage(Parts parts);

    std::int32_t rewardGainCoin() const noexcept { return _parts.rewardGainCoin; }
    UnlockByCoinButton& unlockButton() const noexcept { return *_parts.unlockButton; }
    RewardBasedVideoAdButton& coinAdButton() const noexcept { return *_parts.coinAdButton; }

    // Arms the purchase and coin-advert cycles.
    void Start() override;

protected:
    std::vector<const SkinMasterVO*> CollectMasters(const SkinMastersVO& catalogue) const override;
    // Takes the balance, the scene's coin text and coin effect and analytics; aims the effect and shows the price
    // and the advert's reward.
    void OnInjected(engine::di::Container& container) override;

private:
    engine::Routine PurchaseCycle();
    engine::Routine CoinAdCycle();
    void ApplyPurchase(const std::string& code, std::int32_t price);

    Parts _parts;
    CoinBalanceSaveData* _coinBalance = nullptr;
    CoinText* _coinText = nullptr;
    CoinEffect3D* _coinEffect = nullptr;
    AnalyticsReporter* _analytics = nullptr;
};

}  // namespace clackway
