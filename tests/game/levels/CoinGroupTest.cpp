/*
 * Tests the on-screen coin counter and the coins that fly to it. A GetCoinSignal either counts at
 * once or sends a pooled effect coin whose value is added when it lands, so the counter may trail
 * the accountant for the length of a flight. The fixture sets up a game camera that sees the
 * world, a display camera that the flights are laid out for, and a small pool of effect coins.
 * Tests build the stage first, then the group, then fire signals and count frames.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelClearedSignal.h"
#include "game/flow/StartTopplingSignal.h"
#include "game/levels/Accountant.h"
#include "game/levels/Coin.h"
#include "game/levels/CoinGroup.h"
#include "game/levels/EffectCoinInstaller.h"
#include "game/player/Domino.h"
#include "game/player/GameCamera.h"
#include "game/player/PlayerFacade.h"
#include "game/player/TargetFollower.h"
#include "tests/game/levels/CoinRig.h"
#include "tests/support/TestPlayer.h"

namespace clackway {
namespace {

using testing::CoinRig;
using testing::TestPlayer;

// Flights take 0.5 s (30 frames); the display camera maps screen pixels to its world (x, y) one to one.
class CoinGroupTest : public ::testing::Test {
protected:
    static constexpr float FLIGHT = 0.5f;
    static constexpr int FLIGHT_FRAMES = 30;
    const glm::vec3 DESTINATION{100, 1800, 0};

    CoinGroupTest() {
        engine::GameObject& rigObject = engine::GameObject::Create("CameraRig");
        // The rig stands at (0, 8, -6) and its camera at (0, 10, -8). The two places differ on
        // purpose in effect: a flight's depth is measured from the rig, not from the camera.
        rigObject.transform().setPosition({0, 8, -6});
        auto& follower = rigObject.AddComponent<TargetFollower>();
        engine::GameObject& cameraObject = engine::GameObject::Create("Camera", &rigObject.transform());
        cameraObject.transform().setLocalPosition({0, 2, -2});
        cameraObject.transform().LookAt({0, 0, 4});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        gameCamera = &rigObject.AddComponent<GameCamera>(follower, camera);
        rig.scene.BindInstance(*gameCamera);

        engine::GameObject& displayObject = engine::GameObject::Create("DisplayCamera");
        // An orthographic size of 960 is half the visible height, so the view is 1920 units high.
        // Centred on (540, 960), its lower left corner is the world origin, which makes pixels and
        // units agree.
        displayObject.transform().setPosition({540, 960, -100});
        display = &displayObject.AddComponent<engine::Camera>();
        display->setOrthographic(true);
        display->setOrthographicSize(960);

        effectCoins = &engine::GameObject::Create("EffectCoins");
        // The pool starts with two coins, so a third simultaneous flight makes it grow.
        EffectCoinInstaller(&effectCoins->transform(), CoinPrefabs::EffectCoin(rig.settings), 2)
            .InstallBindings(rig.scene);
        // Comes after all the bindings above, since the objects created here may depend on them.
        rig.scene.InstantiateNonLazy();
    }

    // Call this after BuildStage. References and duration are set before Inject, so the group has
    // them when it begins to work.
    CoinGroup& MakeGroup() {
        engine::GameObject& object = engine::GameObject::Create("CoinGroup");
        counter = &object.AddComponent<engine::ui::Text>();
        engine::GameObject& target = engine::GameObject::Create("Destination", &object.transform());
        target.transform().setPosition(DESTINATION);
        auto& group = object.AddComponent<CoinGroup>();
        group.SetReferences({counter, &engine::ui::RectTransform::On(target), display});
        group.setDuration(FLIGHT);
        group.Inject(rig.scene);
        return group;
    }
    // A coin with a chosen value and effect; the effect decides whether the group counts it at
    // once or sends a flight.
    Coin& CoinAt(glm::vec3 position, std::int32_t value, Coin::Effect effect) {
        Coin& coin = *rig.Place(CoinPrefabs::Coin(rig.settings), position).GetComponent<Coin>();
        coin.setValue(value);
        coin.setEffect(effect);
        return coin;
    }
    EffectCoin::Pool& pool() { return rig.scene.Resolve<EffectCoin::Pool>(); }

    CoinRig rig{"CoinGroup"};
    TestPlayer player{rig.game};
    GameCamera* gameCamera = nullptr;
    engine::Camera* display = nullptr;
    engine::ui::Text* counter = nullptr;
    engine::GameObject* effectCoins = nullptr;
};

TEST_F(CoinGroupTest, WithTheCoinFeatureOffTheCounterIsHiddenAndIgnoresCoins) {
    rig.switches.coinOn = false;
    rig.BuildStage({}, player.facade(), 30);
    CoinGroup& group = MakeGroup();
    EXPECT_FALSE(group.gameObject().activeSelf());
    Coin& coin = CoinAt({0, 0, 2}, 3, Coin::Effect::None);
    rig.bus.Fire(GetCoinSignal(coin));
    // The group hides the renderer of a coin it accepts, so a renderer still enabled shows that
    // the signal was ignored.
    EXPECT_TRUE(coin.references().meshRenderer->enabled());
    EXPECT_EQ(pool().numActive(), 0);
}

TEST_F(CoinGroupTest, ACoinWithoutEffectCountsAtOnceAndAPickUpCoinOnlyWhenItsEffectCoinLands) {
    rig.BuildStage({}, player.facade(), 30);
    // Listens to the same bus as the group, which lets the test compare the true balance with the
    // displayed one.
    Accountant& accountant = engine::GameObject::Create("Accountant").AddComponent<Accountant>();
    accountant.Inject(rig.scene);
    CoinGroup& group = MakeGroup();
    EXPECT_EQ(group.balance(), 30);
    EXPECT_EQ(counter->text(), "30");

    Coin& plain = CoinAt({-2, 0, 2}, 3, Coin::Effect::None);
    rig.bus.Fire(GetCoinSignal(plain));
    EXPECT_FALSE(plain.references().meshRenderer->enabled());
    // 30 + 3: without an effect, counter and accountant agree right away.
    EXPECT_EQ(group.balance(), 33);
    EXPECT_EQ(accountant.balance(), 33);

    Coin& flying = CoinAt({2, 0, 3}, 3, Coin::Effect::PickUp);
    rig.bus.Fire(GetCoinSignal(flying));
    EXPECT_FALSE(flying.references().meshRenderer->enabled());
    // The accountant already has 36 while the counter waits at 33 for the landing.
    EXPECT_EQ(accountant.balance(), 36);
    EXPECT_EQ(group.balance(), 33);
    ASSERT_EQ(pool().numActive(), 1);
    // One frame short of the landing; the two steps below go past it.
    rig.game.Step(FLIGHT_FRAMES - 1);
    EXPECT_EQ(group.balance(), 33);
    rig.game.Step(2);
    EXPECT_EQ(group.balance(), 36);
    EXPECT_EQ(counter->text(), "36");
    // After landing, the effect coin has gone back to the pool.
    EXPECT_EQ(pool().numActive(), 0);
}

TEST_F(CoinGroupTest, AFlightRunsFromWhereTheGameCameraSeesTheObjectToTheCounterAtTheRigsDepth) {
    rig.BuildStage({}, player.facade(), 0);
    CoinGroup& group = MakeGroup();
    const glm::vec3 coinPosition{1, 0.5f, 3};
    engine::GameObject& object = engine::GameObject::Create("Flying");
    object.transform().setPosition(coinPosition);
    bool landed = false;
    // Subscribing starts the flight, and the result is kept in a local so that the flight stays
    // subscribed for the test.
    auto flight =
        group.PlayGetCoinAnimationAsync(object.transform(), FLIGHT).Subscribe([&](const auto&) { landed = true; });
    const glm::vec3 screen = gameCamera->camera().WorldToScreenPoint(coinPosition);
    const glm::vec3 onDisplay = display->ScreenToWorldPoint(screen);
    // The distance from the rig, counted from the display camera's z of -100. With the rig at its
    // starting place the offset is (1, -7.5, 9), so the distance is about 11.76 and z about
    // -88.24.
    const float z = glm::distance(coinPosition, gameCamera->transform().position()) - 100.0f;
    const glm::vec3 start(onDisplay.x, onDisplay.y, z);
    // The end takes the start's z, so the whole flight stays at one depth.
    const glm::vec3 end(DESTINATION.x, DESTINATION.y, z);
    EXPECT_NEAR(onDisplay.x, screen.x, 1e-2f);  // the display camera maps pixels one to one
    EXPECT_NEAR(onDisplay.y, screen.y, 1e-2f);
    EXPECT_EQ(object.transform().position(), coinPosition);  // nothing moves before the next frame
    rig.game.Step();
    const glm::vec3 first = object.transform().position();
    // The movement is linear: the first frame covers a thirtieth of the way.
    const glm::vec3 expected = start + (end - start) * (1.0f / FLIGHT_FRAMES);
    EXPECT_LT(glm::distance(first, expected), 0.05f);
    // 28 frames in all, still in the air; the three after that pass frame 30.
    rig.game.Step(FLIGHT_FRAMES - 3);
    EXPECT_FALSE(landed);
    rig.game.Step(3);
    EXPECT_TRUE(landed);
    const glm::vec3 landedAt = object.transform().position();
    EXPECT_NEAR(landedAt.x, DESTINATION.x, 1e-2f);
    EXPECT_NEAR(landedAt.y, DESTINATION.y, 1e-2f);
    EXPECT_NEAR(landedAt.z, z, 1e-3f);
}

TEST_F(CoinGroupTest, DisposingAFlightStopsIt) {
    rig.BuildStage({}, player.facade(), 0);
    CoinGroup& group = MakeGroup();
    engine::GameObject& object = engine::GameObject::Create("Flying");
    auto flight = group.PlayGetCoinAnimationAsync(object.transform(), FLIGHT).Subscribe([](const auto&) {});
    rig.game.Step(5);
    // Must freeze the object where it is, neither sending it to the destination nor putting it
    // back.
    flight.Dispose();
    const glm::vec3 stopped = object.transform().position();
    rig.game.Step(5);
    EXPECT_EQ(object.transform().position(), stopped);
}

TEST_F(CoinGroupTest, FlightsRunSideBySideAndADestroyedEffectCoinStillCounts) {
    rig.BuildStage({}, player.facade(), 0);
    CoinGroup& group = MakeGroup();
    // The coin worth 2 leaves at frame 0 and is due at frame 30; the next two leave at frame 10
    // and are due at frame 40.
    rig.bus.Fire(GetCoinSignal(CoinAt({0, 0, 2}, 2, Coin::Effect::PickUp)));
    rig.game.Step(10);
    rig.bus.Fire(GetCoinSignal(CoinAt({0, 0, 4}, 5, Coin::Effect::PickUp)));
    rig.bus.Fire(GetCoinSignal(CoinAt({0, 0, 6}, 7, Coin::Effect::PickUp)));  // a third: the pool of two grows
    EXPECT_EQ(pool().numActive(), 3);
    // The coin the pool grew for carries one of the two later values.
    EffectCoin* grown = nullptr;
    // The pool numbers its coins by name, so the third is the one added beyond the initial two.
    for (EffectCoin* coin : effectCoins->GetComponentsInChildren<EffectCoin>())
        if (coin->name() == "EffectCoin003") grown = coin;
    ASSERT_NE(grown, nullptr);
    // Destroyed early in its flight. Its value must not be lost, so it is credited now instead of
    // at landing.
    engine::Destroy(grown->gameObject());
    rig.game.Step(2);
    // Frame 12: only the destroyed coin has counted, with its 5 or its 7.
    EXPECT_TRUE(group.balance() == 5 || group.balance() == 7) << group.balance();
    rig.game.Step(FLIGHT_FRAMES - 10);
    // Frame 32: the first coin has landed and adds 2, which gives 7 or 9.
    EXPECT_TRUE(group.balance() == 7 || group.balance() == 9) << group.balance();
    rig.game.Step(12);
    // Frame 44: the last flight is over, and 2 + 5 + 7 = 14 has been counted exactly once.
    EXPECT_EQ(group.balance(), 14);
}

TEST_F(CoinGroupTest, AnUnknownEffectIsRejectedAndCountsNothing) {
    rig.BuildStage({}, player.facade(), 0);
    CoinGroup& group = MakeGroup();
    Coin& odd = CoinAt({0, 0, 2}, 4, static_cast<Coin::Effect>(7));
    rig.bus.Fire(GetCoinSignal(odd));  // the bus logs the handler's out-of-range error
    // Longer than a full flight, so a coin sent by mistake would have landed and shown in the
    // balance.
    rig.game.Step(FLIGHT_FRAMES + 2);
    EXPECT_EQ(group.balance(), 0);
    EXPECT_EQ(pool().numActive(), 0);
}

TEST_F(CoinGroupTest, TheCounterHidesWhenTheLevelIsCleared) {
    rig.BuildStage({}, player.facade(), 0);
    CoinGroup& group = MakeGroup();
    rig.bus.Fire(LevelClearedSignal(0, 0));
    EXPECT_FALSE(group.gameObject().activeSelf());
}

TEST_F(CoinGroupTest, WithoutSkinPointsEveryTopplingDominoSendsOneCoin) {
    rig.switches.skinPointOn = false;
    const float spacing = player.facade().settings().distanceBetweenDominoes();
    CoinRig::StageLayout layout;
    // Positions 4 and 5 continue the four dominoes the player places at 0 to 3, which makes one
    // line of six.
    layout.dominoes = {{0, 0, spacing * 4}, {0, 0, spacing * 5}};
    Environments& environments = rig.BuildStage(layout, player.facade(), 0);
    for (int i = 0; i < 4; ++i) {
        player.body().transform().setPosition({0, 0, spacing * static_cast<float>(i)});
        player.body().Move({0, -0.01f, 0});
        ASSERT_NE(player.facade().PlaceDomino(), nullptr);
    }
    // Takes the player's body off the line before the dominoes fall.
    player.body().transform().setPosition({6, 0, 0});
    CoinGroup& group = MakeGroup();
    rig.game.Step(30);
    // Fired before the topple begins, so that all six dominoes are still standing at the tap.
    rig.bus.Fire(StartTopplingSignal());
    auto topple = player.facade().ToppleForwardAllAsync().Subscribe([](const engine::rx::Unit&) {});
    // The stage's last domino is the end of the chain; once it topples, all the coins are on their
    // way or already counted.
    ASSERT_TRUE(rig.game.StepUntil([&] { return environments.dominoes().back()->isToppling(); }, 300));
    // Gives the coin of the last domino a full flight plus two frames to land, after which the
    // pool must be idle again.
    rig.game.Step(FLIGHT_FRAMES + 2);
    EXPECT_EQ(group.balance(), 6);
    EXPECT_EQ(pool().numActive(), 0);
}

}  // namespace
}  // namespace clackway
