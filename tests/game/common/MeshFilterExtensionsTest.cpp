/*
 * Checks how a mesh filter's vertices are brought into world space and how boxes are grown from
 * one or several filters. Each test builds its filters through the fixture, calls the extension
 * under test and compares the result with positions worked out by hand. The pose and mesh are
 * taken when the vertices are asked for, and the order of the filters matters to the joined box.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/MeshFilter.h"
#include "game/common/MeshFilterExtensions.h"

namespace clackway {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

std::shared_ptr<engine::Mesh> MeshOf(std::vector<glm::vec3> vertices) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = std::move(vertices);
    return mesh;
}

// The engine member is constructed before a test body runs, so it already exists whenever FilterAt
// creates an object.
struct MeshFilterExtensionsTest : ::testing::Test {
    engine::Engine engine;

    engine::MeshFilter& FilterAt(glm::vec3 position, std::shared_ptr<engine::Mesh> mesh) {
        auto& object = engine::GameObject::Create("Stage");
        object.transform().setPosition(position);
        return object.AddComponent<engine::MeshFilter>(std::move(mesh));
    }
};

TEST_F(MeshFilterExtensionsTest, WorldVerticesAreRotatedAndMovedButNotScaled) {
    auto mesh = MeshOf({{1, 0, 0}, {0, 0, 2}});
    auto& plain = FilterAt({10, 0, 0}, mesh);
    auto& scaled = FilterAt({10, 0, 0}, mesh);
    plain.transform().setRotation(engine::math::Euler(0, 90, 0));
    scaled.transform().setRotation(engine::math::Euler(0, 90, 0));
    scaled.transform().setLocalScale(glm::vec3(2.0f));

    // A 90 degree turn about y takes (1,0,0) to (0,0,-1) and (0,0,2) to (2,0,0); adding (10,0,0)
    // gives these values. Had the scale of 2 been applied, the second filter would give (10,0,-2)
    // and (14,0,0).
    const std::vector<glm::vec3> expected{{10, 0, -1}, {12, 0, 0}};
    std::vector<glm::vec3> fromPlain, fromScaled;
    for (glm::vec3 v : MeshFilterExtensions::GetWorldVertices(plain)) fromPlain.push_back(v);
    for (glm::vec3 v : MeshFilterExtensions::GetWorldVertices(scaled)) fromScaled.push_back(v);
    ASSERT_EQ(fromPlain.size(), 2u);
    ASSERT_EQ(fromScaled.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        ExpectNear(fromPlain[i], expected[i]);
        ExpectNear(fromScaled[i], expected[i]);
    }
}

TEST_F(MeshFilterExtensionsTest, ThePoseIsReadAtTheCallNotWhenTheSequenceIsRead) {
    auto& filter = FilterAt({1, 2, 3}, MeshOf({{0, 0, 0}}));
    auto vertices = MeshFilterExtensions::GetWorldVertices(filter);
    // The move comes after the call but before the first read. A sequence that looked the pose up
    // while being read would give (100,0,0) instead of (1,2,3).
    filter.transform().setPosition({100, 0, 0});
    filter.setSharedMesh(nullptr);  // the sequence keeps its mesh
    std::vector<glm::vec3> read(vertices.begin(), vertices.end());
    ASSERT_EQ(read.size(), 1u);
    ExpectNear(read[0], {1, 2, 3});
}

TEST_F(MeshFilterExtensionsTest, AFilterWithoutAMeshHasNoVerticesAndTheAllZeroBox) {
    auto& filter = FilterAt({4, 4, 4}, nullptr);
    EXPECT_TRUE(MeshFilterExtensions::GetWorldVertices(filter).empty());
    EXPECT_EQ(MeshFilterExtensions::GetBounds(filter), engine::Bounds());
}

TEST_F(MeshFilterExtensionsTest, BoundsOfOneAndOfManyFiltersFollowTheOrderRule) {
    auto& box = FilterAt({0, 1, 0}, engine::Mesh::Box({2, 2, 2}));
    const engine::Bounds own = MeshFilterExtensions::GetBounds(box);
    ExpectNear(own.center, {0, 1, 0});
    // Box takes full side lengths, so a side of 2 gives an extent of 1.
    ExpectNear(own.extents, {1, 1, 1});

    // A filter whose box is the all-zero box (one vertex at the origin) leaves the running box empty when it comes
    // first, and is enclosed when it comes later.
    auto& atOrigin = FilterAt({0, 0, 0}, MeshOf({{0, 0, 0}}));
    auto& far = FilterAt({10, 0, 0}, MeshOf({{0, 0, 0}}));
    std::vector<engine::MeshFilter*> zeroFirst{&atOrigin, nullptr, &far};
    std::vector<engine::MeshFilter*> zeroLast{&far, &atOrigin};
    // The null entry is skipped. The box at the origin counts as empty, so the far one replaces it
    // and the centre stays at x = 10.
    EXPECT_EQ(MeshFilterExtensions::GetBounds(zeroFirst), engine::Bounds({10, 0, 0}, {0, 0, 0}));
    // Here the running box already stands at x = 10, so the origin is enclosed: x runs from 0 to
    // 10, centre 5 and extent 5.
    EXPECT_EQ(MeshFilterExtensions::GetBounds(zeroLast), engine::Bounds({5, 0, 0}, {5, 0, 0}));

    std::vector<engine::MeshFilter*> both{&box, &far};
    const engine::Bounds all = MeshFilterExtensions::GetBounds(both);
    // The box alone spans (-1,0,-1) to (1,2,1); the point at (10,0,0) pushes out only the largest
    // x.
    ExpectNear(all.min(), {-1, 0, -1});
    ExpectNear(all.max(), {10, 2, 1});
}

}  // namespace
}  // namespace clackway
