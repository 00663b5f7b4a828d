/*
 * Runs LevelThemeInstaller against a project container and a fresh scene container per Install,
 * and checks which theme the scene then resolves. A positive debug number picks the theme,
 * otherwise the bound level's index does, and an empty theme list leads to the default theme.
 * After the engine's first step, a changed debug number also fires a RetrySignal carrying the
 * scene's coins. Tests therefore choose between resolving only, where no step is taken, and
 * stepping the engine to start the listening.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "game/flow/RetrySignal.h"
#include "game/levels/DefaultLevelThemeMasterVO.h"
#include "game/levels/LevelThemeInstaller.h"
#include "game/levels/LevelThemeMastersAsset.h"
#include "game/levels/LevelVO.h"
#include "game/services/DebugSettings.h"

namespace clackway {
namespace {

// Themes told apart by their line colour's red channel: theme i has r = i / 10.
class LevelThemeInstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Three themes, so both the level index and the debug number wrap at 3.
        for (int i = 0; i < 3; ++i) {
            themes.emplace_back(nullptr, nullptr, nullptr, nullptr, engine::Color(i / 10.0f, 0, 0, 1));
        }
        // Tests change debugSettings and themes after this point and expect the installer to see
        // it, so the containers have to work on these very members.
        project.Bind<DebugSettings>().FromInstance(debugSettings);
        project.Bind<LevelThemeMasterVOList>().FromInstance(themes);
        project.Bind<DefaultLevelThemeMasterVO>().FromInstance(defaultTheme);
        project.Bind<engine::di::SignalBus>().AsSingle();
        project.Resolve<engine::di::SignalBus>().DeclareSignal<RetrySignal>();
    }

    // A scene container with the level of that index bound, and the installer run on it.
    engine::di::Container& Install(int levelIndex, std::optional<CoinBalanceVO> coin = std::nullopt) {
        // The scene container has the project container as parent, which is how the installer
        // reaches the debug settings, themes and signal bus. Another Install replaces the
        // container of the one before, so references resolved from that one must no longer be
        // used.
        scene = std::make_unique<engine::di::Container>(&project);
        const std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 4}};
        scene->Bind<LevelVO>().FromInstance(
            std::make_unique<LevelVO>(LevelMasterVO(points, "Stages/Stage01", 1.5f), levelIndex));
        // Without a coin argument the type stays unbound, which is a case of its own and differs
        // from binding a balance of 0.
        if (coin) scene->Bind<CoinBalanceVO>().FromInstance(std::make_unique<CoinBalanceVO>(*coin));
        object = &engine.sceneManager().activeScene().CreateGameObject("SceneInstallers");
        installer = &object->AddComponent<LevelThemeInstaller>();
        installer->InstallBindings(*scene);
        return *scene;
    }

    float ThemeOf(engine::di::Container& container) { return container.Resolve<LevelThemeMasterVO>().lineColor().r; }

    engine::Engine engine;
    DebugSettings debugSettings;
    LevelThemeMasterVOList themes;
    DefaultLevelThemeMasterVO defaultTheme{nullptr, nullptr, nullptr, nullptr, engine::Color(0.9f, 0, 0, 1)};
    engine::di::Container project;
    // Declared after project, so it is destroyed first and its parent pointer stays valid
    // throughout.
    std::unique_ptr<engine::di::Container> scene;
    engine::GameObject* object = nullptr;
    LevelThemeInstaller* installer = nullptr;
};

TEST_F(LevelThemeInstallerTest, ThemeCyclesWithTheLevelIndexUnlessTheDebugNumberForcesOne) {
    struct Case {
        int debugNumber;
        int levelIndex;
        int theme;
    };
    // Zero and negative debug numbers leave the choice to the level: index 7 gives 7 % 3 = 1.
    // Positive ones count from 1 and wrap: number 5 gives (5 - 1) % 3 = 1, whatever the index.
    const Case cases[] = {{0, 0, 0}, {0, 7, 1}, {0, 5, 2}, {-2, 7, 1}, {1, 7, 0}, {3, 7, 2}, {4, 7, 0}, {5, 0, 1}};
    for (const Case& c : cases) {
        // The engine is not stepped in this loop, so the installers of earlier rounds have not
        // started listening and this change reaches only the next resolve.
        debugSettings.setLevelThemeNumber(c.debugNumber);
        auto& container = Install(c.levelIndex);
        EXPECT_FLOAT_EQ(ThemeOf(container), c.theme / 10.0f) << "debug " << c.debugNumber << " index " << c.levelIndex;
        // Compares addresses: one scene must hand out one theme object, not an equal one per
        // request.
        EXPECT_EQ(&container.Resolve<LevelThemeMasterVO>(), &container.Resolve<LevelThemeMasterVO>());
    }
}

TEST_F(LevelThemeInstallerTest, NormalThemeIsComputedOnFirstRequestFromTheBoundLevel) {
    auto& container = Install(0);
    // Rebinding the level before the theme is first asked for changes the theme chosen.
    container.Unbind<LevelVO>();
    const std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 4}};
    // Index 4 gives 4 % 3 = 1, hence red 0.1. A theme picked during InstallBindings would still be
    // that of index 0, with red 0.
    container.Bind<LevelVO>().FromInstance(std::make_unique<LevelVO>(LevelMasterVO(points, "Stages/Stage01", 1.5f), 4));
    EXPECT_FLOAT_EQ(ThemeOf(container), 0.1f);
}

TEST_F(LevelThemeInstallerTest, DebugNumberChangeAfterStartRetriesWithTheSceneCoinsUntilTheObjectDies) {
    std::vector<int> retries;
    // Declared after retries, so the subscription goes away before the vector its handler writes
    // to.
    auto subscription = project.Resolve<engine::di::SignalBus>().Subscribe<RetrySignal>(
        [&](const RetrySignal& signal) { retries.push_back(signal.coin().value()); });

    Install(2, CoinBalanceVO(37));
    debugSettings.setLevelThemeNumber(2);  // before Start: nothing is listening yet
    EXPECT_TRUE(retries.empty());

    engine.Step(0.02f);
    EXPECT_TRUE(retries.empty()) << "the current value on subscription is skipped";
    debugSettings.setLevelThemeNumber(3);
    // Setting the same number again must not retry, so these three calls yield two signals.
    debugSettings.setLevelThemeNumber(3);
    debugSettings.setLevelThemeNumber(0);
    EXPECT_EQ(retries, (std::vector<int>{37, 37}));

    engine::Destroy(*object);
    // Gives the engine a frame to finish the destruction before the next change is made.
    engine.Step(0.02f);
    debugSettings.setLevelThemeNumber(1);
    EXPECT_EQ(retries.size(), 2u);
}

TEST_F(LevelThemeInstallerTest, RetryWithoutABoundCoinValueCarriesZero) {
    std::vector<int> retries;
    auto subscription = project.Resolve<engine::di::SignalBus>().Subscribe<RetrySignal>(
        [&](const RetrySignal& signal) { retries.push_back(signal.coin().value()); });
    Install(0);
    engine.Step(0.02f);
    debugSettings.setLevelThemeNumber(5);
    EXPECT_EQ(retries, std::vector<int>{0});
}

TEST_F(LevelThemeInstallerTest, NoAuthoredThemesFallsBackToTheDefaultTheme) {
    themes.clear();
    // Capturing starts before Install, so an error logged while binding counts as well as one
    // logged while resolving; exactly one is expected from both together.
    engine::LogCapture log;
    auto& container = Install(3);
    EXPECT_FLOAT_EQ(ThemeOf(container), 0.9f);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
}

}  // namespace
}  // namespace clackway
