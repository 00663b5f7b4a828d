/*
 * Exercises the skin button on a headless HUD: when its exclamation mark shows, when the button
 * itself is visible, and how it treats clicks while a shop is opening. SkinButtonRig binds the
 * catalogue and the save data, builds the button's objects and leaves starting to the test, so
 * that state can be prepared first. PendingShopButton replaces the shop with a subject, which lets
 * a test decide when an opening ends and whether it fails.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/di/SignalBus.h"
#include "engine/rx/Subject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/flow/SkinButton.h"
#include "game/flow/StartLevelSignal.h"
#include "game/progression/CoinBalanceSaveData.h"
#include "game/progression/SkinMasterVO.h"
#include "game/progression/SkinMastersVO.h"
#include "game/progression/SkinSaveData.h"
#include "game/services/DebugSettings.h"
#include "tests/game/flow/HudFixture.h"

namespace clackway {
namespace {

// Opens a "shop" that finishes only when the test says so.
class PendingShopButton final : public SkinButton {
public:
    int opened = 0;
    engine::rx::Subject<engine::rx::Unit> shopOpen;

protected:
    engine::rx::Observable<engine::rx::Unit> OpenSkinShopAsync() override {
        ++opened;
        // First() completes after a single value, so one OnNext on the subject ends the opening in
        // progress, and an OnError fails it.
        return shopOpen.AsObservable().First();
    }
};

// Two coin skins, one reward skin and one key skin. Owning both coin skins is enough to leave
// nothing to buy with coins, even while the other two are still locked.
SkinMastersVO Catalogue() {
    return SkinMastersVO({SkinMasterVO("Coin1", "Skins/Coin1"), SkinMasterVO("Coin2", "Skins/Coin2")},
                         {SkinMasterVO("Reward1", "Skins/Reward1")}, {SkinMasterVO("Key1", "Skins/Key1")});
}

// The template parameter lets a test put a subclass in place of SkinButton while keeping the same
// wiring.
template <typename Button = SkinButton>
struct SkinButtonRig {
    explicit SkinButtonRig(const std::string& name) : hud(name) {
        // The bindings and the two setters have to be in place before Start, which brings the
        // button to life with them.
        hud.scene.BindInstance(masters);
        hud.scene.BindInstance(CoinBalanceSaveData::Instance());
        hud.scene.BindInstance(SkinSaveData::Instance());
        object = &hud.Child("SkinButton");
        object->AddComponent<engine::ui::Image>();
        uiButton = &object->AddComponent<engine::ui::Button>();
        mark = &hud.Child("Exclamation", object).AddComponent<engine::ui::Image>();
        skinButton = &object->AddComponent<Button>();
        skinButton->setButton(*uiButton);
        skinButton->setExclamationMark(*mark);
    }
    // Kept apart from the constructor so that a test can set purchases, balance and debug switches
    // before the button first reads them.
    Button& Start() { return hud.Start(*skinButton); }

    testing::HudFixture hud;
    SkinMastersVO masters = Catalogue();
    engine::GameObject* object = nullptr;
    engine::ui::Button* uiButton = nullptr;
    engine::ui::Image* mark = nullptr;
    Button* skinButton = nullptr;
};

TEST(SkinButton, TheMarkStaysOnlyWhileACoinSkinIsLeftAndTheBalancePaysForTheNextOne) {
    struct Case {
        int purchases;
        int balance;
        bool ownsAllCoinSkins;
        bool markShown;
    };
    // Each price is tried at the exact amount and at one coin less, which pins the comparison as
    // "balance at least the price".
    const Case cases[] = {
        {0, 500, false, true},   {0, 499, false, false},  // the first price is 500
        {1, 1000, false, true},  {1, 999, false, false},  // one purchase later it is 1000
        {0, 99999, true, false},                          // nothing left to buy
    };
    for (const Case& c : cases) {
        SkinButtonRig rig("SkinButton.Mark");
        SkinSaveData& skins = SkinSaveData::Instance();
        // This adds to whatever count the save data holds, so the purchases column is the true
        // total only while each new rig begins with a count of zero.
        for (int i = 0; i < c.purchases; ++i) skins.IncrementRouletteCount();
        if (c.ownsAllCoinSkins)
            for (const SkinMasterVO& skin : rig.masters.coinUnlockables()) skins.AddSkinCode(skin.code());
        CoinBalanceSaveData::Instance().Update(CoinBalanceVO(c.balance));
        rig.Start();
        EXPECT_EQ(rig.mark->gameObject().activeSelf(), c.markShown)
            << c.purchases << " purchases, " << c.balance << " coins";
    }
}

TEST(SkinButton, FollowsItsSwitchUntilTheLevelStartsThenStaysHidden) {
    SkinButtonRig rig("SkinButton.Visibility");
    DebugSettings& debug = rig.hud.game.debugSettings();
    debug.setEnableSkinButton(false);
    rig.Start();
    EXPECT_FALSE(rig.object->activeSelf());
    debug.setEnableSkinButton(true);
    EXPECT_TRUE(rig.object->activeSelf());

    auto& bus = rig.hud.game.project().Resolve<engine::di::SignalBus>();
    bus.Fire(StartLevelSignal{});
    EXPECT_FALSE(rig.object->activeSelf());
    // Off and then on makes two real changes of the switch. A button still following it would
    // reappear at the second one.
    debug.setEnableSkinButton(false);
    debug.setEnableSkinButton(true);
    EXPECT_FALSE(rig.object->activeSelf());
}

TEST(SkinButton, IgnoresClicksWhileTheShopOpensAndListensAgainAfterwards) {
    SkinButtonRig<PendingShopButton> rig("SkinButton.Clicks");
    PendingShopButton& button = rig.Start();
    rig.uiButton->Click();
    // The first opening has not ended yet, so this click is dropped and the count stays at 1.
    rig.uiButton->Click();
    EXPECT_EQ(button.opened, 1);
    EXPECT_TRUE(button.isOpening());

    button.shopOpen.OnNext(engine::rx::Unit{});
    EXPECT_FALSE(button.isOpening());
    rig.uiButton->Click();
    EXPECT_EQ(button.opened, 2);

    // A failed opening is logged and does not leave the button deaf.
    engine::LogCapture log;
    // Ends the second opening with an error. The log capture has to exist already, since the
    // message is written during this call.
    button.shopOpen.OnError(std::make_exception_ptr(std::runtime_error("no scene")));
    EXPECT_FALSE(button.isOpening());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "SkinButton: opening the skin shop failed; the button listens again"));
}

TEST(SkinButton, WithoutAShopLoaderAClickIsLoggedAndTheButtonStaysUsable) {
    SkinButtonRig rig("SkinButton.NoShop");
    SkinButton& button = rig.Start();
    engine::LogCapture log;
    rig.uiButton->Click();
    // The second click proves the button still listens: two clicks must give two log lines, not
    // one.
    rig.uiButton->Click();
    EXPECT_FALSE(button.isOpening());
    std::size_t said = 0;
    for (const auto& line : log.lines())
        if (line.level == engine::LogLevel::Error &&
            line.text == "SkinButton: no skin shop loader is bound; the click does nothing")
            ++said;
    EXPECT_EQ(said, 2u);
}

}  // namespace
}  // namespace clackway
