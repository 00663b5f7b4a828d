/*
 * Writes small model files into a private content folder, loads them through DominoSkinModels and
 * compares what an instantiated copy shows with an expected Look. Bad input goes down two paths:
 * Load logs the error and falls back to defaults, while ReadLook throws a ContentError. WriteModel
 * must come before the load it is meant for, since it also clears the resource cache.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Material.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "game/player/DominoSkin.h"
#include "game/player/DominoSkinModels.h"

namespace clackway {
namespace {

using Look = DominoSkinModels::Look;
using Pattern = DominoSkinModels::Pattern;

// True if one captured line is at error level and contains the given part; warnings with the same
// text do not count.
bool LoggedError(const engine::LogCapture& log, std::string_view part) {
    for (const auto& line : log.lines())
        if (line.level == engine::LogLevel::Error && line.text.find(part) != std::string::npos) return true;
    return false;
}

// A content folder of its own per test, with model files written into Skins/.
class DominoSkinModelsTest : public ::testing::Test {
protected:
    // Uses the system's temporary folder when the environment variable is not set. The running
    // test's name ends the path, so tests of this fixture do not share files.
    static std::filesystem::path Folder() {
        const char* base = std::getenv("CLACKWAY_DATA_DIR");
        return std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) / "skin-models" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    void SetUp() override {
        // Clears what an interrupted earlier run may have left; a folder that does not exist is no
        // error here.
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir / "Skins");
        // These tests provoke errors on purpose. The switch is global, so TearDown has to turn it
        // on again.
        engine::Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        engine::Log::SetConsoleEnabled(true);
        std::filesystem::remove_all(_dir);
    }

    void WriteModel(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything reads it.
        std::ofstream(_dir / "Skins" / (name + ".json")) << text;
        // The same name is rewritten for case after case; without this a later load could get the
        // earlier text.
        resources.ClearCache();
    }

    // What a built copy of the model shows: its mesh size and its material.
    struct Shown {
        glm::vec3 size;
        engine::Material material;
    };
    // Returns the size and material by value because the instance they are read from is destroyed
    // before the function returns.
    Shown Build(const engine::Prefab& model) {
        engine::GameObject& copy = engine::Instantiate(model);
        const auto* filter = copy.GetComponent<engine::MeshFilter>();
        const auto* skin = copy.GetComponent<DominoSkin>();
        EXPECT_NE(skin, nullptr);
        Shown shown{filter->sharedMesh()->bounds().size(), *skin->meshRenderer()->sharedMaterial()};
        engine::Destroy(copy);
        return shown;
    }

    static void ExpectLook(const Shown& shown, const Look& look) {
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(shown.size[i], look.size[i]) << "size " << i;
        EXPECT_EQ(shown.material.color(), look.color);
        EXPECT_EQ(shown.material.GetColor(std::string(DominoSkinModels::ACCENT_COLOR_PROPERTY), engine::Color::Clear()),
                  look.accentColor);
        // The fallback of -1 matches no expected bevel or pattern index, so a property missing
        // from the material fails the check.
        EXPECT_FLOAT_EQ(shown.material.GetFloat(std::string(DominoSkinModels::BEVEL_PROPERTY), -1.0f), look.bevel);
        EXPECT_EQ(shown.material.GetFloat(std::string(DominoSkinModels::PATTERN_PROPERTY), -1.0f),
                  static_cast<float>(look.pattern));
    }

    // Must stay above resources, which is constructed from it.
    std::filesystem::path _dir = Folder();
    engine::Engine engine;
    engine::resources::Resources resources{_dir};
};

TEST_F(DominoSkinModelsTest, AModelFileGivesTheMeshItsSizeAndTheMaterialItsLook) {
    WriteModel("Candy_Mint",
               R"({"color": "#00FF00", "size": [0.58, 1.02, 0.14], "accentColor": "#0000FF", "pattern": "stripes",
                   "bevel": 0.07})");
    DominoSkinModels models(resources);
    const engine::Prefab& model = models.Load("Skins/Candy_Mint");
    EXPECT_EQ(model.name, "Candy_Mint");
    ExpectLook(Build(model),
               Look{{0.58f, 1.02f, 0.14f}, engine::Color::Green(), engine::Color::Blue(), Pattern::Stripes, 0.07f});

    // Every field may be left out: the piece's size, white, plain, sharp edges, the accent the body colour.
    WriteModel("Bare", R"({"color": "#FF0000"})");
    // Only the colour was given, so the accent is expected to be red as well, not a fixed colour.
    ExpectLook(Build(models.Load("Skins/Bare")),
               Look{{0.6f, 1.0f, 0.15f}, engine::Color::Red(), engine::Color::Red(), Pattern::Plain, 0.0f});
}

TEST_F(DominoSkinModelsTest, EveryPatternNameReadsBackAsItsIndex) {
    for (std::size_t i = 0; i < DominoSkinModels::PATTERN_NAMES.size(); ++i)
        EXPECT_EQ(DominoSkinModels::ParsePattern(DominoSkinModels::PATTERN_NAMES[i]), static_cast<Pattern>(i));
    // Names are case-sensitive: the model files write "stripes" in lower case.
    EXPECT_EQ(DominoSkinModels::ParsePattern("Stripes"), std::nullopt);
    EXPECT_EQ(DominoSkinModels::ParsePattern(""), std::nullopt);
}

// A bad field costs the model that field alone in the game (logged), and is refused by the strict reading.
TEST_F(DominoSkinModelsTest, ABadFieldIsLoggedAndTakesItsDefaultButFailsTheStrictReading) {
    const engine::Color accent = engine::Color::Blue();
    // The thickness of 0.1 allows a bevel up to 0.05, so 0.04 is valid here. It also stays valid
    // when a bad size falls back to the 0.15 thickness, so only the size changes in those cases.
    const Look good{{0.6f, 1.0f, 0.1f}, engine::Color::Red(), accent, Pattern::Dots, 0.04f};
    // One field replaced by raw JSON text, which is why string values carry their own quotes, and
    // the look expected when just that field falls back.
    struct Case {
        const char* field;
        const char* json;
        Look expected;
    };
    Look plainPattern = good;
    plainPattern.pattern = Pattern::Plain;
    Look sharp = good;
    sharp.bevel = 0.0f;
    Look pieceSize = good;
    // One bad element costs the whole size: the thickness returns to 0.15 with the rest instead of
    // staying at 0.1.
    pieceSize.size = {0.6f, 1.0f, 0.15f};
    Look white = good;
    white.color = engine::Color::White();
    Look sameAccent = good;
    // The accent falls back to the body colour, red in this model, rather than to white.
    sameAccent.accentColor = good.color;
    // Puts the pieces of JSON together unchecked, so that a case can insert a value of the wrong
    // type.
    const auto model = [](const char* size, const char* color, const char* accentColor, const char* pattern,
                          const char* bevel) {
        return std::string(R"({"size": )") + size + R"(, "color": )" + color + R"(, "accentColor": )" + accentColor +
               R"(, "pattern": )" + pattern + R"(, "bevel": )" + bevel + "}";
    };
    // Covers unknown names, wrong types, wrong lengths and values out of range. A JSON true must
    // be refused rather than read as 1.
    const Case cases[] = {
        {"pattern", "\"zigzag\"", plainPattern},
        {"pattern", "3", plainPattern},
        {"pattern", "\"Dots\"", plainPattern},
        {"bevel", "-0.01", sharp},
        {"bevel", "0.051", sharp},  // more than half the 0.1 thickness
        {"bevel", "\"round\"", sharp},
        {"size", "[0.6, 1.0]", pieceSize},
        {"size", "[0.6, \"tall\", 0.1]", pieceSize},
        {"size", "[0.6, 0, 0.1]", pieceSize},
        {"size", "[0.6, -1, 0.1]", pieceSize},
        {"size", "[0.6, 1e39, 0.1]", pieceSize},  // beyond a float: infinite
        {"size", "0.6", pieceSize},
        {"size", "[0.6, true, 0.1]", pieceSize},
        {"size", "[-0.6, -1.0, -0.1]", pieceSize},
        {"size", "[-1e39, 1.0, 0.1]", pieceSize},
        {"bevel", "true", sharp},
        {"bevel", "1e39", sharp},
        {"color", "\"red\"", white},
        {"accentColor", "[0, 0, 1]", sameAccent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.json);
        // A std::string, so that the comparisons below compare text and not pointers.
        const std::string field = c.field;
        // The field under test gets the case's JSON and the other four keep the values of good.
        WriteModel("Broken",
                   model(field == "size" ? c.json : "[0.6, 1.0, 0.1]", field == "color" ? c.json : "\"#FF0000\"",
                         field == "accentColor" ? c.json : "\"#0000FF\"", field == "pattern" ? c.json : "\"dots\"",
                         field == "bevel" ? c.json : "0.04"));
        // A new capture per case, opened before the load, so an error from an earlier case cannot
        // satisfy the check.
        engine::LogCapture log;
        // Loaded models are kept by path, so a new instance is needed to build "Broken" again from
        // the changed file.
        DominoSkinModels models(resources);
        ExpectLook(Build(models.Load("Skins/Broken")), c.expected);
        EXPECT_TRUE(LoggedError(log, "field '" + field + "'"));

        try {
            static_cast<void>(DominoSkinModels::ReadLook(resources, "Skins/Broken"));
            // Reached only if ReadLook did not throw.
            ADD_FAILURE() << "the strict reading accepted it";
        } catch (const engine::resources::ContentError& error) {
            EXPECT_EQ(error.field(), field);
            // The error carries the resolved file path, not the resource path passed in.
            EXPECT_EQ(error.file(), resources.Resolve("Skins/Broken").string());
        }
    }
}

TEST_F(DominoSkinModelsTest, AnUnreadableModelFileGivesAPlainModelAndFailsTheStrictReading) {
    // A default-constructed Look is what a model falls back to when none of its file can be used.
    const Look plain;
    // The first text breaks off inside an object and is not valid JSON; the second parses, but has
    // an array where an object is needed.
    const std::pair<const char*, const char*> cases[] = {
        {"NotJson", R"({"color": "#FF0000", )"},
        {"NotAnObject", R"(["#FF0000", [0.6, 1, 0.15]])"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        WriteModel(name, text);
        engine::LogCapture log;
        DominoSkinModels models(resources);
        const std::string path = std::string("Skins/") + name;
        ExpectLook(Build(models.Load(path)), plain);
        EXPECT_TRUE(LoggedError(log, path));
        EXPECT_THROW(static_cast<void>(DominoSkinModels::ReadLook(resources, path)), engine::resources::ContentError);
    }
    // A path that may not leave the content folder is no crash either.
    DominoSkinModels models(resources);
    // The name still comes from the last part of the path, as it does for a model that loads.
    EXPECT_EQ(models.Load("../Skins/Outside").name, "Outside");
}

}  // namespace
}  // namespace clackway
