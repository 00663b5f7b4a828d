/*
 * Tests putting dominoes from pools onto a simulated ground, from a single piece up to whole
 * trails. Each Put yields a piece and a scaffold at the same pose, and the scaffold holds until
 * its piece has both rested and toppled. The later tests lay trails with the rig, poke the first
 * piece or add neighbours, and then read the toppling, sleeping and settled states. Time moves
 * only through the rig's frames of 0.02 s, so frame counts stand for simulated seconds.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/DominoPutter.h"
#include "game/player/DominoSkin.h"
#include "game/player/DominoSkinContainer.h"
#include "game/player/DominoSkinModels.h"
#include "game/progression/SkinMasterVO.h"
#include "tests/game/player/DominoRig.h"

namespace clackway {
namespace {

using testing::DominoRig;
using testing::Trail;

// Finds a scaffold by world position among the direct children of the scaffold parent, and returns
// null when none stands there.
DominoScaffold* ScaffoldAt(DominoRig& rig, glm::vec3 position) {
    for (int i = 0; i < rig.scaffoldParent->childCount(); ++i) {
        engine::Transform& t = rig.scaffoldParent->GetChild(i);
        // Pooled copies that are not in use are inactive, and one waiting at the same point must
        // not be taken for the one just put.
        if (t.gameObject().activeSelf() && glm::length(t.position() - position) < 1e-4f)
            return t.gameObject().GetComponent<DominoScaffold>();
    }
    return nullptr;
}

TEST(DominoPutterTest, PutsAPieceAndAScaffoldAtThePoseWithTheMaterial) {
    DominoRig rig;
    DominoPutter& putter = rig.MakePutter();
    const glm::quat rotation = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
    Domino& piece = putter.Put({1.0f, 0.0f, 2.0f}, rotation, rig.material);
    EXPECT_TRUE(piece.gameObject().activeInHierarchy());
    EXPECT_EQ(piece.transform().parent(), rig.dominoParent);
    EXPECT_EQ(piece.transform().localPosition(), glm::vec3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(piece.skinContainer().material(), rig.material);
    DominoScaffold* scaffold = ScaffoldAt(rig, {1.0f, 0.0f, 2.0f});
    ASSERT_NE(scaffold, nullptr);
    EXPECT_TRUE(scaffold->enabled());
    // The body was made where the piece stands, not where the pooled copy waited.
    rig.Frames(1);
    EXPECT_NEAR(piece.rigidbody().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(piece.rigidbody().position().z, 2.0f, 1e-3f);
}

TEST(DominoPutterTest, ScaffoldLetsGoOnlyWhenTheRestedPieceTopples) {
    DominoRig rig;
    DominoPutter& putter = rig.MakePutter();
    Domino& piece = putter.Put(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), rig.material);
    DominoScaffold* scaffold = ScaffoldAt(rig, glm::vec3(0.0f));
    ASSERT_NE(scaffold, nullptr);
    // 120 frames, 2.4 s, let the piece fall asleep first. The scaffold must survive that, since
    // resting alone does not release it.
    rig.Frames(120);
    ASSERT_TRUE(piece.isSleeping());
    EXPECT_TRUE(scaffold->enabled());
    EXPECT_TRUE(scaffold->collider()->enabled());
    piece.PokeForward();
    rig.Frames(40);
    EXPECT_TRUE(piece.isToppling());
    EXPECT_FALSE(scaffold->enabled());
    EXPECT_FALSE(scaffold->collider()->enabled());
}

TEST(DominoPutterTest, APieceAlreadyTopplingWhenItFirstSleepsReleasesItsScaffoldThen) {
    DominoRig rig;
    DominoPutter& putter = rig.MakePutter();
    Domino& piece = putter.Put(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), rig.material);
    DominoScaffold* scaffold = ScaffoldAt(rig, glm::vec3(0.0f));
    // One frame is too short to come to rest, so the poke below reaches a piece that has not slept
    // yet.
    rig.Frames(1);
    piece.PokeForward();
    rig.Frames(10);
    ASSERT_TRUE(piece.isToppling());
    ASSERT_FALSE(piece.isSleeping());
    // Toppling alone does not release the scaffold before the first sleep.
    EXPECT_TRUE(scaffold->enabled());
    // Stops at the first sleeping frame, because the release is expected by then; the cap is 200
    // frames, or 4 s.
    for (int i = 0; i < 200 && !piece.isSleeping(); ++i) rig.Frames(1);
    ASSERT_TRUE(piece.isSleeping());
    EXPECT_FALSE(scaffold->enabled());
}

TEST(DominoPutterTest, APieceReturnedBeforeItRestsKeepsItsScaffold) {
    DominoRig rig;
    DominoPutter& putter = rig.MakePutter();
    Domino& piece = putter.Put(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), rig.material);
    DominoScaffold* scaffold = ScaffoldAt(rig, glm::vec3(0.0f));
    rig.Frames(2);
    piece.Dispose();
    // No frame runs in between, so Dispose must return the piece to the pool at once.
    EXPECT_EQ(rig.pool->numActive(), 0);
    // Longer than a piece needs to fall asleep in the tests above, so a watch left over from the
    // returned piece would have had time to act.
    rig.Frames(150);
    EXPECT_TRUE(scaffold->enabled());
    EXPECT_TRUE(scaffold->gameObject().activeSelf());
}

TEST(DominoPutterTest, DestroyingThePutterReturnsEverythingItPut) {
    DominoRig rig;
    DominoPutter& putter = rig.MakePutter();
    for (const auto& p : Trail(5, 0.3f)) putter.Put(p.base, p.rotation(), rig.material);
    EXPECT_EQ(rig.pool->numActive(), 5);
    EXPECT_EQ(rig.scaffoldPool->numActive(), 5);
    engine::Destroy(putter.gameObject());
    rig.Frames(1);
    EXPECT_EQ(rig.pool->numActive(), 0);
    EXPECT_EQ(rig.scaffoldPool->numActive(), 0);
    // The rig's pool starts with 8 pieces and only 5 were taken, so an unchanged total shows that
    // they were returned, not destroyed or replaced.
    EXPECT_EQ(rig.pool->numTotal(), 8);
}

TEST(DominoPutterTest, PiecesShowTheModelThePlayerSteppedTo) {
    DominoRig rig;
    auto& models =
        rig.container.Bind<DominoSkinModels>().FromInstance(std::make_unique<DominoSkinModels>(rig.resources));
    (void)models;
    DominoSkinModels& registry = rig.container.Resolve<DominoSkinModels>();
    for (const char* name : {"M1", "M2", "M3"})
        registry.Register(std::string("Skins/") + name,
                          DominoSkinModels::MakeModel(name, glm::vec3(0.6f, 1.0f, 0.15f), engine::Color::White()));
    SkinMasterVO master("Tri", "Skins/M1", {"Skins/M1", "Skins/M2", "Skins/M3"});
    // Has to be bound before MakePutter, which injects the putter from this container. AsSingle
    // makes the factory resolved below the putter's own, so stepping it here changes what Put
    // shows.
    rig.container.Bind<DominoSkin::Factory>()
        .FromMethod([&master](engine::di::Container& c) { return std::make_unique<DominoSkin::Factory>(c, master); })
        .AsSingle();
    DominoPutter& putter = rig.MakePutter();
    auto& factory = rig.container.Resolve<DominoSkin::Factory>();
    factory.MoveNext();  // the player's own model at the start
    std::vector<std::string> shown;
    for (const auto& p : Trail(4, 0.3f)) {
        factory.MoveNext();  // the player steps before each placement
        Domino& d = putter.Put(p.base, p.rotation(), rig.material);
        ASSERT_NE(d.skinContainer().skin(), nullptr);
        shown.push_back(d.skinContainer().skin()->gameObject().name());
        EXPECT_FALSE(d.skinContainer().defaultSkin()->gameObject().activeSelf());
        EXPECT_EQ(d.skinContainer().skin()->meshRenderer()->sharedMaterial(), rig.material);
    }
    // The step before the loop selects M1. Each turn then steps once more before putting, which
    // gives M2 and M3, wraps to M1 and ends on M2.
    EXPECT_EQ(shown, (std::vector<std::string>{"M2", "M3", "M1", "M2"}));
}

// The tuning: a trail laid at the set spacing along straight runs and curves topples completely when poked, in
// time for the run loop's estimate of 1.5 s + 0.04 s per piece. The player puts a piece on the first frame past the
// spacing, so real gaps are up to a frame's travel at top speed longer.
TEST(DominoPutterTest, APokedTrailTopplesCompletelyInTime) {
    struct Case {
        int count;
        int run;
        float radius;
        bool jittered;
    };
    // A run of 1000 is longer than the 120 pieces of its trail, so that case never reaches a curve
    // and tests a purely straight line with uneven gaps.
    for (const Case& c : {Case{60, 20, 4.0f, false}, Case{240, 20, 4.0f, false}, Case{200, 10, 2.5f, true},
                          Case{120, 1000, 4.0f, true}}) {
        SCOPED_TRACE(::testing::Message() << c.count << " pieces, runs of " << c.run << ", radius " << c.radius
                                          << (c.jittered ? ", jittered" : ""));
        // The pool starts with as many pieces as the trail needs.
        DominoRig rig(c.count);
        const float spacing = rig.app.playerSettings().distanceBetweenDominoes();
        // 0.02 s must match the frame length the rig steps with, since the jitter is the distance
        // moved in one such frame.
        const float jitter = c.jittered ? rig.app.playerSettings().maxMoveSpeed() * 0.02f : 0.0f;
        DominoPutter& putter = rig.MakePutter();
        std::vector<Domino*> trail = rig.Lay(putter, Trail(c.count, spacing, c.run, c.radius, glm::vec3(0.0f), jitter));
        rig.Frames(100);
        trail.front()->PokeForward();
        // For 60 pieces the limit is 1.5 + 2.4 = 3.9 s, about 195 frames.
        const int limit = static_cast<int>((1.5f + 0.04f * static_cast<float>(c.count)) / 0.02f);
        int frames = 0;
        // Counts the pieces toppling at the moment of the call, so it is evaluated anew after
        // every frame.
        auto fallen = [&] {
            int n = 0;
            for (Domino* d : trail) n += d->isToppling() ? 1 : 0;
            return n;
        };
        while (fallen() < c.count && frames < limit) {
            rig.Frames(1);
            ++frames;
        }
        EXPECT_EQ(fallen(), c.count) << "after " << frames * 0.02f << " s";
        // Strict: a chain whose last piece goes over on the very last allowed frame leaves frames
        // equal to limit and fails.
        EXPECT_LT(frames, limit);
        // The chain comes to rest: every piece reports asleep, and those that settled cost nothing any more.
        rig.Frames(150);
        int asleep = 0;
        int settled = 0;
        for (Domino* d : trail) {
            asleep += d->isSleeping() ? 1 : 0;
            settled += d->rigidbody().isSettled() ? 1 : 0;
        }
        EXPECT_EQ(asleep, c.count);
        // Multiplying before dividing keeps the integer arithmetic from turning 9 / 10 into 0. For
        // 60 pieces the bound is 54, so at least 55 must have settled.
        EXPECT_GT(settled, c.count * 9 / 10);
    }
}

TEST(DominoPutterTest, AStandingTrailStaysStillAndAsleepWhileMorePiecesArePutBesideIt) {
    // The pool starts far smaller than the 300 pieces put here, so it also has to grow while the
    // first trail is standing.
    DominoRig rig(64);
    const float spacing = rig.app.playerSettings().distanceBetweenDominoes();
    DominoPutter& putter = rig.MakePutter();
    std::vector<Domino*> first = rig.Lay(putter, Trail(150, spacing));
    rig.Frames(100);
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
    for (Domino* d : first) {
        // Fatal, because the stored poses are only a fair reference when the pieces are already at
        // rest.
        ASSERT_TRUE(d->isSleeping());
        positions.push_back(d->rigidbody().position());
        rotations.push_back(d->rigidbody().rotation());
    }
    // A second trail right beside the first, a quarter of a piece's width from it, along the same curves.
    std::vector<testing::TrailPiece> beside = Trail(150, spacing);
    // A piece faces (sin, 0, cos) of its heading, so (cos, 0, -sin) points sideways. At heading 0
    // the trail runs along z and the copy lies 0.75 further along x.
    for (auto& p : beside) p.base += glm::vec3(std::cos(p.heading), 0.0f, -std::sin(p.heading)) * 0.75f;
    rig.Lay(putter, beside);
    int woken = 0;
    float drift = 0.0f;
    float turn = 0.0f;
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Looks at the end state only; a piece that woke, moved and slept again is caught by the
        // drift and turn below.
        woken += first[i]->isSleeping() ? 0 : 1;
        drift = std::max(drift, glm::length(first[i]->rigidbody().position() - positions[i]));
        // The dot product of two equal unit quaternions is 1, and q and -q are the same rotation,
        // hence the absolute value. Taking the largest value means a single disturbed piece is
        // enough to fail.
        turn = std::max(turn, 1.0f - std::abs(glm::dot(first[i]->rigidbody().rotation(), rotations[i])));
        EXPECT_FALSE(first[i]->isToppling());
    }
    EXPECT_EQ(woken, 0);
    EXPECT_LT(drift, 1e-4f);
    EXPECT_LT(turn, 1e-6f);
}

}  // namespace
}  // namespace clackway
