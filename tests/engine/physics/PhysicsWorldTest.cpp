/*
 * Exercises PhysicsWorld directly through body handles, without game objects or components. Most
 * tests build a world from the domino benchmark's settings, add boxes, step it, and then read
 * poses, sleep state or queries. Contact events are read after each single step, because the list
 * holds the reports of that step. The later tests lay whole domino chains and check both that a
 * poked chain falls to its end and that an untouched one stays put.
 */
#include <gtest/gtest.h>

#include <array>

#include "bench/DominoChainLayout.h"
#include "engine/core/Errors.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine::physics;

namespace {

// The benchmark stores gravity as a positive strength, so it is negated here to point down.
// Sharing its values keeps these tests on the same substeps, iterations and sleep time as the
// benchmark.
PhysicsWorld::Settings Recipe() {
    const bench::DominoRecipe r;
    PhysicsWorld::Settings s;
    s.gravity = {0.0f, -r.gravity, 0.0f};
    s.substeps = r.substeps;
    s.fixedStep = r.fixedStep;
    s.solverIterations = r.solverIterations;
    s.deactivationTime = r.deactivationTime;
    return s;
}

// Takes half extents, so {0.5, 0.5, 0.5} is a unit cube that rests with its centre at 0.5. The
// span views a local shape that ends with this call.
BodyHandle Box(PhysicsWorld& w, BodyType type, glm::vec3 position, glm::vec3 half, int layer = 0, bool trigger = false,
               float friction = 0.6f) {
    const ShapeSettings shape{ShapeType::Box, half};
    BodySettings s;
    s.type = type;
    s.position = position;
    s.shapes = std::span<const ShapeSettings>(&shape, 1);
    s.layer = layer;
    s.isTrigger = trigger;
    s.friction = friction;
    return w.CreateBody(s);
}

// A half height of 1 centred at y -1 puts the surface at y 0 and the underside at -2; the expected
// heights below rely on this.
BodyHandle Ground(PhysicsWorld& w, float friction = 1.6f) {
    return Box(w, BodyType::Static, {0, -1, 0}, {200, 1, 200}, 0, false, friction);
}

}  // namespace

TEST(PhysicsWorld, BoxFallsComesToRestAndSleeps) {
    PhysicsWorld w(Recipe());
    Ground(w);
    const BodyHandle box = Box(w, BodyType::Dynamic, {0, 3, 0}, {0.5f, 0.5f, 0.5f});
    for (int i = 0; i < 200; ++i) w.Step();
    EXPECT_NEAR(w.GetPose(box).position.y, 0.5f, 0.03f);
    EXPECT_TRUE(w.IsSleeping(box));
    // The static ground does not count as active, so one sleeping box brings the count to zero.
    EXPECT_EQ(w.activeBodyCount(), 0u);
}

TEST(PhysicsWorld, SleepingBodyWakesOnForceAndStaleHandlesAreInvalid) {
    PhysicsWorld w(Recipe());
    Ground(w);
    const BodyHandle box = Box(w, BodyType::Dynamic, {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    for (int i = 0; i < 100; ++i) w.Step();
    ASSERT_TRUE(w.IsSleeping(box));
    w.AddForce(box, {0, 400, 0}, ForceMode::Force);
    // Adding the force wakes the box at once, before any step has run.
    EXPECT_FALSE(w.IsSleeping(box));
    w.Step();
    EXPECT_GT(w.GetLinearVelocity(box).y, 0.0f);
    w.DestroyBody(box);
    EXPECT_FALSE(w.IsValid(box));
    const BodyHandle reused = Box(w, BodyType::Dynamic, {0, 3, 0}, {0.5f, 0.5f, 0.5f});
    // The new body takes over the freed slot, so the index alone cannot tell them apart; the old
    // handle must stay invalid even though its index is in use again.
    EXPECT_EQ(reused.index, box.index);
    EXPECT_FALSE(w.IsValid(box));
    EXPECT_THROW(w.GetPose(box), engine::ArgumentError);
}

TEST(PhysicsWorld, ContinuousForceActsOverTheWholeStep) {
    PhysicsWorld::Settings s = Recipe();
    // Without gravity or ground, the applied force is the only thing that can change the velocity.
    s.gravity = glm::vec3(0.0f);
    PhysicsWorld w(s);
    const BodyHandle box = Box(w, BodyType::Dynamic, {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    w.AddForce(box, {10, 0, 0}, ForceMode::Force);
    w.Step();
    // 10 N on 1 kg for 0.02 s, spread over all substeps.
    EXPECT_NEAR(w.GetLinearVelocity(box).x, 0.2f, 1e-4f);
    // No force is added before this step, and the speed stays at 0.2: a Force lasts for one step
    // and must be added again to keep pushing.
    w.Step();
    EXPECT_NEAR(w.GetLinearVelocity(box).x, 0.2f, 1e-4f);
    // VelocityChange shows in the velocity straight away, without a step: 0.2 + 1 = 1.2.
    w.AddForce(box, {1, 0, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(w.GetLinearVelocity(box).x, 1.2f, 1e-4f);
}

TEST(PhysicsWorld, TriggerReportsEnterStayEveryStepAndExit) {
    PhysicsWorld::Settings s = Recipe();
    s.gravity = glm::vec3(0.0f);
    PhysicsWorld w(s);
    const BodyHandle trigger = Box(w, BodyType::Static, {0, 0, 0}, {1, 1, 1}, 0, true);
    const BodyHandle mover = Box(w, BodyType::Kinematic, {-5, 0, 0}, {0.25f, 0.25f, 0.25f});
    std::array<int, 3> counts{};
    int enterStep = -1;
    for (int step = 0; step < 60; ++step) {
        // Trigger and mover touch while the mover's centre is within 1 + 0.25 of the origin. Step
        // 18 puts it at -1.4, still clear, and step 19 at -1.2, so the enter is due around step
        // 19.
        w.SetPose(mover, {{-5.0f + step * 0.2f, 0.0f, 0.0f}, {1, 0, 0, 0}});
        w.Step();
        for (const auto& e : w.events()) {
            // Trigger events name the trigger as a and the visitor as b, so a listener can tell
            // the roles apart.
            ASSERT_EQ(e.a, trigger);
            ASSERT_EQ(e.b, mover);
            if (e.type == ContactEventType::TriggerEnter) ++counts[0], enterStep = step;
            if (e.type == ContactEventType::TriggerStay) ++counts[1];
            if (e.type == ContactEventType::TriggerExit) ++counts[2];
        }
    }
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[2], 1);
    // Overlap spans 2.5 m of travel at 0.2 m a step: about 12 steps, the first of which is the enter.
    EXPECT_GE(counts[1], 10);
    EXPECT_LE(counts[1], 13);
    EXPECT_GT(enterStep, 15);
}

TEST(PhysicsWorld, CollisionEnterReportsBothBodiesOnce) {
    PhysicsWorld w(Recipe());
    const BodyHandle ground = Ground(w);
    const BodyHandle box = Box(w, BodyType::Dynamic, {0, 2, 0}, {0.5f, 0.5f, 0.5f});
    int enters = 0;
    for (int i = 0; i < 100; ++i) {
        w.Step();
        for (const auto& e : w.events()) {
            // The box stays on the ground for many steps after landing, so a total of one shows
            // that a lasting contact is not reported as a new enter.
            if (e.type != ContactEventType::CollisionEnter) continue;
            ++enters;
            // Unlike the trigger test, this accepts the two bodies in either order.
            EXPECT_TRUE((e.a == ground && e.b == box) || (e.a == box && e.b == ground));
        }
    }
    EXPECT_EQ(enters, 1);
}

TEST(PhysicsWorld, RaycastHonoursLayerMaskTriggerSwitchAndIgnore) {
    PhysicsWorld w(Recipe());
    // The three plates stand one behind another along z, with front faces at 1.9, 4.9 and 7.9.
    // Each query below removes some of them and expects the nearest one left.
    const BodyHandle trigger = Box(w, BodyType::Static, {0, 0, 2}, {1, 1, 0.1f}, 0, true);
    const BodyHandle near = Box(w, BodyType::Static, {0, 0, 5}, {1, 1, 0.1f}, 3);
    const BodyHandle far = Box(w, BodyType::Static, {0, 0, 8}, {1, 1, 0.1f}, 0);
    w.Prewarm();
    QueryHit hit;
    const glm::vec3 o(0), fwd(0, 0, 1);
    ASSERT_TRUE(w.Raycast(o, fwd, 20, ~0u, QueryTriggerInteraction::Collide, hit));
    EXPECT_EQ(hit.body, trigger);
    EXPECT_NEAR(hit.distance, 1.9f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    ASSERT_TRUE(w.Raycast(o, fwd, 20, ~0u, QueryTriggerInteraction::Ignore, hit));
    EXPECT_EQ(hit.body, near);
    // Clearing bit 3 of the mask hides the near plate, which is on layer 3, while layer 0 stays
    // visible.
    ASSERT_TRUE(w.Raycast(o, fwd, 20, ~(1u << 3), QueryTriggerInteraction::Ignore, hit));
    EXPECT_EQ(hit.body, far);
    // The ray ends at 4.0, short of the near plate's face at 4.9, and the trigger in between is
    // ignored.
    EXPECT_FALSE(w.Raycast(o, fwd, 4.0f, ~0u, QueryTriggerInteraction::Ignore, hit));
    ASSERT_TRUE(w.Raycast(o, fwd, 20, ~0u, QueryTriggerInteraction::Ignore, hit, near));
    EXPECT_EQ(hit.body, far);
    std::vector<QueryHit> all;
    EXPECT_EQ(w.RaycastAll(o, fwd, 20, ~0u, QueryTriggerInteraction::Collide, all), 3u);
    ASSERT_EQ(all.size(), 3u);
    // Hits come sorted by distance, so the trigger is first and the far plate last.
    EXPECT_EQ(all[0].body, trigger);
    EXPECT_EQ(all[2].body, far);
    // A disabled body drops out of queries without being destroyed, even with a full mask.
    w.SetEnabled(near, false);
    ASSERT_TRUE(w.Raycast(o, fwd, 20, ~0u, QueryTriggerInteraction::Ignore, hit));
    EXPECT_EQ(hit.body, far);
}

TEST(PhysicsWorld, BoxCastFindsWhatARayMisses) {
    PhysicsWorld w(Recipe());
    // The post covers x 0.7 to 0.9. A ray at x 0 passes it, but the cast box reaches x 0.75 and
    // clips its edge.
    const BodyHandle post = Box(w, BodyType::Static, {0.8f, 0, 5}, {0.1f, 1, 0.1f});
    w.Prewarm();
    QueryHit hit;
    EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 1}, 10, ~0u, QueryTriggerInteraction::Ignore, hit));
    ASSERT_TRUE(w.BoxCast({0, 0, 0}, {0.75f, 0.5f, 0.1f}, {1, 0, 0, 0}, {0, 0, 1}, 10, ~0u,
                          QueryTriggerInteraction::Ignore, hit));
    EXPECT_EQ(hit.body, post);
    // The distance is how far the box travels, not how far its centre is from the post: 5 - 0.1
    // for the post - 0.1 for the box = 4.8.
    EXPECT_NEAR(hit.distance, 4.8f, 0.02f);
    EXPECT_FALSE(w.BoxCast({0, 0, 0}, {0.75f, 0.5f, 0.1f}, {1, 0, 0, 0}, {0, 0, 1}, 10, ~1u,
                           QueryTriggerInteraction::Ignore, hit));
}

// A cast reports the first thing its box runs into, never what the box already stands inside where it starts.
TEST(PhysicsWorld, BoxCastSkipsBodiesItStartsInside) {
    PhysicsWorld w(Recipe());
    const BodyHandle ground = Ground(w);
    const BodyHandle post = Box(w, BodyType::Static, {0, 0.5f, 0}, {0.075f, 0.5f, 0.3f});
    const BodyHandle plate = Box(w, BodyType::Static, {3, 0.1f, 0}, {0.5f, 0.1f, 0.5f});
    const BodyHandle trigger = Box(w, BodyType::Static, {-3, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 0, true);
    w.Prewarm();
    const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    struct Case {
        glm::vec3 start;
        glm::quat orientation;
        BodyHandle expected;
        float distance;
    };
    const Case cases[] = {
        {{0, 0.5f, 0}, {1, 0, 0, 0}, ground, 0.5f},   // wholly inside the post
        {{0.2f, 0.5f, 0}, turned, ground, 0.5f},      // a corner cutting into the post
        {{0, 1.2f, 0}, {1, 0, 0, 0}, post, 0.2f},     // above it
        {{3, 0.21f, 0}, {1, 0, 0, 0}, plate, 0.01f},  // just above the plate
        {{3, 0.1f, 0}, {1, 0, 0, 0}, ground, 0.1f},   // inside the plate
        {{-3, 0.5f, 0}, {1, 0, 0, 0}, ground, 0.5f},  // inside a trigger that the cast may see
    };
    // The cast box is almost flat, 0.0001 in half height, so the expected distances are just start
    // height minus surface height: 1.2 above a post with its top at 1.0 gives 0.2. The 0.005
    // tolerance covers the thickness.
    const glm::vec3 half(0.3f, 0.0001f, 0.075f);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        QueryHit hit;
        ASSERT_TRUE(
            w.BoxCast(c.start, half, c.orientation, {0, -1, 0}, 1e6f, ~0u, QueryTriggerInteraction::Collide, hit))
            << i;
        EXPECT_EQ(hit.body, c.expected) << i;
        EXPECT_NEAR(hit.distance, c.distance, 0.005f) << i;
    }
    (void)trigger;
}

TEST(PhysicsWorld, LayerMatrixStopsCollisionsBothWays) {
    PhysicsWorld w(Recipe());
    Ground(w);
    w.IgnoreLayerCollision(0, 7);
    // The pair was set as (0, 7) and is read as (7, 0), so the matrix is symmetric. Layer numbers
    // end at 31, and 32 throws.
    EXPECT_TRUE(w.GetIgnoreLayerCollision(7, 0));
    EXPECT_FALSE(w.GetIgnoreLayerCollision(7, 7));
    EXPECT_THROW(w.IgnoreLayerCollision(0, 32), engine::ArgumentOutOfRangeError);
    const BodyHandle ghost = Box(w, BodyType::Dynamic, {0, 2, 0}, {0.5f, 0.5f, 0.5f}, 7);
    const BodyHandle solid = Box(w, BodyType::Dynamic, {3, 2, 0}, {0.5f, 0.5f, 0.5f}, 0);
    for (int i = 0; i < 50; ++i) w.Step();
    // Below -2 the ghost's centre has passed the underside of the ground box, so it fell right
    // through and is not merely sunk in.
    EXPECT_LT(w.GetPose(ghost).position.y, -2.0f);
    EXPECT_NEAR(w.GetPose(solid).position.y, 0.5f, 0.05f);
    // Re-allowing at run time restores collisions with bodies already overlapping in the broadphase.
    w.SetPose(ghost, {{0, 2, 0}, {1, 0, 0, 0}});
    // Clears the speed gained in the first fall so that the second drop starts from rest.
    w.SetLinearVelocity(ghost, glm::vec3(0.0f));
    w.IgnoreLayerCollision(0, 7, false);
    for (int i = 0; i < 50; ++i) w.Step();
    EXPECT_NEAR(w.GetPose(ghost).position.y, 0.5f, 0.05f);
}

// Settling re-files a body with the static ones; its contacts must neither churn nor stop it acting as ground, and
// waking it must put it back among the bodies the step moves.
TEST(PhysicsWorld, SettledBodyHoldsItsContactsCarriesOthersAndMovesAgainWhenWoken) {
    PhysicsWorld w(Recipe());
    Ground(w);
    const glm::vec3 half(0.5f);
    const BodyHandle box = Box(w, BodyType::Dynamic, {0, 0.5f, 0}, half);
    w.SetSettleable(box, true);
    int enters = 0;
    int exits = 0;
    // Counts only events that involve the box, and adds to the same totals on every call, so the
    // later checks cover the whole run so far.
    const auto step = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            w.Step();
            for (const ContactEvent& e : w.events()) {
                if (e.a != box && e.b != box) continue;
                enters += e.type == ContactEventType::CollisionEnter ? 1 : 0;
                exits += e.type == ContactEventType::CollisionExit ? 1 : 0;
            }
        }
    };
    step(60);
    ASSERT_TRUE(w.IsSettled(box));
    EXPECT_TRUE(w.IsSleeping(box));
    EXPECT_TRUE(w.movedBodies().empty());
    // The top box falls one unit and rests at 1.5, on a box that is already settled; the settled
    // body must still hold it up.
    const BodyHandle top = Box(w, BodyType::Dynamic, {0, 2.5f, 0}, half);
    step(100);
    EXPECT_NEAR(w.GetPose(top).position.y, 1.5f, 0.05f);
    EXPECT_EQ(enters, 2);  // the ground once, the box on top once
    EXPECT_EQ(exits, 0);

    w.DestroyBody(top);
    // Setting a velocity unsettles the box immediately, before the next step runs.
    w.SetLinearVelocity(box, {8, 0, 0});
    EXPECT_FALSE(w.IsSettled(box));
    step(15);
    EXPECT_GT(w.GetPose(box).position.x, 0.1f);
    EXPECT_EQ(enters, 2);  // the ground contact it kept while settled is no new one
}

namespace {

// Lays a chain with the recipe through the world API, as the engine's dominoes do (standing, settle-able).
struct Chain {
    // The layout reads recipe.spacing while it is being built, so recipe must stay declared before
    // layout: members are initialised in declaration order.
    explicit Chain(PhysicsWorld& world, int count, int straightRun)
        : w(world), layout(bench::LayDominoChain(count, recipe.spacing, straightRun)) {
        Ground(w, recipe.groundFriction);
        for (std::size_t i = 0; i < layout.size(); ++i) Add(i);
    }
    // Appends the body for layout[i], so calls must go in index order to keep pieces[i] matched
    // with layout[i]. The layout gives the point on the ground, and the body's centre is half a
    // height above it.
    void Add(std::size_t i) {
        const ShapeSettings shape{ShapeType::Box, {recipe.width / 2, recipe.height / 2, recipe.thickness / 2}};
        BodySettings s;
        s.position = layout[i].base + glm::vec3(0, recipe.height / 2, 0);
        s.rotation = layout[i].rotation();
        s.shapes = std::span<const ShapeSettings>(&shape, 1);
        s.friction = recipe.pieceFriction;
        s.standing = true;
        s.settleable = true;
        pieces.push_back(w.CreateBody(s));
    }
    // Hands ChainFront each piece's up axis turned into world space. The result runs from 0 for an
    // untouched chain to the number of pieces once all have toppled.
    int Front() const {
        return bench::ChainFront(static_cast<int>(pieces.size()), [&](int i) {
            return w.GetPose(pieces[std::size_t(i)]).rotation * glm::vec3(0, 1, 0);
        });
    }
    // Pushes the first piece forward at its top. The force is added before every step because it
    // lasts for only one, and the point is taken once, so it does not follow the piece as it tips.
    // The world advances by pokeSteps here.
    void Poke() {
        const glm::vec3 top = w.GetPose(pieces[0]).position + glm::vec3(0, recipe.height / 2, 0);
        for (int i = 0; i < recipe.pokeSteps; ++i) {
            w.AddForceAtPosition(pieces[0], layout[0].forward() * (recipe.pokeFraction * recipe.gravity), top,
                                 ForceMode::Force);
            w.Step();
        }
    }
    bench::DominoRecipe recipe;
    PhysicsWorld& w;
    std::vector<bench::DominoPlacement> layout;
    std::vector<BodyHandle> pieces;
};

}  // namespace

class ChainTopples : public ::testing::TestWithParam<int> {};

TEST_P(ChainTopples, CompletelyWithinTheEstimatedTime) {
    PhysicsWorld w(Recipe());
    const int n = 100;
    // The parameter is the length of the straight runs: 1000 is longer than the chain of 100, so
    // that chain never reaches a curve.
    Chain chain(w, n, GetParam());
    for (int i = 0; i < 60; ++i) w.Step();
    chain.Poke();
    // The time allowed is a fixed 1.5 s plus 0.04 s per piece: 5.5 s for 100 pieces, or about 275
    // steps of 0.02 s. The steps spent in Poke count towards it.
    const int budget = static_cast<int>((1.5f + 0.04f * n) / 0.02f);
    int frames = chain.recipe.pokeSteps;
    while (chain.Front() < n && frames < budget) {
        w.Step();
        ++frames;
    }
    EXPECT_EQ(chain.Front(), n) << "frames " << frames;
    // Every piece lies flat-ish eventually and reports asleep, settled ones included.
    for (int i = 0; i < 150; ++i) w.Step();
    for (BodyHandle p : chain.pieces) EXPECT_TRUE(w.IsSleeping(p));
}

// A long straight run, and short runs between 90-degree arcs.
INSTANTIATE_TEST_SUITE_P(StraightAndCurved, ChainTopples, ::testing::Values(1000, 6));

TEST(PhysicsWorld, UnpokedChainStaysStillAndAsleepWhilePiecesAreAdded) {
    PhysicsWorld w(Recipe());
    Chain chain(w, 40, 1000);
    std::vector<Pose> start;
    for (int i = 0; i < 80; ++i) w.Step();
    // Poses are recorded after 80 steps, so any small movement while the pieces come to rest is
    // not taken for drift.
    for (BodyHandle p : chain.pieces) start.push_back(w.GetPose(p));
    // Keep putting pieces down beside the chain, as the player does.
    auto more = bench::LayDominoChain(100, chain.recipe.spacing, 1000);
    for (int k = 40; k < 100; ++k) {
        // The layout entry has to be in place first, because Add looks it up by index.
        chain.layout.push_back(more[std::size_t(k)]);
        chain.Add(chain.layout.size() - 1);
        for (int i = 0; i < 5; ++i) w.Step();
    }
    for (int i = 0; i < 80; ++i) w.Step();
    // Only the 40 pieces recorded at the start are compared; those added later have no reference
    // pose.
    for (std::size_t i = 0; i < start.size(); ++i) {
        const Pose now = w.GetPose(chain.pieces[i]);
        EXPECT_LT(glm::length(now.position - start[i].position), 0.005f) << i;
        EXPECT_TRUE(w.IsSleeping(chain.pieces[i])) << i;
    }
    EXPECT_EQ(chain.Front(), 0);
}
