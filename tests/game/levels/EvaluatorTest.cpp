/*
 * Drives an evaluator through placed dominoes, line contacts and strikes, and checks the numerator
 * and denominator it reports. The rig lays the ground, makes a trigger collider tagged as the
 * line, and injects and initializes the evaluator before the first domino is placed. The tests
 * then call the dominoes' body callbacks directly and step the game so that the delayed line
 * checks can run.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "game/flow/GoalSignal.h"
#include "game/levels/Evaluator.h"
#include "game/levels/Tag.h"
#include "game/player/Domino.h"
#include "game/player/PlayerDomino.h"
#include "game/player/PlayerFacade.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TestPlayer.h"
#include "tests/support/TestStage.h"

namespace clackway {
namespace {

using testing::HeadlessGame;
using testing::TestPlayer;
using testing::TestStage;

struct EvaluatorRig {
    explicit EvaluatorRig(const char* name) : game(name), player(game) {
        TestStage::Ground(0, 0, 20, 20);
        line = &engine::GameObject::Create("Line").AddComponent<engine::physics::BoxCollider>();
        line->gameObject().setTag(Tag::Line);
        line->setIsTrigger(true);
        engine::GameObject& go = engine::GameObject::Create("Evaluator");
        evaluator = &go.AddComponent<Evaluator>();
        scene = std::make_unique<engine::di::Container>(&player.container());
        scene->BindInstance(player.facade());
        evaluator->Inject(*scene);
        evaluator->Initialize();
    }
    Domino& Place() {
        Domino* d = player.facade().PlaceDomino();
        EXPECT_NE(d, nullptr);
        return *d;
    }
    // Makes d the striker and other the one struck: the collision carries other's rigidbody and
    // goes straight to d's callback, so no physical contact is needed.
    void Strike(Domino& d, Domino& other) {
        engine::physics::Collision c;
        c.rigidbody = &other.rigidbody();
        d.OnBodyCollisionEnter(c);
    }

    // Declaration order matters: player is built from game, and scene, a child of the player's
    // container, comes last so that it is destroyed first.
    HeadlessGame game;
    TestPlayer player;
    engine::physics::BoxCollider* line = nullptr;
    Evaluator* evaluator = nullptr;
    std::unique_ptr<engine::di::Container> scene;
};

TEST(Evaluator, DenominatorIsPlacedMinusOne) {
    EvaluatorRig rig("Evaluator.Denominator");
    EXPECT_EQ(rig.evaluator->denominator(), 0);
    rig.Place();
    EXPECT_EQ(rig.evaluator->denominator(), 0);
    // Nine placements on top of the first make ten dominoes, so 10 - 1 = 9. No domino and one
    // domino both give 0.
    for (int i = 0; i < 9; ++i) {
        rig.player.playerDomino().transform().setPosition({0, 0, 0.3f * (i + 1)});
        rig.Place();
    }
    EXPECT_EQ(rig.evaluator->denominator(), 9);
}

TEST(Evaluator, NumeratorCountsOnlyDominoesOnTheLineAtTheirCheckThatStrikeAnother) {
    EvaluatorRig rig("Evaluator.Numerator");
    Domino& kept = rig.Place();
    rig.player.playerDomino().transform().setPosition({0, 0, 0.3f});
    Domino& left = rig.Place();
    kept.OnBodyTriggerEnter(*rig.line);
    left.OnBodyTriggerEnter(*rig.line);
    EXPECT_EQ(rig.evaluator->onLineCount(), 2);
    rig.game.Step(10);
    left.OnBodyTriggerExit(*rig.line);  // off the line before its half second is up
    rig.game.Step(30);
    // left was off the line at its check, so its strike adds nothing. kept stayed on and adds 1,
    // once.
    rig.Strike(left, kept);
    EXPECT_EQ(rig.evaluator->numerator(), 0);
    rig.Strike(kept, left);
    rig.Strike(kept, left);  // only the first strike counts
    EXPECT_EQ(rig.evaluator->numerator(), 1);

    // After the goal, new dominoes still count.
    rig.scene->Resolve<engine::di::SignalBus>().Fire(GoalSignal());
    rig.player.playerDomino().transform().setPosition({0, 0, 0.6f});
    Domino& late = rig.Place();
    late.OnBodyTriggerEnter(*rig.line);
    rig.game.Step(40);
    // The strike by late raises the total from 1 to 2, so the goal signal neither freezes nor
    // resets the count.
    rig.Strike(late, kept);
    EXPECT_EQ(rig.evaluator->numerator(), 2);
}

}  // namespace
}  // namespace clackway
