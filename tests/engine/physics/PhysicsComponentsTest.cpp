/*
 * Runs the physics components inside a whole engine, so results are read from Transforms,
 * components and listeners after engine frames. The fixture installs a PhysicsSystem in its own
 * Engine, builds box objects and advances time in frames of 0.02 s. A listener component counts
 * the trigger and collision reports it gets. The tests cover poses passing both ways between
 * Transform and body, dispatch to listeners, and a character controller moved by hand before each
 * frame.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::physics;

namespace {

struct Counter final : Component, PhysicsListener {
    int enters = 0, stays = 0, exits = 0, collisions = 0;
    bool deactivateOnEnter = false;
    GameObject* lastOther = nullptr;
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        lastOther = &other.gameObject();
        if (deactivateOnEnter) other.gameObject().SetActive(false);
    }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { ++exits; }
    void OnCollisionEnter(const Collision& c) override {
        ++collisions;
        lastOther = c.gameObject;
    }
};

class PhysicsComponents : public ::testing::Test {
protected:
    // The engine member is built before this body runs, so it can be handed to Install here;
    // physics stays null until then.
    PhysicsComponents() {
        PhysicsWorld::Settings s;
        s.gravity = {0, -40, 0};
        physics = &PhysicsSystem::Install(engine, s);
    }
    // Takes full edge lengths: a height of 2 centred at y -1 puts the ground's top at 0. An object
    // without a Rigidbody serves as fixed scenery.
    GameObject& Box(const char* name, glm::vec3 position, glm::vec3 size, bool dynamic, bool trigger = false) {
        GameObject& go = GameObject::Create(name);
        go.transform().setPosition(position);
        auto& box = go.AddComponent<BoxCollider>();
        box.setSize(size);
        box.setIsTrigger(trigger);
        if (dynamic) go.AddComponent<Rigidbody>();
        return go;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.02f);
    }
    Engine engine;
    PhysicsSystem* physics = nullptr;
};

}  // namespace

TEST_F(PhysicsComponents, DynamicBodyWritesItsPoseBackAndSleeps) {
    Box("ground", {0, -1, 0}, {40, 2, 40}, false);
    GameObject& crate = Box("crate", {0, 3, 0}, {1, 1, 1}, true);
    Frames(150);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
    EXPECT_TRUE(crate.GetComponent<Rigidbody>()->IsSleeping());
    // Moving the Transform teleports the body.
    crate.transform().setPosition({5, 3, 0});
    Frames(100);
    // x shows that the body took over the new position, and y that it woke and fell from 3 again
    // instead of sleeping in mid-air.
    EXPECT_NEAR(crate.transform().position().x, 5.0f, 0.01f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsComponents, TriggerAndCollisionReportsReachListenersAndSurviveDeactivation) {
    GameObject& ground = Box("ground", {0, -1, 0}, {40, 2, 40}, false);
    auto& groundCounter = ground.AddComponent<Counter>();
    // The zone fills y 1.75 to 2.25, so the crate passes right through it before resting at 0.25:
    // one enter, one exit, then one landing.
    GameObject& zone = Box("zone", {0, 2, 0}, {2, 0.5f, 2}, false, true);
    auto& zoneCounter = zone.AddComponent<Counter>();
    GameObject& crate = Box("crate", {0, 4, 0}, {0.5f, 0.5f, 0.5f}, true);
    Frames(100);
    EXPECT_EQ(zoneCounter.enters, 1);
    EXPECT_EQ(zoneCounter.exits, 1);
    EXPECT_EQ(groundCounter.collisions, 1);
    EXPECT_EQ(groundCounter.lastOther, &crate);
    // A listener that deactivates the other object mid-dispatch breaks nothing.
    zoneCounter.deactivateOnEnter = true;
    GameObject& second = Box("second", {0, 4, 0}, {0.5f, 0.5f, 0.5f}, true);
    Frames(60);
    EXPECT_EQ(zoneCounter.enters, 2);
    // The second crate meets the zone after falling 1.5 units and is switched off there, so it
    // adds an enter but no ground collision.
    EXPECT_FALSE(second.activeSelf());
    EXPECT_EQ(groundCounter.collisions, 1);
}

TEST_F(PhysicsComponents, CharacterControllerFallsLandsAndSlidesAlongWalls) {
    Box("ground", {0, -1, 0}, {40, 2, 40}, false);
    Box("wall", {0, 1, 3}, {10, 2, 0.5f}, false);
    GameObject& player = GameObject::Create("player");
    player.transform().setPosition({0, 3, 0});
    auto& cc = player.AddComponent<CharacterController>();
    cc.setRadius(0.3f);
    cc.setHeight(1.0f);
    cc.setGravity({0, -14, 0});
    for (int i = 0; i < 60; ++i) {
        cc.SimpleMove({0, 50, 0}, 0.02f);  // the vertical part is ignored
        engine.Step(0.02f);
    }
    EXPECT_TRUE(cc.isGrounded());
    // The position is the controller's centre, half its height of 1 above the ground.
    EXPECT_NEAR(player.transform().position().y, 0.5f, 0.05f);
    // Heading diagonally into the wall: stopped in z, still sliding in x.
    for (int i = 0; i < 60; ++i) {
        cc.SimpleMove({2, 0, 2}, 0.02f);
        engine.Step(0.02f);
    }
    const glm::vec3 p = player.transform().position();
    EXPECT_LT(p.z, 3.0f - 0.25f - 0.3f + 0.05f);
    EXPECT_GT(p.x, 1.5f);
    EXPECT_TRUE(cc.isGrounded());
}
