/*
 * Loads stage, palette and goal JSON from a scratch directory and checks both the values that come
 * out and the file and field named when the content is bad. The fixture owns the directory and a
 * Resources rooted in it; a test writes its JSON first and then calls a loader. A stage takes its
 * materials from the palette at stages/StageMaterials, so the stage tests write that before the
 * stage. Loaded content is cached, so a test that rewrites a path clears the cache, and others use
 * a fresh name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Material.h"
#include "engine/resources/Resources.h"
#include "game/levels/GoalTemplate.h"
#include "game/levels/StageMaterials.h"
#include "game/levels/StageTemplate.h"

namespace clackway {
namespace {

using engine::resources::ContentError;
using engine::resources::Resources;

// The floor entry's material is called Stage, not Floor, so a check on the name shows that it came
// from the entry's body and not from its key.
constexpr const char* PALETTE = R"({
    "floor": {"material": {"name": "Stage", "shader": "Standard"}, "friction": 1.6},
    "wall": {"material": {"name": "Wall", "shader": "Standard"}, "friction": 0.6},
    "bumper": {"material": {"name": "Bumper", "shader": "Standard"}, "friction": 0.6},
    "line": {"material": {"name": "Line", "shader": "Unlit/Color"}, "friction": 0},
    "ice": {"material": {"name": "Ice", "shader": "Standard"}, "friction": 0.1}
})";

class StageTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory carries the test's name, so different tests of this fixture run at the
        // same time do not delete each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("clackway-stages-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An aborted run never reaches TearDown, so leftovers are cleared before the directory is
        // made again.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "stages");
        resources = std::make_unique<Resources>(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next load. An existing file is replaced, but a missing parent directory is not
    // created.
    void Write(const std::string& path, const std::string& text) { std::ofstream(dir / (path + ".json")) << text; }

    // The file and field of the loader's ContentError.
    template <typename Fn>
    std::pair<std::string, std::string> Failure(Fn load) {
        // Only ContentError is caught; another exception type leaves the helper and fails the
        // test.
        try {
            load();
        } catch (const ContentError& error) {
            // Only the file name is kept, because the temporary directory in front of it differs
            // between machines.
            return {std::filesystem::path(error.file()).filename().string(), error.field()};
        }
        // Reached only when load returned normally. The failure is non-fatal, so the remaining
        // cases of a table still run.
        ADD_FAILURE() << "expected a ContentError";
        return {};
    }

    std::filesystem::path dir;
    std::unique_ptr<Resources> resources;
};

TEST_F(StageTemplateTest, LoadsBoxesWithPaletteMaterialsAndSharedMeshes) {
    Write("stages/StageMaterials", PALETTE);
    Write("stages/A", R"({"name": "A",
        "floors": [{"center": [0, -0.25, 0], "size": [2, 0.5, 4]}, {"center": [0, -0.25, 4], "size": [2, 0.5, 4],
                    "rotationY": 30, "material": "ice"}],
        "walls": [{"center": [1, 0.4, 0], "size": [0.2, 0.8, 4]}],
        "dominoes": [{"position": [0, 0, 6], "rotationY": 15}],
        "coins": [{"position": [0, 0.5, 1], "value": 3}], "keys": [{"position": [0, 0.5, 2]}]})");
    const StageTemplate& stage = StageTemplate::Load(*resources, "stages/A");
    // Loading the same path twice must give the same object, not an equal copy.
    EXPECT_EQ(&stage, &StageTemplate::Load(*resources, "stages/A"));
    ASSERT_EQ(stage.floors.size(), 2u);
    EXPECT_EQ(stage.floors[0].material->name(), "Stage");
    EXPECT_EQ(stage.floors[0].friction, 1.6f);
    EXPECT_EQ(stage.floors[1].material->name(), "Ice");
    EXPECT_EQ(stage.floors[1].rotationY, 30.0f);
    // The two floors differ in centre, rotation and material but have the same size, and that is
    // enough for them to share one mesh.
    EXPECT_EQ(stage.floors[0].mesh, stage.floors[1].mesh);
    EXPECT_EQ(stage.walls[0].material->name(), "Wall");
    EXPECT_TRUE(stage.bumpers.empty());
    EXPECT_EQ(stage.dominoes[0].rotationY, 15.0f);
    EXPECT_EQ(stage.coins[0].value, 3);
    EXPECT_EQ(stage.keys.size(), 1u);
    // Two floors, one wall, no bumpers, one domino, one coin and one key make 6.
    EXPECT_EQ(stage.pieceCount(), 6u);
}

TEST_F(StageTemplateTest, BadStagesNameTheFileAndField) {
    Write("stages/StageMaterials", PALETTE);
    struct Case {
        const char* text;
        const char* field;
    };
    // Nested fields are named by path with a zero-based index, as in floors[0].size. A root of the
    // wrong type has no field to name, so its path is empty. An empty floors list is refused just
    // like a missing one, and so are a size with a zero side and a negative coin value.
    const Case cases[] = {
        {R"([])", ""},
        {R"({})", "floors"},
        {R"({"floors": []})", "floors"},
        {R"({"floors": {}})", "floors"},
        {R"({"floors": [{"size": [1, 1, 1]}]})", "floors[0].center"},
        {R"({"floors": [{"center": [0, 0, 0], "size": [1, 0, 1]}]})", "floors[0].size"},
        {R"({"floors": [{"center": [0, 0], "size": [1, 1, 1]}]})", "floors[0].center"},
        {R"({"floors": [{"center": [0, 0, 0], "size": [1, 1, 1], "rotationY": "left"}]})", "floors[0].rotationY"},
        {R"({"floors": [{"center": [0, 0, 0], "size": [1, 1, 1]}],
             "walls": [{"center": [0, 0, 0], "size": [1, 1, 1], "material": "gold"}]})",
         "walls[0].material"},
        {R"({"floors": [{"center": [0, 0, 0], "size": [1, 1, 1]}], "dominoes": [{}]})", "dominoes[0].position"},
        {R"({"floors": [{"center": [0, 0, 0], "size": [1, 1, 1]}], "coins": [{"position": [0, 0, 0], "value": -1}]})",
         "coins[0].value"},
        {R"({"floors": [{"center": [0, 0, 0], "size": [1, 1, 1]}], "keys": [{"position": "here"}]})",
         "keys[0].position"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new name for each case keeps a result cached for an earlier path out of the next load.
        const std::string name = "Broken" + std::to_string(n++);
        Write("stages/" + name, c.text);
        const auto [file, field] = Failure([&] { StageTemplate::Load(*resources, "stages/" + name); });
        EXPECT_EQ(file, name + ".json") << c.text;
        EXPECT_EQ(field, c.field) << c.text;
    }
    EXPECT_EQ(Failure([&] { StageTemplate::Load(*resources, "stages/Missing"); }).first, "Missing.json");
    // The text stops inside the array, so it is the parsing that fails; the error must still name
    // the file.
    Write("stages/Torn", R"({"floors": [)");
    EXPECT_EQ(Failure([&] { StageTemplate::Load(*resources, "stages/Torn"); }).first, "Torn.json");
}

TEST_F(StageTemplateTest, BadPaletteNamesTheFileAndField) {
    struct Case {
        const char* text;
        const char* field;
    };
    // Each text has one gap. In the last one the floor entry is complete, so the complaint moves
    // on to the missing wall.
    const Case cases[] = {
        {R"({"floor": {"friction": 1}})", "floor.material"},
        {R"({"floor": {"material": {"name": "S", "shader": "X"}}})", "floor.friction"},
        {R"({"floor": {"material": {"shader": "X"}, "friction": 1}})", "floor.material.name"},
        {R"({"floor": {"material": {"name": "S", "shader": "X"}, "friction": 1}})", "wall"},
    };
    for (const Case& c : cases) {
        Write("stages/StageMaterials", c.text);
        // The cases share one path, so without this a load could answer from the cache instead of
        // reading the new text.
        resources->ClearCache();
        const auto [file, field] = Failure([&] { StageMaterials::Load(*resources); });
        EXPECT_EQ(file, "StageMaterials.json") << c.text;
        EXPECT_EQ(field, c.field) << c.text;
    }
    // A stage without its palette says which file is missing.
    std::filesystem::remove(dir / "stages" / "StageMaterials.json");
    resources->ClearCache();
    // The stage itself is well formed, so the error has to name the palette file and not A.json.
    Write("stages/A", R"({"floors": [{"center": [0, 0, 0], "size": [1, 1, 1]}]})");
    EXPECT_EQ(Failure([&] { StageTemplate::Load(*resources, "stages/A"); }).first, "StageMaterials.json");
}

TEST_F(StageTemplateTest, BadGoalTemplateNamesTheField) {
    // A fragment without outer braces, so that a case can put a trigger in front of it or leave
    // the trigger out.
    const std::string good = R"("pattern": {"height": 0.6, "material": {"name": "G", "shader": "S"}},
        "confetti": {"height": 0, "duration": 1, "lifetime": 1, "speed": 1, "size": 0.1, "gravity": 1, "angle": 20,
                     "count": 10})";
    struct Case {
        std::string text;
        const char* field;
    };
    // The last case has an empty confetti as well as a pattern without material; the expected
    // field fixes that the pattern is checked first.
    const Case cases[] = {
        {"{" + good + "}", "trigger"},
        {R"({"trigger": {"center": [0, 0, 0], "size": [1, 1, -1]}, )" + good + "}", "trigger.size"},
        {R"({"trigger": {"center": [0, 0, 0], "size": [1, 1, 1]}, "pattern": {"height": 1}, "confetti": {}})",
         "pattern.material"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = "stages/Goal" + std::to_string(n++);
        Write(path, c.text);
        EXPECT_EQ(Failure([&] { GoalTemplate::Load(*resources, path); }).second, c.field) << c.text;
    }
}

}  // namespace
}  // namespace clackway
