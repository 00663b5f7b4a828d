/*
 * Builds stages from JSON text and checks what Environments makes of them: geometry, dominoes,
 * outline, goal, path line, pick-ups and theme materials. Each test creates a StageFixture, writes
 * the stage file, sets the switches or theme it needs, and only then calls Build, which returns
 * the Environments to inspect. Objects are found either through that Environments or by tag across
 * the scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/levels/Environments.h"
#include "game/levels/Layer.h"
#include "game/player/Domino.h"
#include "game/player/DominoSkinContainer.h"
#include "game/player/IgnoreCrashTag.h"
#include "tests/game/levels/StageFixture.h"

namespace clackway {
namespace {

using testing::StageFixture;

// A floor along +z with a wall, two bumpers, two stage dominoes beyond the goal, two coins and a key.
constexpr const char* STAGE = R"({
    "name": "Sample",
    "floors": [{"center": [0, -0.25, 4], "size": [3, 0.5, 10]}],
    "walls": [{"center": [1.4, 0.4, 4], "size": [0.2, 0.8, 2], "material": "wall"}],
    "bumpers": [{"center": [-1.4, 0.3, 2], "size": [0.2, 0.6, 2]}, {"center": [-1.4, 0.3, 6], "size": [0.2, 0.6, 2]}],
    "lineTriggers": [{"center": [0, 0.5, 3], "size": [0.5, 1, 6]}],
    "dominoes": [{"position": [0, 0, 6.5]}, {"position": [0, 0, 6.8], "rotationY": 10}],
    "coins": [{"position": [0, 0.5, 2]}, {"position": [0, 0.5, 3], "value": 2}],
    "keys": [{"position": [0, 0.5, 4]}]
})";

// The last point, z = 6, is where the goal is expected, and the last segment, from z = 3 to z = 6,
// sets the direction it faces.
const std::vector<glm::vec3> PATH{{0, 0, 0}, {0, 0, 3}, {0, 0, 6}};

// Searches the whole scene and not just the stage, so it also catches objects that Environments
// does not list.
std::vector<engine::GameObject*> Tagged(const Tag& tag) {
    return engine::GameObject::FindGameObjectsWithTag(tag.name());
}

TEST(Environments, BuildsTheStageAndCollectsItsDominoesOutlineAndGoal) {
    StageFixture f("Environments.Build");
    f.Write("stages/Sample", STAGE);
    // With the four materials null, only the colour is themed. Its alpha of 0.5 shows further down
    // that the line receives the colour unaltered.
    f.theme = LevelThemeMasterVO(nullptr, nullptr, nullptr, nullptr, engine::Color(1, 0, 0, 0.5f));
    Environments& env = f.Build("Sample", PATH);

    ASSERT_NE(env.stage(), nullptr);
    EXPECT_EQ(&env.stage()->transform().parent()->gameObject(), &f.stageParent->gameObject());
    ASSERT_EQ(env.dominoes().size(), 2u);
    EXPECT_EQ(env.dominoes()[0]->transform().position(), glm::vec3(0, 0, 6.5f));
    EXPECT_NEAR(env.dominoes()[1]->transform().eulerAngles().y, 10.0f, 1e-3f);
    EXPECT_TRUE(env.dominoes()[0]->gameObject().CompareTag(Tag::Domino.name()));

    // Outline: every drawn box's mesh, placed by position and rotation only; the coins' meshes count too, the
    // invisible line volume does not.
    std::size_t boxVertices = 0;
    for (const char* box : {"Floor01", "Wall01", "Bumper01", "Bumper02"}) {
        const engine::Transform* found = env.stage()->transform().Find(box);
        ASSERT_NE(found, nullptr) << box;
        boxVertices += found->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh()->vertices.size();
    }
    // A box mesh has 24 vertices, four for each of its six faces. Two dominoes give 48, and the
    // last 24 * 2 in the sum below is the two coins.
    const std::size_t dominoVertices = 24 * 2;
    EXPECT_EQ(env.stageVertices().size(), boxVertices + dominoVertices + 24 * 2);
    // The bounds start inside out, so the first vertex replaces both of them.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& v : env.stageVertices()) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // The floor sets nearly all of these bounds: centre (0, -0.25, 4) and size (3, 0.5, 10) span x
    // from -1.5 to 1.5, z from -1 to 9, and y down to -0.5. Only the top comes from elsewhere: a
    // domino standing at y = 0 reaches its full height, above the wall's 0.8.
    EXPECT_EQ(lo, glm::vec3(-1.5f, -0.5f, -1.0f));
    EXPECT_EQ(hi, glm::vec3(1.5f, f.shape.pieceSize.y, 9.0f));

    // The path line gets the points and the theme's colour as it is.
    EXPECT_EQ(f.line.points, PATH);
    EXPECT_EQ(f.line.color, engine::Color(1, 0, 0, 0.5f));

    // Goal: under Environments, just above the last point, facing back along the last segment, as wide as the level.
    EXPECT_EQ(&f.goal->transform().parent()->gameObject(), &env.gameObject());
    EXPECT_EQ(f.goal->transform().position(), glm::vec3(0, 0.001f, 6));
    // Both vectors have length 1, so a dot product of 1 means the same direction: the path ends
    // towards +z and the goal looks back along -z.
    EXPECT_NEAR(glm::dot(f.goal->transform().forward(), glm::vec3(0, 0, -1)), 1.0f, 1e-5f);
    EXPECT_EQ(f.goal->width(), 2.0f);
    // A width of 2 reaches 1 m to each side of the centre, so x = 0.9 is inside and x = 1.1 is
    // outside.
    EXPECT_TRUE(f.goal->Contains({0.9f, 0.5f, 6.1f}));
    EXPECT_FALSE(f.goal->Contains({1.1f, 0.5f, 6.0f}));
}

TEST(Environments, RemoteSwitchesDecideCoinsBumpersAndTheLine) {
    struct Case {
        bool coin;
        bool bumper;
        bool line;
    };
    // The line is switched opposite to the coins and bumpers in both cases, so reading the wrong
    // switch for it would fail. Each pass has its own fixture, and nothing carries over to the
    // next.
    for (const Case c : {Case{true, true, false}, Case{false, false, true}}) {
        SCOPED_TRACE(::testing::Message() << "coin " << c.coin << " bumper " << c.bumper << " line " << c.line);
        StageFixture f("Environments.Switches");
        f.Write("stages/Sample", STAGE);
        f.remoteConfig.coinValue = c.coin;
        f.remoteConfig.bumperValue = c.bumper;
        f.remoteConfig.lineValue = c.line;
        Environments& env = f.Build("Sample", PATH);
        const auto bumpers = Tagged(Tag::Bumper);
        EXPECT_EQ(bumpers.size(), c.bumper ? 2u : 0u);
        // One frame passes before the coins are counted, so any removal left to the end of the
        // frame has taken effect.
        f.game.Step();

        EXPECT_EQ(Tagged(Tag::Coin).size(), c.coin ? 2u : 0u);
        EXPECT_EQ(f.line.points.size(), c.line ? PATH.size() : 0u);
        if (c.bumper) {
            for (engine::GameObject* bumper : bumpers) {
                EXPECT_EQ(bumper->layer(), Layer::Bumper.index());
                EXPECT_NE(bumper->GetComponent<IgnoreCrashTag>(), nullptr);
                // A bumper is felt but not seen: its renderer is off while its box collider stays.
                // The ignore-crash marker and its own layer set it apart from walls.
                EXPECT_FALSE(bumper->GetComponent<engine::MeshRenderer>()->enabled());
                EXPECT_NE(bumper->GetComponent<engine::physics::BoxCollider>(), nullptr);
            }
        } else {
            EXPECT_TRUE(Tagged(Tag::Bumper).empty());
        }
        EXPECT_EQ(env.dominoes().size(), 2u);
    }
}

TEST(Environments, KeysStayOnlyOnKeyLevels) {
    for (const bool keyLevel : {false, true}) {
        SCOPED_TRACE(keyLevel);
        StageFixture f("Environments.Keys");
        f.Write("stages/Sample", STAGE);
        Environments& env = f.Build("Sample", PATH, keyLevel);
        f.game.Step();
        // The list and the tag search must agree: a key left in the scene but dropped from the
        // list, or the reverse, fails one of the two checks.
        EXPECT_EQ(env.keys().size(), keyLevel ? 1u : 0u);
        EXPECT_EQ(Tagged(Tag::Key).size(), keyLevel ? 1u : 0u);
    }
}

TEST(Environments, ThemeRecoloursOnlyDefaultStageSurfacesAndPaintsDominoes) {
    // Returns the first renderer under the stage whose object has the name, or null if there is
    // none. The checks below dereference the result directly, so the names must match the
    // generated ones, such as Floor01.
    auto rendererOf = [](const Environments& env, const char* name) -> engine::MeshRenderer* {
        for (engine::MeshRenderer* r : env.stage()->GetComponentsInChildren<engine::MeshRenderer>())
            if (r->gameObject().name() == name) return r;
        return nullptr;
    };

    {
        // The braces end this fixture's life before the next one is built, so the two games never
        // exist together.
        StageFixture f("Environments.NoStageTheme");
        f.Write("stages/Sample", STAGE);
        Environments& env = f.Build("Sample", PATH);
        // The floor entry in the stage text names no material and gets the default, Stage. The
        // wall entry asks for "wall" and gets Wall; that difference decides what a theme may
        // recolour.
        EXPECT_EQ(rendererOf(env, "Floor01")->sharedMaterial()->name(), "Stage");
        EXPECT_EQ(rendererOf(env, "Wall01")->sharedMaterial()->name(), "Wall");
        EXPECT_EQ(f.player.facade().material(), nullptr);
    }
    {
        StageFixture f("Environments.StageTheme");
        f.Write("stages/Sample", STAGE);
        auto mint = std::make_shared<engine::Material>("StageMint", "Standard");
        auto player = std::make_shared<engine::Material>("PlayerMint", "Standard");
        auto dominoes = std::make_shared<engine::Material>("DominoMint", "Standard");
        // Three distinct materials are passed, so a mix-up between stage, player and dominoes
        // would show. The fourth stays null.
        f.theme = LevelThemeMasterVO(mint, player, dominoes, nullptr);
        Environments& env = f.Build("Sample", PATH);
        // Compares the pointers, so the floor must use the theme's material object itself and not
        // a copy with the same look.
        EXPECT_EQ(rendererOf(env, "Floor01")->sharedMaterial(), mint);
        // The wall named its own material, so the theme leaves it alone; the suffix shows that it
        // now has an instance of Wall, not the mint material.
        EXPECT_EQ(rendererOf(env, "Wall01")->sharedMaterial()->name(), "Wall (Instance)");
        EXPECT_EQ(f.player.facade().material(), player);
        for (const Domino* d : env.dominoes()) EXPECT_EQ(d->skinContainer().material(), dominoes);
    }
}

TEST(Environments, MissingStageFileNamesItself) {
    StageFixture f("Environments.Missing");
    try {
        f.Build("Nowhere", PATH);
        // Runs only if Build returns. FAIL records the failure and leaves the test.
        FAIL() << "expected a ContentError";
    } catch (const engine::resources::ContentError& error) {
        // Only the stage name has to appear in the error's file, so the folder and extension
        // around it are left open.
        EXPECT_NE(error.file().find("Nowhere"), std::string::npos);
    }
}

}  // namespace
}  // namespace clackway
