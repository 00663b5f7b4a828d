/*
 * Runs a headless game with a standing player and records each crash report, where a null pointer
 * means a hit on something other than a domino. The tests place an obstacle near the player, step
 * the game and look at what the subscription collected.
 */
#include "game/player/CrashDetector.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/levels/Layer.h"
#include "game/player/Domino.h"
#include "game/player/IgnoreCrashTag.h"
#include "game/player/PlayerFacade.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TestPlayer.h"
#include "tests/support/TestStage.h"

namespace clackway {
namespace {

using testing::HeadlessGame;
using testing::TestPlayer;
using testing::TestStage;

class CrashDetectorTest : public ::testing::Test {
protected:
    CrashDetectorTest() {
        TestStage::Ground(0, 0, 20, 20);
        _sub = player.crashDetector().CrashAsObservable().Subscribe([this](Domino* d) { reports.push_back(d); });
    }
    HeadlessGame game{"CrashDetector"};
    TestPlayer player{game};
    std::vector<Domino*> reports;
    // Declared last, so it is destroyed first, while the vector its callback writes to and the
    // player it listens to still exist.
    engine::rx::Subscription _sub;
};

TEST_F(CrashDetectorTest, AWallIsReportedWithoutADominoOncePerPhysicsStep) {
    game.Step(3);
    EXPECT_TRUE(reports.empty());  // the ground and the player's own body are not contacts
    TestStage::Wall({0, 0.5f, 0.2f}, {2, 1, 0.1f});
    game.Step(6);  // 0.1 s: five fixed steps
    // Frames and fixed steps do not line up, so one step of slack is allowed here and in the
    // comparison below.
    ASSERT_GE(reports.size(), 4u);
    for (Domino* d : reports) EXPECT_EQ(d, nullptr);
    const std::size_t perStep = reports.size();
    // Counting again from zero shows that a lasting contact keeps being reported, not just its
    // start.
    reports.clear();
    game.Step(6);
    EXPECT_NEAR(static_cast<double>(reports.size()), static_cast<double>(perStep), 1.0);
}

TEST_F(CrashDetectorTest, PlayerLayerAndIgnoreCrashTagAreNeverReported) {
    engine::GameObject& own = TestStage::Wall({0, 0.5f, 0.2f}, {2, 1, 0.1f});
    own.setLayer(Layer::Player);
    engine::GameObject& ignored = TestStage::Wall({0, 0.5f, 0.15f}, {2, 1, 0.05f});
    // This wall has no player layer, so the tag alone must keep it out of the reports.
    ignored.AddComponent<IgnoreCrashTag>();
    game.Step(10);
    EXPECT_TRUE(reports.empty());
}

TEST_F(CrashDetectorTest, ADominoIsReportedAsThatDomino) {
    // The quaternion takes w first, so this is no rotation.
    Domino& domino = player.container().Resolve<Domino::Factory>().Create({0, 0, 0.2f}, glm::quat(1, 0, 0, 0));
    game.Step(4);
    ASSERT_FALSE(reports.empty());
    for (Domino* d : reports) EXPECT_EQ(d, &domino);
}

}  // namespace
}  // namespace clackway
