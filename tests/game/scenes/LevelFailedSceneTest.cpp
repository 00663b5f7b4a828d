#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/progression/continue/RestartButton.h"
#include "game/scenes/LevelFailedScene.h"
#include "tests/game/scenes/ContinueSceneRig.h"

namespace clackway::testing {
namespace {

constexpr std::string_view SCENE = LevelFailedSceneLoader::SCENE_NAME;

TEST(LevelFailedSceneTest, RestartFiresOneRetryWithTheBalanceTheLevelStartedWith) {
    ContinueSceneRig rig("LevelFailedRestart");
    rig.Open(*rig.levelFailedLoader);
    // Coins picked up during the failed attempt are not what the retry carries.
    rig.coins().Update(CoinBalanceVO(rig.startBalance.value() + 35));
    rig.game.Step(30);
    EXPECT_TRUE(rig.retrySignals.empty());

    rig.Tap(SCENE, LevelFailedSceneObjects::RESTART_BUTTON);
    EXPECT_EQ(rig.retrySignals, std::vector<std::int32_t>{rig.startBalance.value()});
    rig.Tap(SCENE, LevelFailedSceneObjects::RESTART_BUTTON);
    rig.Get<engine::ui::Button>(SCENE, LevelFailedSceneObjects::RESTART_BUTTON).Click();
    rig.game.Step();
    EXPECT_EQ(rig.retrySignals.size(), 1u);
    EXPECT_TRUE(rig.Get<RestartButton>(SCENE, LevelFailedSceneObjects::RESTART_BUTTON).hasFired());
    // The scene stays until the level is loaded anew.
    EXPECT_TRUE(rig.IsLoaded(SCENE));
}

}  // namespace
}  // namespace clackway::testing
