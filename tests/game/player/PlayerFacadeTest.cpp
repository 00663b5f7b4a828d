/*
 * Drives the player facade through a headless game, one simulated frame at a time, to pin down
 * when dominoes are placed, what counts as a crash, when the player counts as moving, and when a
 * topple finishes. The fixture supplies the game, a stage and a player. Tests teleport the body
 * with MoveTo, step the game so the facade sees the new position, then read the trail or the crash
 * target. Input, trigger reports and topple results arrive through the same frames, so the number
 * of steps between an action and its check is part of each rule.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <iterator>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/player/CrashDetector.h"
#include "game/player/Domino.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerFacade.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TestPlayer.h"
#include "tests/support/TestStage.h"

namespace clackway {
namespace {

using CrashTarget = PlayerFacade::CrashTarget;
using testing::HeadlessGame;
using testing::TestPlayer;
using testing::TestStage;

// The leading :: is needed: inside clackway, plain testing means clackway::testing, which holds
// the support classes and not GoogleTest.
class PlayerFacadeTest : public ::testing::Test {
protected:
    PlayerFacadeTest() { TestStage::Ground(0, 0, 40, 40); }
    PlayerFacade& facade() { return player.facade(); }
    void MoveTo(glm::vec3 p) {
        player.body().transform().setPosition(p);
        player.body().Move({0, -0.01f, 0});  // settles on the ground and updates the grounded flag
    }
    // Members are built in this order and before the constructor's body, so the game exists when
    // the player is made and when Ground adds the stage. Destruction runs the other way, so the
    // player goes before the game it refers to.
    HeadlessGame game{"PlayerFacade"};
    TestPlayer player{game};
};

TEST_F(PlayerFacadeTest, PlacementNeedsMoreThanTheSpacingAClearWayAndGround) {
    const float spacing = facade().settings().distanceBetweenDominoes();
    game.Step();
    facade().PlaceDominoIfPossible();  // the first one needs no test
    ASSERT_EQ(facade().dominoList().count(), 1u);
    EXPECT_NEAR(facade().dominoList().back().transform().position().y, 0.0f, 1e-3f);

    MoveTo({0, 0, spacing});  // exactly the spacing: not beyond it
    game.Step();
    facade().PlaceDominoIfPossible();
    EXPECT_EQ(facade().dominoList().count(), 1u);

    // The wall's near face is at spacing + 0.45, which is 0.4 ahead of the player's next position.
    // That position is 0.05 beyond the spacing and on the ground, so the wall alone can cause the
    // refusal.
    engine::GameObject& wall = TestStage::Wall({0, 0.5f, spacing + 0.5f}, {3, 1, 0.1f});
    MoveTo({0, 0, spacing + 0.05f});
    game.Step();
    facade().PlaceDominoIfPossible();
    EXPECT_EQ(facade().dominoList().count(), 1u);  // a ray ahead hits the wall
    wall.SetActive(false);

    // With the wall switched off and only the height changed, the player is still 0.05 beyond the
    // spacing, so being off the ground is the one reason left to refuse.
    player.body().Move({0, 0.3f, 0});  // airborne
    game.Step();
    facade().PlaceDominoIfPossible();
    EXPECT_FALSE(player.controller().isGrounded());
    EXPECT_EQ(facade().dominoList().count(), 1u);

    // The same spot as in the two refusals, now clear and on the ground. A success here shows that
    // the wall and the height caused them, not the position.
    MoveTo({0, 0, spacing + 0.05f});
    game.Step();
    facade().PlaceDominoIfPossible();
    ASSERT_EQ(facade().dominoList().count(), 2u);
    const glm::vec3 placed = facade().dominoList().back().transform().position();
    EXPECT_NEAR(glm::distance(placed, glm::vec3(0, 0, spacing + 0.05f)), 0.0f, 0.02f);
}

TEST_F(PlayerFacadeTest, VerticalDistanceDoesNotCountTowardsTheSpacing) {
    const float spacing = facade().settings().distanceBetweenDominoes();
    ASSERT_NE(facade().PlaceDomino(), nullptr);
    // A step up just ahead of the first domino: standing on it puts the player higher, not farther away.
    TestStage::Wall({0, 0.1f, spacing + 2.0f}, {3, 0.2f, 4});
    // The step's box spans z from spacing to spacing + 4 and its top is at 0.2, so the player
    // stands right at its edge. Measured in a straight line the first domino would be too far away
    // to refuse: with a spacing of 0.3, sqrt(0.09 + 0.04) is about 0.36. Measured on the ground
    // plane it is exactly the spacing, which is not enough.
    MoveTo({0, 0.2f, spacing});
    game.Step();
    ASSERT_TRUE(player.controller().isGrounded());
    facade().PlaceDominoIfPossible();
    EXPECT_EQ(facade().dominoList().count(), 1u);

    MoveTo({0, 0.2f, spacing + 0.05f});
    game.Step();
    facade().PlaceDominoIfPossible();
    ASSERT_EQ(facade().dominoList().count(), 2u);
    EXPECT_NEAR(facade().dominoList().back().transform().position().y, 0.2f, 1e-3f);  // on the step it hit
}

TEST_F(PlayerFacadeTest, NothingBelowPlacesNothing) {
    // Counts the notifications next to the return values: a failed placement must neither return a
    // piece nor announce one, and a successful one announces exactly one.
    int events = 0;
    auto sub = facade().PlacedDominoAsObservable().Subscribe([&](Domino*) { ++events; });
    MoveTo({100, 0, 0});
    game.Step();
    EXPECT_EQ(facade().PlaceDomino(), nullptr);
    EXPECT_EQ(events, 0);
    MoveTo({0, 0, 0});
    game.Step();
    EXPECT_NE(facade().PlaceDomino(), nullptr);
    EXPECT_EQ(events, 1);
}

// A fall over an edge asks for one last domino with nothing below, and a goal can be reached with none placed:
// neither may crash.
TEST_F(PlayerFacadeTest, NoGroundAndAnEmptyTrailAnswerNull) {
    EXPECT_EQ(facade().dominoList().first(), nullptr);
    EXPECT_EQ(facade().dominoList().last(), nullptr);
    MoveTo({100, 0, 0});
    player.body().Move({0, -5.0f, 0});  // falling past the stage's edge
    game.Step();
    EXPECT_FALSE(player.controller().isGrounded());
    EXPECT_EQ(facade().PlaceDomino(), nullptr);
    EXPECT_EQ(facade().dominoList().last(), nullptr);
    bool rested = false;
    // With no pieces to wait for, the topple must still deliver its value. The 90 frames are a
    // second and a half, which leaves room for its one-second minimum.
    auto topple = facade().ToppleForwardAllAsync().Subscribe([&](const engine::rx::Unit&) { rested = true; });
    EXPECT_TRUE(game.StepUntil([&] { return rested; }, 90));

    MoveTo({0, 0, 0});
    Domino* placed = facade().PlaceDomino();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(facade().dominoList().first(), placed);
    EXPECT_EQ(facade().dominoList().last(), placed);
}

TEST_F(PlayerFacadeTest, TheFirstDominoComesOnTheFirstFrameWithSpeed) {
    auto control = facade().ControlAsync(player.input()).Subscribe([](const engine::rx::Unit&) {});
    game.PointerDown({540, 900});
    game.Step(3);
    EXPECT_EQ(facade().dominoList().count(), 0u);  // a touch without movement gives no speed
    // A drag of 100 pixels up the screen. Speed and first domino are both expected after a single
    // step, so placement has to see the speed set in that same frame.
    game.PointerMove({540, 1000});
    game.Step();
    EXPECT_GT(player.controller().speed(), 0.0f);
    EXPECT_EQ(facade().dominoList().count(), 1u);
    // Ending the subscription has to reset the speed itself, because no frame runs between this
    // line and the check.
    control.Dispose();
    EXPECT_EQ(player.controller().speed(), 0.0f);
    const std::size_t count = facade().dominoList().count();
    game.Step(30);
    EXPECT_EQ(facade().dominoList().count(), count);  // no placement after control ends
}

TEST_F(PlayerFacadeTest, CrashTargetsFollowTheRules) {
    game.Step(2);
    EXPECT_EQ(facade().crashTarget(), CrashTarget::None);

    // The newest domino, just under the player, is never a crash.
    ASSERT_NE(facade().PlaceDomino(), nullptr);
    game.Step(5);
    EXPECT_EQ(facade().crashTarget(), CrashTarget::None);
    EXPECT_FALSE(facade().isCrashing());

    // Once a newer one stands, touching the older one is a domino crash.
    MoveTo({0, 0, 0.4f});
    ASSERT_NE(facade().PlaceDomino(), nullptr);
    // The pieces stand at z 0 and 0.4, so the player is now 0.2 from the older one and 0.6 from
    // the newest. The contact that counts is with the older.
    MoveTo({0, 0, -0.2f});
    game.Step(2);
    EXPECT_EQ(facade().crashTarget(), CrashTarget::Domino);
    EXPECT_TRUE(facade().isCrashing());

    // A wall yields Wall then Domino in the same frame; the earlier one wins.
    MoveTo({5, 0, 5});
    // The wall's near face is at z 5.15, only 0.15 in front of the player's centre.
    engine::GameObject& wall = TestStage::Wall({5, 0.5f, 5.2f}, {2, 1, 0.1f});
    game.Step(2);
    EXPECT_EQ(facade().crashTarget(), CrashTarget::Wall);

    // The first frame without a report resets it.
    wall.SetActive(false);
    game.Step(2);
    EXPECT_EQ(facade().crashTarget(), CrashTarget::None);
    EXPECT_FALSE(facade().isCrashing());
}

TEST_F(PlayerFacadeTest, TheFirstReportOfAFrameDecidesTheCrashTarget) {
    // Two dominoes and a wall well away from the player, so that only the reports fed below reach the detector.
    MoveTo({5, 0, 0});
    Domino* older = facade().PlaceDomino();
    MoveTo({5, 0, 1});
    Domino* newest = facade().PlaceDomino();
    ASSERT_TRUE(older && newest);
    engine::physics::Collider& wall =
        *TestStage::Wall({-5, 0.5f, 5}, {1, 1, 1}).GetComponent<engine::physics::BoxCollider>();
    engine::physics::Collider& olderBody = *older->gameObject().GetComponentInChildren<engine::physics::BoxCollider>();
    engine::physics::Collider& newestBody =
        *newest->gameObject().GetComponentInChildren<engine::physics::BoxCollider>();
    MoveTo({-5, 0, -5});

    struct Case {
        // Fed to the detector in this order, so the position in the list is the order of arrival
        // within the frame.
        std::vector<engine::physics::Collider*> reports;
        CrashTarget target;
    };
    // The rows with both the older piece and the wall differ only in order, and the first entry
    // wins. In the last row the newest piece comes first but is not a crash, so it does not use up
    // the first place and the wall still counts.
    const Case cases[] = {
        {{}, CrashTarget::None},
        {{&newestBody}, CrashTarget::None},
        {{&olderBody}, CrashTarget::Domino},
        {{&wall}, CrashTarget::Wall},
        {{&olderBody, &wall}, CrashTarget::Domino},
        {{&wall, &olderBody}, CrashTarget::Wall},
        {{&newestBody, &wall}, CrashTarget::Wall},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // A frame without reports clears the target left by the previous row, so each row starts
        // from None.
        game.Step();
        ASSERT_EQ(facade().crashTarget(), CrashTarget::None) << i;
        // Reported after the frame ended, they belong to the next frame, as a physics step's reports do.
        for (engine::physics::Collider* other : cases[i].reports) player.crashDetector().OnTriggerStay(*other);
        game.Step();
        EXPECT_EQ(facade().crashTarget(), cases[i].target) << i;
        EXPECT_EQ(facade().isCrashing(), cases[i].target != CrashTarget::None) << i;
    }
}

TEST_F(PlayerFacadeTest, AnUnknownCrashTargetIsAnArgumentError) {
    try {
        // The cast is the only way to pass a value outside the enum. The setter must reject it
        // before storing anything, which is why the target is still expected to be None
        // afterwards.
        facade().setCrashTarget(static_cast<CrashTarget>(3));
        FAIL() << "expected an argument error";
    } catch (const engine::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.paramName(), "crashTarget");
    }
    EXPECT_EQ(facade().crashTarget(), CrashTarget::None);
    facade().setCrashTarget(CrashTarget::Wall);
    EXPECT_TRUE(facade().isCrashing());
}

TEST_F(PlayerFacadeTest, MovingStateComparesPairsOfSamples) {
    game.Step(30);
    EXPECT_FALSE(facade().isMoving());
    player.controller().setSpeed(2.0f);
    // The flag comes from comparing samples, so it may lag behind a change of speed. Both waits
    // therefore allow up to 30 frames, half a second, instead of expecting the flip on the next
    // frame.
    EXPECT_TRUE(game.StepUntil([&] { return facade().isMoving(); }, 30));
    player.controller().setSpeed(0.0f);
    EXPECT_TRUE(game.StepUntil([&] { return !facade().isMoving(); }, 30));
}

TEST_F(PlayerFacadeTest, TryGoBackwardRemovesTheNewestAndIgnoresAnEmptyList) {
    // On an empty trail this must do nothing, since there is no newest piece to take away.
    facade().TryGoBackward();
    EXPECT_EQ(facade().dominoList().count(), 0u);
    Domino* first = facade().PlaceDomino();
    MoveTo({0, 0, 0.5f});
    Domino* second = facade().PlaceDomino();
    ASSERT_TRUE(first && second);
    facade().TryGoBackward();
    ASSERT_EQ(facade().dominoList().count(), 1u);
    // Compares addresses, so the piece left must be the first one itself and not merely one in the
    // same place.
    EXPECT_EQ(&facade().dominoList().back(), first);
    EXPECT_EQ(second->pool(), nullptr);  // back in its pool
}

// Adds a bool parameter to the fixture, so one test body covers both topple directions: true for
// forward, false for back.
class ToppleTimingTest : public PlayerFacadeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ToppleTimingTest, CompletesNoEarlierThanOneSecondAndOnlyWhenAllSleep) {
    const bool forward = GetParam();
    for (int i = 0; i < 8; ++i) {
        MoveTo({0, 0, 0.4f * static_cast<float>(i)});
        ASSERT_NE(facade().PlaceDomino(), nullptr);
    }
    // Takes the player away from the end of the trail, where the last placement left it at z 2.8,
    // so that its body does not disturb the falling pieces.
    MoveTo({10, 0, -10});
    // The pieces must be at rest before the clock starts. It also means that all of them are
    // asleep when the topple begins, so sleep alone would already be satisfied; the one-second
    // minimum is what keeps the result from coming before the chain has moved.
    ASSERT_TRUE(game.StepUntil(
        [&] {
            for (const Domino* d : facade().dominoList())
                if (!d->isSleeping()) return false;
            return true;
        },
        400));

    bool done = false;
    bool completed = false;
    const float start = engine::Time::time();
    float doneAt = 0.0f;
    auto sub = (forward ? facade().ToppleForwardAllAsync() : facade().ToppleBackAllAsync())
                   .Subscribe(
                       [&](const engine::rx::Unit&) {
                           done = true;
                           doneAt = engine::Time::time();
                       },
                       [&] { completed = true; });
    ASSERT_TRUE(game.StepUntil([&] { return done; }, 600));
    // The value and the completion are separate signals. No frame is stepped between the two
    // checks, so completion must have arrived by the time the wait for the value ends.
    EXPECT_TRUE(completed);
    // The small tolerance absorbs rounding in the float clock, which would otherwise fail a result
    // delivered right at one second.
    EXPECT_GE(doneAt - start, 1.0f - 1e-4f);
    for (const Domino* d : facade().dominoList()) {
        EXPECT_TRUE(d->isSleeping());
        EXPECT_TRUE(d->isToppling());
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, ToppleTimingTest, ::testing::Values(true, false));

TEST_F(PlayerFacadeTest, ToppleOfAnEmptyTrailCompletesAfterOneSecond) {
    bool done = false;
    const float start = engine::Time::time();
    float doneAt = 0.0f;
    auto sub = facade().ToppleForwardAllAsync().Subscribe([&](const engine::rx::Unit&) {
        done = true;
        doneAt = engine::Time::time();
    });
    // Half a second in, the result must still be pending even though there is nothing to topple.
    // The upper bound of 1.1 below then allows about six frames beyond the full second.
    game.Step(30);
    EXPECT_FALSE(done);
    ASSERT_TRUE(game.StepUntil([&] { return done; }, 60));
    EXPECT_GE(doneAt - start, 1.0f - 1e-4f);
    EXPECT_LT(doneAt - start, 1.1f);
}

TEST_F(PlayerFacadeTest, ToppleCompletesWithoutAValueWhenTheFacadeGoesFirst) {
    ASSERT_NE(facade().PlaceDomino(), nullptr);
    bool value = false;
    bool completed = false;
    auto sub = facade().ToppleForwardAllAsync().Subscribe([&](const engine::rx::Unit&) { value = true; },
                                                          [&] { completed = true; });
    // Destroyed before any frame has run, so the topple is certainly still waiting. The subscriber
    // must get a completion, so that it does not wait forever, but no value, since nothing came to
    // rest. From here the test reads only its own flags.
    engine::Destroy(facade().gameObject());
    EXPECT_TRUE(game.StepUntil([&] { return completed; }, 120));
    EXPECT_FALSE(value);
}

}  // namespace
}  // namespace clackway
