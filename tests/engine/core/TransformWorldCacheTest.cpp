// The world matrix a Transform keeps between writes, and isDestroyed's answer while nothing is being destroyed:
// both must answer exactly as a fresh walk up the parents would, after any kind of write anywhere above.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace {

using engine::GameObject;
using engine::Transform;

// The matrix from local poses alone, as the walk up the parents builds it.
glm::mat4 Walked(const Transform& t) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                            glm::scale(glm::mat4(1.0f), t.localScale());
    return t.parent() ? Walked(*t.parent()) * local : local;
}

struct TransformWorldCacheTest : ::testing::Test {
    engine::Engine engine;
    // root > middle > leaf, plus a second root to move things under; every matrix asked once so all are kept.
    Transform& root = GameObject::Create("root").transform();
    Transform& middle = GameObject::Create("middle", &root).transform();
    Transform& leaf = GameObject::Create("leaf", &middle).transform();
    Transform& other = GameObject::Create("other").transform();

    void SetUp() override {
        root.setLocalPosition({1, 2, 3});
        middle.setLocalRotation(engine::math::Euler({0, 30, 0}));
        leaf.setLocalPosition({0, 0, 2});
        other.setLocalPosition({-5, 0, 0});
        for (Transform* t : {&root, &middle, &leaf, &other}) (void)t->localToWorldMatrix();
    }
};

TEST_F(TransformWorldCacheTest, KeptMatricesFollowEveryKindOfWriteAbove) {
    const std::vector<std::pair<std::string, std::function<void()>>> writes = {
        {"root local position",
         [&] {
             root.setLocalPosition({4, 0, 0});
         }},
        {"root local scale",
         [&] {
             root.setLocalScale({2, 1, 0.5f});
         }},
        {"middle rotation",
         [&] {
             middle.setRotation(engine::math::Euler({10, 0, 20}));
         }},
        {"middle euler",
         [&] {
             middle.setLocalEulerAngles({0, 90, 0});
         }},
        {"middle world position",
         [&] {
             middle.setPosition({0, 7, 0});
         }},
        {"middle rotated in place",
         [&] {
             middle.Rotate({0, 1, 0}, 45.0f);
         }},
        {"middle rotated in world",
         [&] {
             middle.Rotate({1, 0, 0}, 30.0f, engine::Space::World);
         }},
        {"middle moved under other, world kept", [&] { middle.SetParent(&other); }},
        {"middle moved under other, local kept", [&] { middle.SetParent(&other, false); }},
        {"middle moved to the root", [&] { middle.SetParent(nullptr, false); }},
        {"leaf looks at a point",
         [&] {
             leaf.LookAt({3, 3, 3});
         }},
    };
    for (const auto& [what, write] : writes) {
        write();
        for (const Transform* t : {&root, &middle, &leaf, &other})
            EXPECT_EQ(t->localToWorldMatrix(), Walked(*t)) << what << ": " << t->gameObject().name();
        EXPECT_EQ(leaf.position(), glm::vec3(Walked(leaf)[3])) << what;
    }
}

TEST_F(TransformWorldCacheTest, IsDestroyedSeesDestroyMarksAboveUntilTheObjectsGo) {
    GameObject& piece = leaf.gameObject();
    EXPECT_FALSE(piece.isDestroyed());
    engine::Destroy(middle.gameObject());
    // Marked above, still there until the end of the frame.
    EXPECT_TRUE(piece.isDestroyed());
    const GameObject* live = nullptr;
    EXPECT_TRUE(piece.isDestroyed(live));
    EXPECT_FALSE(other.gameObject().isDestroyed());
    engine.Step(0.02f);
    EXPECT_EQ(root.childCount(), 0);
    EXPECT_FALSE(root.gameObject().isDestroyed());
    EXPECT_EQ(root.localToWorldMatrix(), Walked(root));
}

}  // namespace
