/*
 * Runs domino pieces through real physics frames: spawning from the pool, poking, toppling,
 * touching and settling. Pieces come from the factory of a DominoRig, and the tests step frames
 * between an action and its check because falls, contacts and line state come out of the
 * simulation. Several tests dispose of a piece and spawn it again to prove that no state leaks
 * from one use to the next.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/physics/Rigidbody.h"
#include "game/levels/Tag.h"
#include "game/player/Domino.h"
#include "game/player/DominoSkinContainer.h"
#include "tests/game/player/DominoRig.h"

namespace clackway {
namespace {

using testing::DominoRig;

TEST(DominoTest, PoolNamesCountCreationsAndDisposeResetsThePiece) {
    DominoRig rig(2);
    // The two pieces exist before any Create; they are inactive and already numbered.
    EXPECT_EQ(rig.pool->numTotal(), 2);
    EXPECT_EQ(rig.dominoParent->GetChild(0).gameObject().name(), "Domino001");
    EXPECT_EQ(rig.dominoParent->GetChild(1).gameObject().name(), "Domino002");
    EXPECT_FALSE(rig.dominoParent->GetChild(0).gameObject().activeSelf());

    Domino::Factory& factory = rig.container.Resolve<Domino::Factory>();
    Domino& a = factory.Create({1, 0, 0}, glm::quat(1, 0, 0, 0));
    Domino& b = factory.Create({2, 0, 0}, glm::quat(1, 0, 0, 0));
    // The pool holds only two, so this one is built on demand and continues the numbering at 3.
    Domino& c = factory.Create({3, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(c.gameObject().name(), "Domino003");
    EXPECT_EQ(a.pool(), rig.pool);
    rig.Frames(5);

    const std::string name = b.gameObject().name();
    // Changed so that the scale check after Dispose proves a reset.
    b.transform().setLocalScale(glm::vec3(2.0f));
    b.Dispose();
    EXPECT_EQ(b.pool(), nullptr);
    EXPECT_FALSE(b.gameObject().activeSelf());
    EXPECT_EQ(b.transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(b.transform().localScale(), glm::vec3(1.0f));
    EXPECT_FALSE(b.isSleeping());
    b.Dispose();  // not spawned: nothing happens
    // Three were spawned and one returned; the repeated Dispose must not count a second time.
    EXPECT_EQ(rig.pool->numActive(), 2);

    Domino& again = factory.Create({4, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(&again, &b);
    // The number belongs to the object from its creation and does not move on when the piece is
    // reused.
    EXPECT_EQ(again.gameObject().name(), name);
    EXPECT_EQ(rig.pool->count(), 3);
}

TEST(DominoTest, PokeBackPushesOppositeToPokeForwardAndBothTopple) {
    DominoRig rig;
    Domino::Factory& factory = rig.container.Resolve<Domino::Factory>();
    Domino& forward = factory.Create({0, 0, 0}, glm::quat(1, 0, 0, 0));
    // Set 3 apart on x while both fall along z, so neither can disturb the other.
    Domino& back = factory.Create({3, 0, 0}, glm::quat(1, 0, 0, 0));
    rig.Frames(80);
    forward.PokeForward();
    back.PokeBack();
    rig.Frames(80);
    EXPECT_TRUE(forward.isToppling());
    EXPECT_TRUE(back.isToppling());
    // Forward tips the top towards +z, back towards -z, by the same amount.
    const float f = forward.top().position().z - forward.transform().position().z;
    const float r = back.top().position().z - back.transform().position().z;
    // Rules out two pieces that barely moved, for which the mirror check below would hold as well.
    EXPECT_GT(f, 0.5f);
    EXPECT_NEAR(r, -f, 0.02f);
}

TEST(DominoTest, FirstToppleOfEachSpawnIsReportedOnceAndLineStateStartsOver) {
    DominoRig rig;
    engine::GameObject& line = engine::GameObject::Create("Line");
    line.setTag(Tag::Line.ToString());
    line.transform().setPosition({0, 0.5f, 0});
    auto& zone = line.AddComponent<engine::physics::BoxCollider>();
    zone.setSize({2, 1, 2});
    // As a trigger the zone detects the piece without blocking its fall. It covers x and z from -1
    // to 1 and y from 0 to 1, so the piece at the origin is inside and the later one at x = 5 is
    // outside.
    zone.setIsTrigger(true);

    Domino::Factory& factory = rig.container.Resolve<Domino::Factory>();
    Domino& piece = factory.Create({0, 0, 0}, glm::quat(1, 0, 0, 0));
    int topples = 0;
    // Subscribed once and never renewed, so the count of 2 at the end also shows that the
    // subscription outlives the disposal.
    auto counting = piece.FirstToppleAsObservable().Subscribe([&](const engine::rx::Unit&) { ++topples; });
    rig.Frames(60);
    EXPECT_TRUE(piece.isOnLine());
    piece.PokeForward();
    rig.Frames(120);
    EXPECT_TRUE(piece.isToppling());
    EXPECT_EQ(topples, 1);

    piece.Dispose();
    EXPECT_FALSE(piece.isOnLine());
    EXPECT_FALSE(piece.isToppling());
    // Clearing the toppling state on disposal must not be reported as another topple.
    EXPECT_EQ(topples, 1);
    EXPECT_FALSE(piece.rigidbody().settleable());
    // Spawned away from the line, so an on-line state left from the first use would show.
    Domino& again = factory.Create({5, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_EQ(&again, &piece);
    rig.Frames(60);
    EXPECT_FALSE(again.isOnLine());
    EXPECT_FALSE(again.isToppling());
    // Standing up again reports nothing; the next topple has to come from the poke below.
    EXPECT_EQ(topples, 1);
    again.PokeForward();
    rig.Frames(120);
    EXPECT_EQ(topples, 2);
}

TEST(DominoTest, TouchingAnotherPieceIsReportedUntilThePieceIsDeactivated) {
    DominoRig rig;
    Domino::Factory& factory = rig.container.Resolve<Domino::Factory>();
    Domino& a = factory.Create({0, 0, 0}, glm::quat(1, 0, 0, 0));
    // Placed 0.3 away on +z, the side PokeForward tips towards: clear of the first piece while
    // both stand, but within reach of its fall.
    Domino& b = factory.Create({0, 0, 0.3f}, glm::quat(1, 0, 0, 0));
    std::vector<Domino*> touched;
    bool completed = false;
    auto sub = a.TouchedOtherDominoAsObservable().Subscribe([&](Domino* const& d) { touched.push_back(d); },
                                                            [&] { completed = true; });
    rig.Frames(60);
    EXPECT_TRUE(touched.empty());
    a.PokeForward();
    rig.Frames(30);
    ASSERT_FALSE(touched.empty());
    // Only the first entry is checked, so the test does not depend on how often a contact is
    // reported.
    EXPECT_EQ(touched.front(), &b);
    // Disposal deactivates the piece, and that ends the stream for its subscribers.
    a.Dispose();
    EXPECT_TRUE(completed);
}

TEST(DominoTest, PushDownMakesTheBodyContinuousAndPushesAlongTheDirection) {
    DominoRig rig;
    Domino& piece = rig.container.Resolve<Domino::Factory>().Create({0, 0, 0}, glm::quat(1, 0, 0, 0));
    rig.Frames(60);
    // The direction is not of unit length and points mostly towards +z, so the top must end up on
    // that side.
    piece.PushDown({0, -1, 2});
    EXPECT_EQ(piece.rigidbody().interpolation(), engine::physics::Rigidbody::Interpolation::Interpolate);
    EXPECT_EQ(piece.rigidbody().collisionDetectionMode(),
              engine::physics::Rigidbody::CollisionDetectionMode::Continuous);
    EXPECT_FALSE(piece.rigidbody().isKinematic());
    rig.Frames(60);
    EXPECT_GT(piece.top().position().z, 0.3f);
}

TEST(DominoTest, ASettledPieceStillReportsAsleep) {
    DominoRig rig;
    Domino& piece = rig.container.Resolve<Domino::Factory>().Create({0, 0, 0}, glm::quat(1, 0, 0, 0));
    rig.Frames(60);
    EXPECT_FALSE(piece.rigidbody().isSettled());  // standing pieces stay dynamic, so a chain can run through them
    piece.PokeForward();
    rig.Frames(200);
    EXPECT_TRUE(piece.rigidbody().isSettled());
    // A settled body must still count as sleeping, or code waiting for pieces to come to rest
    // would miss it.
    EXPECT_TRUE(piece.isSleeping());
}

}  // namespace
}  // namespace clackway
