// The skin shop through the real scene: opened from the game's skin button, its three pages, the coin purchase at
// each price step, the roulette's timing and fairness, the reward advert in every ads mode, paging by buttons and
// by swipes, taps that apply owned skins, the input lock, and back to the game with one load request.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/flow/LoadLevelSignal.h"
#include "game/flow/SceneLoader.h"
#include "game/progression/CoinBalanceSaveData.h"
#include "game/progression/SkinMasterVO.h"
#include "game/progression/SkinMastersAsset.h"
#include "game/progression/SkinMastersVO.h"
#include "game/progression/SkinSaveData.h"
#include "game/progression/select_skin/CoinSkinPage.h"
#include "game/progression/select_skin/RewardSkinPage.h"
#include "game/progression/select_skin/SelectSkinController.h"
#include "game/progression/select_skin/SkinItem.h"
#include "game/progression/select_skin/SkinItemCell.h"
#include "game/progression/select_skin/SwipablePanel.h"
#include "game/progression/select_skin/UnlockByCoinButton.h"
#include "game/scenes/GameApplication.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SceneBuilding.h"
#include "game/scenes/SelectSkinScene.h"
#include "game/services/AdvertCard.h"
#include "game/services/RewardBasedVideoAdButton.h"
#include "platform/AdsKit.h"
#include "tests/support/GameHarness.h"

namespace clackway::testing {
namespace {

// Drives the shop with taps, drags and direct clicks, then compares the cells, the buttons, the
// records in memory and the stored values. A test prepares its records first, because the balance
// and owned skins must be in place when the scenes open, then calls OpenShop and works through the
// page helpers, which need the shop open. Page 0 is the coin page and page 1 the reward page.
// Purchases are tracked by the roulette count, which also sets the price. Slides and roulettes
// lock the input, so tests wait for them to finish before the next tap.
constexpr std::string_view SHOP = SelectSkinSceneLoader::SCENE_NAME;
constexpr int SHOP_FRAMES = 60 * 10;
// A cap of 1200 frames, 20 seconds at 60 frames a second. It is longer than the other limits
// because a spin takes two passes over the locked skins, with waits that grow.
constexpr int ROULETTE_FRAMES = 60 * 20;

// Update changes the record in memory and Save writes it out; tests that read the stored balance
// need both.
void SetBalance(std::int32_t coins) {
    CoinBalanceSaveData::Instance().Update(CoinBalanceVO(coins));
    CoinBalanceSaveData::Instance().Save();
}

// Owns the first `count` skins of a list (and counts them as bought when they are coin skins).
void Own(std::span<const SkinMasterVO> masters, std::size_t count, bool bought) {
    SkinSaveData& skins = SkinSaveData::Instance();
    // The second bound lets a count larger than the list own the whole list instead of reading
    // past its end.
    for (std::size_t i = 0; i < count && i < masters.size(); ++i) {
        skins.AddSkinCode(masters[i].code());
        // The price follows this count, not the number of owned skins: 500 for a count of 0, 1000
        // for 1, 2500 for 4. Reward skins are therefore added with bought set to false, or they
        // would raise the coin price.
        if (bought) skins.IncrementRouletteCount();
    }
    skins.Save();
}

// The catalogue the game reads (available before Launch, so that records can be prepared first).
const SkinMastersVO& Catalogue() {
    return SkinMastersAsset::Load(engine::resources::Resources::Instance()).masters();
}

// The game, then the shop opened from its skin button.
void OpenShop(GameHarness& game) {
    // A failed ASSERT returns from this helper alone, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well. A game that is already running is not
    // launched again.
    if (!game.launched()) {
        ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    }
    ASSERT_TRUE(game.TapWhenReady(GameSceneLoader::SCENE_NAME, GameSceneObjects::SKIN_BUTTON, SHOP_FRAMES));
    // Both conditions matter: while the game scene is still open next to the shop, the change of
    // scene is not finished.
    ASSERT_TRUE(game.StepUntil([&] { return game.SceneOpen(SHOP) && !game.SceneOpen(GameSceneLoader::SCENE_NAME); },
                               SHOP_FRAMES))
        << game.DescribeScenes();
    // Its first frames lay the grids out.
    game.Step(3);
}

// Dereferences the found object without a check, so it may be called only while the shop is open.
SelectSkinController& Controller(GameHarness& game) {
    return *game.Find(SHOP, SelectSkinSceneObjects::CONTROLLER)->GetComponent<SelectSkinController>();
}

// The cast is to a reference, so if the page order changed it would throw std::bad_cast and fail
// the test instead of handing back the wrong page.
CoinSkinPage& CoinPage(GameHarness& game) {
    return dynamic_cast<CoinSkinPage&>(*Controller(game).pages()[0]);
}

RewardSkinPage& RewardPage(GameHarness& game) {
    return dynamic_cast<RewardSkinPage&>(*Controller(game).pages()[1]);
}

// Press and release get a frame each, so the input code sees them as two separate events. Unlike
// game.Tap it takes a bare position and reports nothing about whether a button was hit.
void TapAt(GameHarness& game, glm::vec2 at) {
    game.PointerDown(at);
    game.Step();
    game.PointerUp(at);
    game.Step();
}

// The position holds for the current layout only. After a slide the cells have moved, so it has to
// be asked for again.
glm::vec2 CentreOf(engine::GameObject& object) {
    return engine::ui::RectTransform::On(object).worldRect().center();
}

// Steps until the panel has finished moving to the page.
[[nodiscard]] bool WaitForPage(GameHarness& game, std::int32_t page) {
    return game.StepUntil(
        [&] {
            // The controller and the panel each keep a page number, and both have to agree before
            // the wait ends. The limit of 120 frames is two seconds.
            return Controller(game).currentPage() == page && game.Find(SHOP, SelectSkinSceneObjects::SWIPABLE_PANEL)
                                                                     ->GetComponent<SwipablePanel>()
                                                                     ->currentIndex() == page;
        },
        120);
}

// Lists the locked coin skins in catalogue order, from the record in memory. Call it before a
// purchase when the winner has to be among the results, since an owned skin drops out of the list.
std::vector<std::string> UnownedCoinSkins() {
    std::vector<std::string> codes;
    for (const SkinMasterVO& m : Catalogue().coinUnlockables())
        if (!SkinSaveData::Instance().HasSkin(m)) codes.push_back(m.code());
    return codes;
}

TEST(FlowSkinShopTest, FreshStartShowsTheDefaultSkinOpenAndFramedAndThePriceOf500) {
    GameHarness game("shop_fresh");
    SetBalance(499);
    ASSERT_NO_FATAL_FAILURE(OpenShop(game));
    CoinSkinPage& page = CoinPage(game);
    // One cell more than the catalogue's coin list, because the default skin has its own cell on
    // this page.
    ASSERT_EQ(page.skinItemMap().size(), Catalogue().coinUnlockables().size() + 1);
    for (const auto& [code, cell] : page.skinItemMap()) {
        const bool isDefault = code == SkinMasterVO::DefaultSkinCode;
        EXPECT_EQ(cell->state(), isDefault ? SkinStateSwitchValue::Open : SkinStateSwitchValue::Empty) << code;
        EXPECT_EQ(cell->skinItem().frame()->color(),
                  isDefault ? SkinItem::SelectItemColor : SkinItem::UnSelectItemColor)
            << code;
        EXPECT_EQ(cell->thumbnail().sprite(), "SkinThumbnails/" + code);
    }
    EXPECT_EQ(page.unlockButton().requiredCoin(), 500);
    EXPECT_FALSE(page.unlockButton().interactable()) << "499 coins do not pay for 500";
    EXPECT_TRUE(page.selected());
    EXPECT_FALSE(RewardPage(game).selected());
    // The first page has nothing to its left, so that button is off while the right one works.
    EXPECT_FALSE(game.Tappable(SHOP, SelectSkinSceneObjects::LEFT_BUTTON));
    EXPECT_TRUE(game.Tappable(SHOP, SelectSkinSceneObjects::RIGHT_BUTTON));
}

// A purchase at a given price step. The price is 500 times one more than the earlier purchases: 0
// gives 500, 1 gives 1000, 4 gives 2500. The balance must be at least that price for the button to
// be on.
struct PriceCase {
    const char* name;
    std::int32_t purchases;
    std::int32_t balance;
    std::int32_t price;
};

class FlowSkinShopPurchaseTest : public ::testing::TestWithParam<PriceCase> {};

TEST_P(FlowSkinShopPurchaseTest, BuysARandomLockedCoinSkinAppliesAndSavesItAndRaisesThePrice) {
    const PriceCase& c = GetParam();
    GameHarness game(std::string("shop_buy_") + c.name);
    // Earlier purchases own the first coin skins.
    Own(Catalogue().coinUnlockables(), static_cast<std::size_t>(c.purchases), true);
    SetBalance(c.balance);
    ASSERT_NO_FATAL_FAILURE(OpenShop(game));
    // Taken before the tap, since the winner is owned afterwards and would be missing from the
    // list.
    const std::vector<std::string> candidates = UnownedCoinSkins();
    UnlockByCoinButton& unlock = CoinPage(game).unlockButton();
    ASSERT_EQ(unlock.requiredCoin(), c.price);
    ASSERT_TRUE(unlock.interactable());

    ASSERT_TRUE(game.Tap(SHOP, SelectSkinSceneObjects::UNLOCK_BUTTON));
    // The count going up by one marks the end of the purchase. The checks below run in that same
    // frame, so the charge, the skin and the stored values must all be in place by then.
    ASSERT_TRUE(
        game.StepUntil([&] { return SkinSaveData::Instance().rouletteCount() == c.purchases + 1; }, ROULETTE_FRAMES));
    const std::string won = SkinSaveData::Instance().currentSkinCode();
    EXPECT_NE(std::find(candidates.begin(), candidates.end(), won), candidates.end()) << won << " was not locked";
    EXPECT_EQ(CoinBalanceSaveData::Instance().balance().value(), c.balance - c.price);
    EXPECT_EQ(game.StoredNumber("CoinBalance", "_balance"), c.balance - c.price);
    EXPECT_EQ(game.StoredText("Skin", "_currentSkinCode"), won);
    EXPECT_EQ(game.StoredNumber("Skin", "_rouletteCount"), c.purchases + 1);
    // The default skin and the new one come on top of the earlier purchases: for the first
    // purchase 0 + 2 = 2 codes, for the fifth 4 + 2 = 6.
    EXPECT_EQ(game.StoredArraySize("Skin", "_skinCodes"), static_cast<std::size_t>(c.purchases) + 2);
    EXPECT_EQ(CoinPage(game).FindCell(won)->state(), SkinStateSwitchValue::Open);
    EXPECT_EQ(CoinPage(game).FindCell(won)->skinItem().frame()->color(), SkinItem::SelectItemColor);
    EXPECT_EQ(CoinPage(game).FindCell(SkinMasterVO::DefaultSkinCode)->skinItem().frame()->color(),
              SkinItem::UnSelectItemColor);
    // The button already quotes the next step without the shop being reopened, for example 1000
    // after the purchase at 500.
    EXPECT_EQ(unlock.requiredCoin(), c.price + 500);
    // The losing cells were lit during the spin and must be back to Empty, not left in the Lottery
    // state.
    for (const std::string& code : candidates)
        if (code != won) {
            EXPECT_EQ(CoinPage(game).FindCell(code)->state(), SkinStateSwitchValue::Empty) << code;
        }
}

// The first two cases leave change, 600 - 500 = 100 and 1200 - 1000 = 200. The fifth spends the
// whole balance, which covers a price equal to what is owned.
INSTANTIATE_TEST_SUITE_P(PriceSteps, FlowSkinShopPurchaseTest,
                         ::testing::Values(PriceCase{"First", 0, 600, 500}, PriceCase{"Second", 1, 1200, 1000},
                                           PriceCase{"Fifth", 4, 2500, 2500}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlowSkinShopTest, TheRouletteStepsSlowDownQuadraticallyAndOneLockedSkinGoesStraightToTheBlink) {
    GameHarness game("shop_timing");
    const SkinMastersVO& catalogue = Catalogue();
    // All coin skins but one are counted as bought, which also raises the price, so the balance
    // below is set far above it.
    Own(catalogue.coinUnlockables(), catalogue.coinUnlockables().size() - 1, true);
    SetBalance(100000);
    ASSERT_NO_FATAL_FAILURE(OpenShop(game));
    CoinSkinPage& page = CoinPage(game);
    // Step j of 2n waits min + (max - min) * (j / 2n)^2.
    const float min = page.lotteryMinTime();
    const float max = page.lotteryMaxTime();
    EXPECT_FLOAT_EQ(page.LotteryStepSeconds(0, 8), min);
    EXPECT_FLOAT_EQ(page.LotteryStepSeconds(4, 8), min + (max - min) * 0.25f);
    // The last step is j = 2n - 1, so the wait never quite reaches the maximum: 7/8 squared is
    // 49/64, about 0.77 of the way from min to max.
    EXPECT_FLOAT_EQ(page.LotteryStepSeconds(7, 8), min + (max - min) * (49.0f / 64.0f));

    const std::string last = UnownedCoinSkins().front();
    SkinItemCell& cell = *page.FindCell(last);
    ASSERT_TRUE(game.Tap(SHOP, SelectSkinSceneObjects::UNLOCK_BUTTON));
    // Read after Tap has returned, so the frames the tap itself used are not part of the measured
    // time.
    const std::int64_t clicked = game.frame();
    bool everLit = false;
    ASSERT_TRUE(game.StepUntil(
        [&] {
            // The condition runs as the frames go by, so it doubles as a probe: once the cell has
            // been seen lit, the flag stays set until the wait ends.
            everLit = everLit || cell.state() == SkinStateSwitchValue::Lottery;
            return SkinSaveData::Instance().HasSkin(last);
        },
        ROULETTE_FRAMES));
    EXPECT_FALSE(everLit) << "a single candidate is not spun";
    // Blink (4 x 0.1 s), pause 0.15 s, open and 0.1 s, pop 2 x 0.2 s: 1.05 s of game time.
    const double seconds = static_cast<double>(game.frame() - clicked) / 60.0;
    // The skin becomes owned at the end of the whole sequence, which is why waiting for ownership
    // measures its length. The tolerance of 0.1 s is six frames.
    EXPECT_NEAR(seconds, 1.05, 0.1);
    EXPECT_EQ(SkinSaveData::Instance().currentSkinCode(), last);
    // Nothing left to buy: the button says so and stays off.
    UnlockByCoinButton& unlock = page.unlockButton();
    // The balance still covers another purchase by far, so the button is off because the skins
    // have run out and not for lack of coins.
    EXPECT_FALSE(unlock.interactable());
    EXPECT_EQ(game.Find(SHOP, "Price")->GetComponent<engine::ui::Text>()->text(), "-");
    EXPECT_TRUE(game.Find(SHOP, SelectSkinSceneObjects::COIN_SOLD_OUT_LABEL)->activeInHierarchy());
    EXPECT_FALSE(game.Tap(SHOP, SelectSkinSceneObjects::UNLOCK_BUTTON));
}

TEST(FlowSkinShopTest, TwoLockedSkinsAreLitInTurnForTwoPassesThatSlowDown) {
    GameHarness game("shop_two_passes");
    const SkinMastersVO& catalogue = Catalogue();
    // Leaves two candidates, the smallest number for which the roulette spins at all.
    Own(catalogue.coinUnlockables(), catalogue.coinUnlockables().size() - 2, true);
    SetBalance(100000);
    ASSERT_NO_FATAL_FAILURE(OpenShop(game));
    CoinSkinPage& page = CoinPage(game);
    const std::vector<std::string> locked = UnownedCoinSkins();
    ASSERT_EQ(locked.size(), 2u);
    ASSERT_TRUE(game.Tap(SHOP, SelectSkinSceneObjects::UNLOCK_BUTTON));
    const std::int64_t clicked = game.frame();
    // The lit cell, each time it changes.
    std::vector<std::string> lit;
    ASSERT_TRUE(game.StepUntil(
        [&] {
            // A cell stays lit for several frames, so a code is added only when it differs from
            // the last one. This loses nothing here, as the two cells light alternately and
            // neither follows itself.
            for (const std::string& code : locked)
                if (page.FindCell(code)->state() == SkinStateSwitchValue::Lottery &&
                    (lit.empty() || lit.back() != code))
                    lit.push_back(code);
            // The count started at the catalogue size minus 2, one for each skin counted as bought
            // above, so anything larger means this purchase is complete.
            return static_cast<std::size_t>(SkinSaveData::Instance().rouletteCount()) >
                   catalogue.coinUnlockables().size() - 2;
        },
        ROULETTE_FRAMES));
    ASSERT_EQ(lit.size(), 4u) << "two passes over two candidates";
    EXPECT_NE(lit[0], lit[1]);
    // The second pass repeats the order of the first, giving a pattern such as A, B, A, B.
    EXPECT_EQ(lit[0], lit[2]);
    EXPECT_EQ(lit[1], lit[3]);
    EXPECT_EQ(SkinSaveData::Instance().currentSkinCode(), lit[3]) << "the last lit cell wins";
    // Starts from the blink, pause and pop that follow the spin. The four waits add 4 x min plus
    // (0 + 1 + 4 + 9) / 16 = 0.875 of the range between min and max.
    double expected = 1.05;
    for (int j = 0; j < 4; ++j) expected += page.LotteryStepSeconds(j, 4);
    // The click lands a frame into the count and each wait ends on a frame boundary.
    EXPECT_NEAR(static_cast<double>(game.frame() - clicked) / 60.0, expected, 0.15);
}

// Over a fixed set of seeds each locked coin skin wins about equally often (chi-square, 1 in 1000 level).
TEST(FlowSkinShopTest, TheRouletteIsFairOverTheLockedSkins) {
    GameHarness game("shop_fairness");
    ASSERT_NO_FATAL_FAILURE(OpenShop(game));
    CoinSkinPage& page = CoinPage(game);
    // Short steps: the rule is in the order, not the pace.
    page.setLotteryTimes(0.0f, 0.0f);
    // On a fresh start no coin skin is owned, so this is the whole coin list.
    const std::vector<std::string> candidates = UnownedCoinSkins();
    const int n = static_cast<int>(candidates.size());
    // The table of critical values below starts at eight skins, so a shorter list would index
    // before its first entry.
    ASSERT_GE(n, 8);
    // With 8 skins this gives 60 expected wins each, with 12 it gives 40, enough for the
    // chi-square approximation to hold.
    constexpr int ROUNDS = 480;
    std::map<std::string, int> wins;
    for (int round = 0; round < ROUNDS; ++round) {
        // Seeds 1000 to 1479, one for each round. The draws are the same on every run, so the test
        // cannot fail by chance now and then.
        engine::Random::InitState(1000 + round);
        // The roulette is run directly, without a purchase, so nobody owns the winner afterwards.
        // Putting the cells back to Empty gives each round the same set of candidates.
        for (const std::string& code : candidates) page.FindCell(code)->setState(SkinStateSwitchValue::Empty);
        // Declared before the subscription, so it is destroyed after it and the reference held by
        // the callback stays valid for the whole round.
        std::optional<std::string> won;
        engine::rx::Subscription roulette =
            page.LotterySkinAsync().Subscribe([&won](const std::string& code) { won = code; });
        ASSERT_TRUE(game.StepUntil([&] { return won.has_value(); }, ROULETTE_FRAMES)) << "round " << round;
        ++wins[*won];
    }
    const double expected = static_cast<double>(ROUNDS) / n;
    double chiSquare = 0.0;
    for (const std::string& code : candidates) {
        // A skin that never won has no entry yet; the lookup creates it as 0, so it adds its full
        // share to the sum. With 60 expected, 66 wins add 36 / 60 = 0.6.
        const double d = wins[code] - expected;
        chiSquare += d * d / expected;
    }
    // Critical values at p = 0.001 for 7 to 11 degrees of freedom.
    const double critical[] = {24.32, 26.12, 27.88, 29.59, 31.26};
    ASSERT_LE(n - 1, 11);
    // The degrees of freedom are one less than the number of skins, so 8 skins use entry 0 (24.32)
    // and 12 skins use entry 4 (31.26).
    EXPECT_LT(chiSquare, critical[n - 8]) << "wins are not spread evenly";
}

// How the simulated advert behaves, and whether a tap on the reward button should end with a new
// skin.
struct AdCase {
    const char* name;
    platform::AdsKit::Mode mode;
    bool wins;
};

class FlowSkinShopRewardTest : public ::testing::TestWithParam<AdCase> {};

TEST_P(FlowSkinShopRewardTest, TheRewardPageGivesASkinOnlyForAWatchedAdvert) {
    const AdCase& c = GetParam();
    GameHarness game(std::string("shop_reward_") + c.name);
    ASSERT_NO_FATAL_FAILURE(OpenShop(game));
    game.ads().SetMode(c.mode);
    ASSERT_TRUE(game.Tap(SHOP, SelectSkinSceneObjects::RIGHT_BUTTON));
    ASSERT_TRUE(WaitForPage(game, 1));
    EXPECT_TRUE(RewardPage(game).selected());
    EXPECT_FALSE(CoinPage(game).selected());
    // The size before the advert is the baseline for the checks below, whatever skins the start
    // already holds.
    const std::size_t owned = SkinSaveData::Instance().skinCodes().size();
    const bool tapped = game.TapWhenReady(SHOP, SelectSkinSceneObjects::REWARD_AD_BUTTON, 60 * 5);
    if (c.mode == platform::AdsKit::Mode::Never) {
        EXPECT_FALSE(tapped) << "no advert is ever ready";
    } else {
        ASSERT_TRUE(tapped);
        // Only a paid advert ends this wait early; the others run it out.
        const bool won = game.StepUntil([&] { return SkinSaveData::Instance().skinCodes().size() > owned; },
                                        c.wins ? ROULETTE_FRAMES : 60 * 10);
        // In the skipped and failed cases the wait has run its full 600 frames, so a skin granted
        // late would be caught too.
        EXPECT_EQ(won, c.wins);
    }
    EXPECT_EQ(SkinSaveData::Instance().skinCodes().size(), owned + (c.wins ? 1 : 0));
    if (c.wins) {
        const std::string won = SkinSaveData::Instance().currentSkinCode();
        ASSERT_NE(Catalogue().rewardUnlockables().size(), 0u);
        // The reward page has cells for its own skins, so a null cell would mean that the advert
        // paid out a skin from elsewhere.
        EXPECT_NE(RewardPage(game).FindCell(won), nullptr) << won << " is not a reward skin";
        EXPECT_EQ(game.StoredText("Skin", "_currentSkinCode"), won);
    } else {
        EXPECT_EQ(SkinSaveData::Instance().currentSkinCode(), SkinMasterVO::DefaultSkinCode);
    }
    EXPECT_EQ(CoinBalanceSaveData::Instance().balance().value(), 0) << "the reward page pays no coins";
}

INSTANTIATE_TEST_SUITE_P(AdsModes, FlowSkinShopRewardTest,
                         ::testing::Values(AdCase{"Ready", platform::AdsKit::Mode::Ready, true},
                                           AdCase{"Skip", platform::AdsKit::Mode::Skip, false},
                                           AdCase{"Fail", platform::AdsKit::Mode::Fail, false},
                                           AdCase{"Never", platform::AdsKit::Mode::Never, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The simulated advert has a screen of its own, which works while the shop's input is locked.
TEST(FlowSkinShopTest, TheAdvertCardCountsDownAndClosingItEarlyPaysNothing) {
    GameHarness game("shop_advert_card");
    ASSERT_NO_FATAL_FAILURE(OpenShop(game));
    ASSERT_TRUE(game.Tap(SHOP, SelectSkinSceneObjects::RIGHT_BUTTON));
    ASSERT_TRUE(WaitForPage(game, 1));
    ASSERT_TRUE(game.TapWhenReady(SHOP, SelectSkinSceneObjects::REWARD_AD_BUTTON, 60 * 5));
    AdvertCard& card = game.app().advertCard();
    ASSERT_TRUE(game.StepUntil([&] { return card.isShown(); }, 60));
    // Looks in the card's own scene, because the shop's scene does not hold these objects.
    // Throwing the missing name ends the test with a readable cause and lets the callers use the
    // result as a reference.
    const auto part = [&](const char* name) -> engine::GameObject& {
        engine::GameObject* found = scenes::FindObject(card.gameObject().scene(), name);
        if (!found) throw std::logic_error(name);
        return *found;
    };
    engine::GameObject& countdown = part("AdvertCountdown");
    EXPECT_EQ(countdown.GetComponent<engine::ui::Text>()->text(), "REWARD IN 3");
    // 70 frames are about 1.17 s, just past the first second. About 1.83 s of the three remain,
    // and the text rounds that up to 2.
    game.Step(70);
    EXPECT_EQ(countdown.GetComponent<engine::ui::Text>()->text(), "REWARD IN 2");

    engine::GameObject& close = part("AdvertCloseButton");
    // Sent as a raw pointer tap at the button's position, since game.Tap looks a button up by
    // scene name and this one is not in the shop.
    TapAt(game, CentreOf(close));
    ASSERT_TRUE(game.StepUntil([&] { return !game.ads().isShowing(); }, 10)) << "the close button ends it";
    EXPECT_FALSE(card.isShown() && game.ads().isShowing());
    // Five more seconds, longer than the whole countdown, so a reward that still came after the
    // early close would be noticed.
    game.Step(60 * 5);
    EXPECT_EQ(SkinSaveData::Instance().skinCodes().size(), 1u) << "an advert closed early pays nothing";
    EXPECT_FALSE(card.isShown());
}

TEST(FlowSkinShopTest, EveryRewardSkinOwnedLeavesTheAdvertButtonOffAndSaysSo) {
    GameHarness game("shop_reward_sold_out");
    // Passing false keeps the roulette count at 0, as reward skins are not bought with coins.
    Own(Catalogue().rewardUnlockables(), Catalogue().rewardUnlockables().size(), false);
    ASSERT_NO_FATAL_FAILURE(OpenShop(game));
    ASSERT_TRUE(game.Tap(SHOP, SelectSkinSceneObjects::RIGHT_BUTTON));
    ASSERT_TRUE(WaitForPage(game, 1));
    game.Step(60);
    EXPECT_FALSE(RewardPage(game).adButton().interactable());
    EXPECT_FALSE(game.Tappable(SHOP, SelectSkinSceneObjects::REWARD_AD_BUTTON));
    EXPECT_TRUE(game.Find(SHOP, SelectSkinSceneObjects::REWARD_SOLD_OUT_LABEL)->activeInHierarchy());
}

TEST(FlowSkinShopTest, APageThatIsNotShownIgnoresItsButtons) {
    GameHarness game("shop_inert_pages");
    // Ten times the first price, so a purchase that does not happen cannot be put down to missing
    // coins.
    SetBalance(5000);
    ASSERT_NO_FATAL_FAILURE(OpenShop(game));
    // On the coin page the reward page's advert button does nothing.
    game.Step(60);
    // Click calls the button directly, past the pointer and the input lock, so what is tested is
    // that the page itself ignores the click.
    RewardPage(game).adButton().button()->Click();
    game.Step(60);
    EXPECT_FALSE(game.ads().isShowing());
    EXPECT_EQ(SkinSaveData::Instance().skinCodes().size(), 1u);
    // On the reward page the coin page's buttons do nothing.
    ASSERT_TRUE(game.Tap(SHOP, SelectSkinSceneObjects::RIGHT_BUTTON));
    ASSERT_TRUE(WaitForPage(game, 1));
    game.Find(SHOP, SelectSkinSceneObjects::UNLOCK_BUTTON)->GetComponent<engine::ui::Button>()->Click();
    game.Find(SHOP, SelectSkinSceneObjects::COIN_AD_BUTTON)->GetComponent<engine::ui::Button>()->Click();
    game.Step(60 * 5);
    EXPECT_FALSE(game.ads().isShowing());
    // No roulette ran and, below, no coin was spent, though the unlock button was clicked with
    // enough coins to pay.
    EXPECT_EQ(SkinSaveData::Instance().rouletteCount(), 0);
    EXPECT_EQ(CoinBalanceSaveData::Instance().balance().value(), 5000);
}

TEST(FlowSkinShopTest, InputIsLockedWhileARouletteOrASlideRuns) {
    GameHarness game("shop_input_lock");
    SetBalance(500);
    ASSERT_NO_FATAL_FAILURE(OpenShop(game));
    // While the input is locked there is no current event system, so a null pointer here stands
    // for the lock.
    const auto locked = [] { return engine::ui::EventSystem::current() == nullptr; };
    ASSERT_FALSE(locked());
    // Drops the signals recorded while the game was launched and the shop opened, so a
    // LoadLevelSignal seen later can come only from this test's taps.
    game.ClearSignals();
    ASSERT_TRUE(game.Tap(SHOP, SelectSkinSceneObjects::UNLOCK_BUTTON));
    EXPECT_TRUE(locked()) << "the roulette holds the input";
    // A tap on back meanwhile is lost.
    EXPECT_FALSE(game.Tap(SHOP, SelectSkinSceneObjects::BACK_BUTTON) && !game.signals<LoadLevelSignal>().empty());

    ASSERT_TRUE(game.StepUntil([&] { return SkinSaveData::Instance().rouletteCount() == 1; }, ROULETTE_FRAMES));
    game.Step(2);
    EXPECT_FALSE(locked()) << "the input comes back with the result";
    // Checked again after the lock is gone: the tap on back was dropped, not kept and delivered
    // late.
    EXPECT_TRUE(game.signals<LoadLevelSignal>().empty());

    ASSERT_TRUE(game.Tap(SHOP, SelectSkinSceneObjects::RIGHT_BUTTON));
    EXPECT_TRUE(locked()) << "a slide holds the input";
    ASSERT_TRUE(WaitForPage(game, 1));
    game.Step();
    EXPECT_FALSE(locked());
    EXPECT_TRUE(game.Tappable(SHOP, SelectSkinSceneObjects::LEFT_BUTTON));
}

// One drag and the page it should settle on. Distance and duration are separate because a quick
// flick turns the page over a distance that a slow drag would not.
struct SwipeCase {
    const char* name;
    std::int32_t startPage;
    // Pointer travel as a fraction of the page width (negative: to the left, showing the next page).
    float pages;
    // Frames of the drag; 6 frames (0.1 s) is a flick.
    int frames;
    std::int32_t endPage;
};

class FlowSkinShopSwipeTest : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(FlowSkinShopSwipeTest, SnapsToTheNearestPageAndFlicksOnePage) {
    const SwipeCase& c = GetParam();
    GameHarness game(std::string("shop_swipe_") + c.name);
    ASSERT_NO_FATAL_FAILURE(OpenShop(game));
    // The starting page is reached one button tap at a time. A slide locks the input, so the loop
    // waits for the page and then one more frame before tapping again.
    for (std::int32_t p = 0; p < c.startPage; ++p) {
        ASSERT_TRUE(game.Tap(SHOP, SelectSkinSceneObjects::RIGHT_BUTTON));
        ASSERT_TRUE(WaitForPage(game, p + 1));
        game.Step();
    }
    const float width = engine::ui::Screen::width();
    const glm::vec2 from(width * 0.5f, engine::ui::Screen::height() * 0.55f);
    // The drag starts at mid-screen and may end outside it: a travel of -0.6 pages goes from 0.5
    // to -0.1 of the width.
    game.Drag(from, from + glm::vec2(c.pages * width, 0.0f), c.frames);
    ASSERT_TRUE(WaitForPage(game, c.endPage)) << "on page " << Controller(game).currentPage();
    // Half a second more, to show that the panel rests on the page and was not just passing it.
    game.Step(30);
    EXPECT_EQ(Controller(game).currentPage(), c.endPage);
}

// A slow drag has to pass half a page: 0.6 moves on, 0.4 springs back. A flick of a tenth is
// enough to turn one page. At the first and last page a drag outwards leaves the page as it was.
INSTANTIATE_TEST_SUITE_P(Table, FlowSkinShopSwipeTest,
                         ::testing::Values(SwipeCase{"SlowSixTenthsToTheNext", 0, -0.6f, 60, 1},
                                           SwipeCase{"SlowFourTenthsBack", 0, -0.4f, 60, 0},
                                           SwipeCase{"FlickATenthToTheNext", 0, -0.1f, 6, 1},
                                           SwipeCase{"FlickPastTheLastStays", 2, -0.1f, 6, 2},
                                           SwipeCase{"SlowPastTheFirstStays", 0, 0.5f, 60, 0},
                                           SwipeCase{"FlickBackFromTheLast", 2, 0.1f, 6, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlowSkinShopTest, ATapAppliesAnOwnedSkinOfTheShownPageOnly) {
    GameHarness game("shop_tap_apply");
    const SkinMasterVO& coinSkin = Catalogue().coinUnlockables()[0];
    const SkinMasterVO& rewardSkin = Catalogue().rewardUnlockables()[0];
    const SkinMasterVO& lockedSkin = Catalogue().coinUnlockables()[1];
    SkinSaveData::Instance().AddSkinCode(coinSkin.code());
    SkinSaveData::Instance().AddSkinCode(rewardSkin.code());
    SkinSaveData::Instance().Save();
    ASSERT_NO_FATAL_FAILURE(OpenShop(game));

    // A short swipe that ends on an owned skin is not a tap.
    const glm::vec2 owned = CentreOf(CoinPage(game).FindCell(coinSkin.code())->gameObject());
    game.Drag(owned, owned + glm::vec2(40.0f, 0.0f), 10);
    // Lets the panel settle after the swipe, so the cell positions asked for next are those of the
    // page at rest.
    game.Step(30);
    EXPECT_EQ(SkinSaveData::Instance().currentSkinCode(), SkinMasterVO::DefaultSkinCode) << "a swipe";
    TapAt(game, CentreOf(CoinPage(game).FindCell(lockedSkin.code())->gameObject()));
    EXPECT_EQ(SkinSaveData::Instance().currentSkinCode(), SkinMasterVO::DefaultSkinCode) << "a locked skin";
    TapAt(game, CentreOf(CoinPage(game).FindCell(coinSkin.code())->gameObject()));
    EXPECT_EQ(SkinSaveData::Instance().currentSkinCode(), coinSkin.code());
    EXPECT_EQ(game.StoredText("Skin", "_currentSkinCode"), coinSkin.code());
    EXPECT_EQ(CoinPage(game).FindCell(coinSkin.code())->skinItem().frame()->color(), SkinItem::SelectItemColor);

    // The reward page's cell lies off screen to the right; moved under the pointer it is still not the shown page.
    const glm::vec2 rewardCell = CentreOf(RewardPage(game).FindCell(rewardSkin.code())->gameObject());
    EXPECT_GT(rewardCell.x, engine::ui::Screen::width());
    ASSERT_TRUE(game.Tap(SHOP, SelectSkinSceneObjects::RIGHT_BUTTON));
    ASSERT_TRUE(WaitForPage(game, 1));
    game.Step();
    // The centre is worked out again here, since the slide has brought the cell from beyond the
    // right edge onto the screen.
    TapAt(game, CentreOf(RewardPage(game).FindCell(rewardSkin.code())->gameObject()));
    EXPECT_EQ(SkinSaveData::Instance().currentSkinCode(), rewardSkin.code());
    // Applying a skin on one page also clears the frame on the other, so the two pages never show
    // two selected skins here.
    EXPECT_EQ(CoinPage(game).FindCell(coinSkin.code())->skinItem().frame()->color(), SkinItem::UnSelectItemColor);
}

TEST(FlowSkinShopTest, BackLoadsTheGameWithOneRequestEvenWhenTappedTwice) {
    GameHarness game("shop_back");
    SetBalance(700);
    ASSERT_NO_FATAL_FAILURE(OpenShop(game));
    game.ClearSignals();
    engine::GameObject* back = game.Find(SHOP, SelectSkinSceneObjects::BACK_BUTTON);
    // Two direct clicks with no frame between them, so the second arrives before the first can
    // have changed the scene.
    back->GetComponent<engine::ui::Button>()->Click();
    back->GetComponent<engine::ui::Button>()->Click();
    ASSERT_TRUE(game.StepUntil([&] { return game.SceneOpen(GameSceneLoader::SCENE_NAME) && !game.SceneOpen(SHOP); },
                               SHOP_FRAMES))
        << game.DescribeScenes();
    ASSERT_EQ(game.signals<LoadLevelSignal>().count(), 1u);
    // The request names no level, which leaves the choice to the saved progress; on a fresh start
    // that is index 0. The balance does travel with the request.
    EXPECT_FALSE(game.signals<LoadLevelSignal>().last().level().has_value());
    EXPECT_EQ(game.signals<LoadLevelSignal>().last().coin().value(), 700);
    EXPECT_EQ(game.level()->index(), 0);
    // The game goes on: the first level can be played from here.
    ASSERT_TRUE(game.ClearLevel()) << game.DescribeScenes();
}

// The mark depends on the price after the earlier purchases, 500 x (purchases + 1), so two
// purchases make it 1500. When all coin skins are owned, the purchases field is not used.
struct MarkCase {
    const char* name;
    std::int32_t purchases;
    std::int32_t balance;
    bool allCoinSkinsOwned;
    bool shown;
};

class FlowSkinButtonMarkTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(FlowSkinButtonMarkTest, TheExclamationMarkShowsWhatCanBeBought) {
    const MarkCase& c = GetParam();
    GameHarness game(std::string("shop_mark_") + c.name);
    const auto coinSkins = Catalogue().coinUnlockables();
    Own(coinSkins, c.allCoinSkinsOwned ? coinSkins.size() : static_cast<std::size_t>(c.purchases), true);
    SetBalance(c.balance);
    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    engine::GameObject* mark = game.Find(GameSceneLoader::SCENE_NAME, "ExclamationMark");
    // The object must exist in the hidden cases too; otherwise a mark missing from the scene would
    // look the same as one that is switched off.
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->activeInHierarchy(), c.shown);
}

// The pairs sit on either side of a price: 500 shows the mark and 499 does not, 1500 shows it and
// 1499 does not. The last case has plenty of coins but no skin left to spend them on.
INSTANTIATE_TEST_SUITE_P(PriceBoundaries, FlowSkinButtonMarkTest,
                         ::testing::Values(MarkCase{"ExactlyTheFirstPrice", 0, 500, false, true},
                                           MarkCase{"OneCoinShort", 0, 499, false, false},
                                           MarkCase{"ExactlyTheThirdPrice", 2, 1500, false, true},
                                           MarkCase{"OneShortOfTheThird", 2, 1499, false, false},
                                           MarkCase{"NothingLeftToBuy", 0, 100000, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace clackway::testing
