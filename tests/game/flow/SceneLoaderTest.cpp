/*
 * Checks the loaders for three scenes against the real loading service, with empty scenes
 * registered in place of the game's content. A load or unload is asked for, subscribed to and then
 * stepped until it reports. After that the tests look at which scenes are present and what their
 * containers resolve. Scenes must be registered before they are loaded, which the fixture's
 * constructor does.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/di/SceneContext.h"
#include "engine/di/SceneLoading.h"
#include "game/flow/SceneLoader.h"
#include "game/levels/LevelMasterVO.h"
#include "game/levels/LevelVO.h"
#include "game/progression/CoinBalanceVO.h"
#include "tests/support/HeadlessGame.h"

namespace clackway {
namespace {

// Empty scenes under the real scene-loading service; a marker type tells the game scene's bindings apart.
struct GameMarker {};

class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() {
        for (const char* name : {"Continue", "Scratch"})
            loading.RegisterScene(name, [](engine::Scene&, engine::di::SceneContext&) {});
        loading.RegisterScene("Game", [](engine::Scene&, engine::di::SceneContext& context) {
            context.AddInstaller(
                [](engine::di::Container& c) { c.Bind<GameMarker>().FromInstance(std::make_unique<GameMarker>()); });
        });
    }

    bool Loaded(std::string_view name) { return game.engine().sceneManager().GetSceneByName(name) != nullptr; }

    // The order of these members matters: the loading service uses the game's scene manager and
    // container, and each loader uses the service.
    testing::HeadlessGame game{"SceneLoaderTest"};
    engine::di::SceneLoading loading{game.engine().sceneManager(), game.project()};
    GameSceneLoader gameLoader{loading, nullptr};
    ContinueSceneLoader continueLoader{loading, nullptr};
    ScratchSceneLoader scratchLoader{loading, nullptr};
};

TEST_F(SceneLoaderTest, LoadsOnlyWhenSubscribedAndReportsTheLoad) {
    engine::rx::Observable<engine::rx::Unit> load = gameLoader.LoadAsync(std::nullopt, std::nullopt);
    // Three steps without a subscriber must leave the scene unloaded, so creating the stream alone
    // starts nothing.
    game.Step(3);
    EXPECT_FALSE(Loaded("Game"));

    bool done = false;
    engine::rx::Subscription s = load.Subscribe([&done](const engine::rx::Unit&) { done = true; });
    // Loading finishes over some frames; the limit of 10 turns a load that never reports into a
    // failure and not an endless loop.
    EXPECT_TRUE(game.StepUntil([&done] { return done; }, 10));
    EXPECT_TRUE(Loaded("Game"));
}

TEST_F(SceneLoaderTest, GameSceneGetsTheGivenLevelAndCoinOrAZeroBalance) {
    const std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 8}};
    const LevelVO level(LevelMasterVO(points, "stages/set02/Stage01", 2.4f), 6);
    struct Case {
        std::optional<LevelVO> level;
        std::optional<CoinBalanceVO> coin;
        int expectedCoin;
    };
    // The second round loads the game scene again, so its container must give the new balance of
    // 25 and not the 0 of the first round.
    for (const Case& c : {Case{std::nullopt, std::nullopt, 0}, Case{level, CoinBalanceVO(25), 25}}) {
        bool done = false;
        engine::rx::Subscription s =
            gameLoader.LoadAsync(c.level, c.coin).Subscribe([&done](const engine::rx::Unit&) { done = true; });
        ASSERT_TRUE(game.StepUntil([&done] { return done; }, 10));
        engine::di::Container* container = loading.SceneContainer("Game");
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->Resolve<CoinBalanceVO>().value(), c.expectedCoin);
        // The two missing values are treated differently: without a coin a zero balance is bound,
        // but without a level the scene container gets no level binding at all.
        EXPECT_EQ(container->HasLocalBinding<LevelVO>(), c.level.has_value());
    }
}

TEST_F(SceneLoaderTest, ScenesOnTopSeeTheGameSceneAndUnloadEventsAreTheirOwn) {
    bool loaded = false;
    engine::rx::Subscription g =
        gameLoader.LoadAsync(std::nullopt, CoinBalanceVO(3)).Subscribe([&loaded](const engine::rx::Unit&) {
            loaded = true;
        });
    ASSERT_TRUE(game.StepUntil([&loaded] { return loaded; }, 10));

    int continueLoads = 0;
    // Additive mode keeps the game scene loaded underneath, which the next checks and the last one
    // rely on.
    engine::rx::Subscription c =
        continueLoader.LoadAsync(engine::LoadSceneMode::Additive).Subscribe([&continueLoads](const engine::rx::Unit&) {
            ++continueLoads;
        });
    ASSERT_TRUE(game.StepUntil([&continueLoads] { return continueLoads == 1; }, 10));
    engine::di::Container* top = loading.SceneContainer("Continue");
    ASSERT_NE(top, nullptr);
    // Only the game scene's installer binds the marker, so finding it from this container shows
    // that lookups reach the scene below.
    EXPECT_NE(top->TryResolve<GameMarker>(), nullptr);
    EXPECT_EQ(top->Resolve<CoinBalanceVO>().value(), 3);

    int scratchUnloads = 0, continueUnloads = 0;
    // Both listeners subscribe before the unload starts, so neither can miss the event. The
    // scratch scene is never loaded and its count must stay at 0, which shows that each loader
    // reports only its own scene.
    engine::rx::Subscription su = scratchLoader.UnloadedAsObservable().Subscribe(
        [&scratchUnloads](const engine::rx::Unit&) { ++scratchUnloads; });
    engine::rx::Subscription cu = continueLoader.UnloadedAsObservable().Subscribe(
        [&continueUnloads](const engine::rx::Unit&) { ++continueUnloads; });
    bool unloaded = false;
    engine::rx::Subscription u =
        continueLoader.UnloadAsync().Subscribe([&unloaded](const engine::rx::Unit&) { unloaded = true; });
    ASSERT_TRUE(game.StepUntil([&unloaded] { return unloaded; }, 10));
    EXPECT_EQ(continueUnloads, 1);
    EXPECT_EQ(scratchUnloads, 0);
    EXPECT_FALSE(Loaded("Continue"));
    // Unloading the scene on top must leave the one below in place.
    EXPECT_TRUE(Loaded("Game"));
}

}  // namespace
}  // namespace clackway
