/*
 * Covers the loading of levels, level sets, the installer and themes from JSON. The first three
 * tests read the authored content and check that it is playable, consistent and bound as expected.
 * The rest write malformed files to a temporary folder and check that the error thrown names the
 * exact field, down to the list index. Loaders return references to assets, so the Resources
 * object has to stay alive while they are used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/di/Container.h"
#include "engine/resources/Resources.h"
#include "game/levels/EnableKeyVO.h"
#include "game/levels/LevelInstaller.h"
#include "game/levels/LevelMasterAsset.h"
#include "game/levels/LevelMastersAsset.h"
#include "game/levels/LevelThemeMastersAsset.h"
#include "game/levels/LevelVO.h"
#include "game/progression/LevelProgressSaveData.h"
#include "game/services/RemoteConfigDebug.h"

namespace clackway {
namespace {

using engine::resources::ContentError;
using engine::resources::Resources;

TEST(LevelContentTest, AuthoredLevelSetsLoadAndEveryLevelIsPlayable) {
    Resources resources(Resources::DefaultContentDir());
    const auto installer = LevelInstaller::Load(resources);
    // Fatal because the end of this test indexes the second set.
    ASSERT_GE(installer->levelMastersAssets().size(), 2u);
    EXPECT_EQ(installer->overrideLevelMaster(), nullptr);
    for (const LevelMastersAsset* set : installer->levelMastersAssets()) {
        const LevelMastersVO masters = set->GetMasters();
        EXPECT_GE(masters.Count(), 3);
        for (const LevelMasterVO& master : masters) {
            float length = 0;
            // Adds up the straight distances between neighbouring points; starting at 1 gives
            // every point a predecessor. The bounds below apply to this total, so points [0,0,0],
            // [0,0,4], [3,0,4] would measure 4 + 3 = 7 and pass.
            for (std::size_t i = 1; i < master.linePoints().size(); ++i) {
                length += glm::distance(master.linePoints()[i - 1], master.linePoints()[i]);
            }
            EXPECT_GE(length, 6.0f);
            EXPECT_LE(length, 40.0f);
            EXPECT_GT(master.goalWidth(), 0.0f);
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test.
            EXPECT_EQ(master.stageTemplate().rfind("stages/", 0), 0u) << master.stageTemplate();
        }
    }
    // The authoring segments chain from the first point to the last, and the curves carry their samples.
    const auto& level = LevelMasterAsset::Load(resources, "levels/set02/Level02");
    // Fatal because front() and back() on an empty list are undefined.
    ASSERT_FALSE(level.segments().empty());
    EXPECT_EQ(level.segments().front().startPoint, level.master().startPoint());
    EXPECT_EQ(level.segments().back().endPoint, level.master().goalPoint());
    std::size_t curves = 0;
    for (std::size_t i = 0; i < level.segments().size(); ++i) {
        if (i > 0) {
            EXPECT_EQ(level.segments()[i].startPoint, level.segments()[i - 1].endPoint);
        }
        // The comparison yields 0 or 1, so the sum is the number of curves.
        curves += level.segments()[i].lineType == LineSegment::LineType::Curve;
    }
    EXPECT_GE(curves, 1u);
    // A chain of n straight segments has n + 1 points. A curve split into SegmentCount pieces adds
    // SegmentCount - 1 points between its ends, so three segments with one curve need 4 +
    // (SegmentCount - 1) points.
    EXPECT_EQ(level.master().linePoints().size(),
              level.segments().size() + 1 + curves * (LineSegment::SegmentCount - 1));
    // Addresses are compared: loading the path again through the same Resources must give the
    // object the set already holds, not an equal copy.
    EXPECT_EQ(&level, installer->levelMastersAssets()[1]->assets()[1]);
}

TEST(LevelContentTest, AuthoredInstallerBindsTheFirstLevelOfTheDefaultSet) {
    Resources resources(Resources::DefaultContentDir());
    RemoteConfigDebug remoteConfig;
    LevelProgressSaveData progress;
    engine::di::Container project;
    // The installer finds the config and the progress through the parent container. Both are
    // untouched here, so the default set and zero progress decide the level.
    project.Bind<IRemoteConfig>().FromInstance(remoteConfig);
    project.Bind<LevelProgressSaveData>().FromInstance(progress);
    engine::di::Container scene(&project);
    LevelInstaller::Load(resources)->InstallBindings(scene);
    const auto& expected = LevelMasterAsset::Load(resources, "levels/set02/Level01").master();
    EXPECT_EQ(scene.Resolve<LevelVO>().startPoint(), expected.startPoint());
    EXPECT_EQ(scene.Resolve<LevelVO>().goalPoint(), expected.goalPoint());
    // TryResolve gives null when nothing is bound; here that means the first level has no keys.
    EXPECT_EQ(scene.TryResolve<EnableKeyVO>(), nullptr);
}

TEST(LevelContentTest, AuthoredThemesLoad) {
    Resources resources(Resources::DefaultContentDir());
    const auto& asset = LevelThemeMastersAsset::Load(resources);
    ASSERT_NE(asset.defaultTheme().stage(), nullptr);
    ASSERT_NE(asset.defaultTheme().background(), nullptr);
    EXPECT_EQ(asset.defaultTheme().stage()->name(), "Stage");
    EXPECT_EQ(asset.defaultTheme().lineColor(), LevelThemeMasterVO::DEFAULT_LINE_COLOR);
    EXPECT_GE(asset.themes().size(), 4u);
    bool someThemeKeepsTheDefaultStage = false;
    // A null stage means the theme brings none of its own. The flag gathers over the loop, so one
    // such theme is enough.
    for (const auto& theme : asset.themes()) someThemeKeepsTheDefaultStage |= theme.stage() == nullptr;
    EXPECT_TRUE(someThemeKeepsTheDefaultStage);
}

// A throwaway content folder for malformed files.
class BrokenContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Naming the folder after the running test keeps tests apart, and removing it first clears
        // what an aborted run may have left.
        dir = std::filesystem::temp_directory_path() /
              ("clackway-levels-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "levels");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The path is given without its extension, as the loaders take it. Opening does not create
    // folders, so the parent must exist: SetUp makes levels, and the theme test makes its own.
    void Write(const std::string& path, const std::string& text) { std::ofstream(dir / (path + ".json")) << text; }

    // The field a ContentError names, for the loader's first failure.
    template <typename Fn>
    std::string FailingField(Fn load) {
        try {
            load();
        } catch (const ContentError& error) {
            // The message has to mention the file as well, so each case also checks that the error
            // can be traced to its source.
            EXPECT_NE(std::string(error.what()).find(error.file()), std::string::npos);
            return error.field();
        }
        // Reached only if load throws nothing. Exceptions of another type are not caught and fail
        // the test by themselves.
        ADD_FAILURE() << "expected a ContentError";
        return {};
    }

    std::filesystem::path dir;
};

TEST_F(BrokenContentTest, LevelErrorsNameTheField) {
    Resources resources(dir);
    struct Case {
        const char* text;
        const char* field;
    };
    // Each text has one fault, so the first failure is the one meant. One point is too few and
    // blames the whole list, while a point with two components blames its own index. No Stages/A
    // exists in the folder, yet the goalWidth cases fail on goalWidth: the stage file is not
    // needed to load a level.
    const Case cases[] = {
        {R"({})", "master"},
        {R"({"master": {"linePoints": [[0,0,0]], "stageTemplate": "Stages/A", "goalWidth": 1}})", "master.linePoints"},
        {R"({"master": {"linePoints": [[0,0,0],[0,0]], "stageTemplate": "Stages/A", "goalWidth": 1}})",
         "master.linePoints[1]"},
        {R"({"master": {"linePoints": [[0,0,0],[0,0,1]], "goalWidth": 1}})", "master.stageTemplate"},
        {R"({"master": {"linePoints": [[0,0,0],[0,0,1]], "stageTemplate": "Stages/A", "goalWidth": 0}})",
         "master.goalWidth"},
        // Finite as a double, infinite as the float the game keeps.
        {R"({"master": {"linePoints": [[0,0,0],[0,0,1]], "stageTemplate": "Stages/A", "goalWidth": 1e39}})",
         "master.goalWidth"},
        {R"({"master": {"linePoints": [[0,0,0],[0,-1e39,1]], "stageTemplate": "Stages/A", "goalWidth": 1}})",
         "master.linePoints[1]"},
        {R"({"master": {"linePoints": [[0,0,0],[0,0,1]], "stageTemplate": "Stages/A", "goalWidth": 1},
            "segments": [{"startPoint": [0,0,0], "endPoint": [1e39,0,1]}]})",
         "segments[0].endPoint"},
        {R"({"master": {"linePoints": [[0,0,0],[0,0,1]], "stageTemplate": "Stages/A", "goalWidth": 1},
            "segments": [{"startPoint": [0,0,0], "endPoint": [0,0,1], "lineType": "Zigzag"}]})",
         "segments[0].lineType"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh path per case (Broken0, Broken1 and so on) keeps one case from reading what
        // another wrote or loaded.
        const std::string path = "levels/Broken" + std::to_string(n++);
        Write(path, c.text);
        EXPECT_EQ(FailingField([&] { LevelMasterAsset::Load(resources, path); }), c.field) << c.text;
    }

    // A missing level is reported against the set's own entry, assets[0], because that is the line
    // an author has to correct. A set without levels is refused too.
    Write("levels/Set", R"({"assets": ["levels/Missing"]})");
    EXPECT_EQ(FailingField([&] { LevelMastersAsset::Load(resources, "levels/Set"); }), "assets[0]");
    Write("levels/Empty", R"({"assets": []})");
    EXPECT_EQ(FailingField([&] { LevelMastersAsset::Load(resources, "levels/Empty"); }), "assets");
}

TEST_F(BrokenContentTest, ThemeErrorsNameTheField) {
    Resources resources(dir);
    std::filesystem::create_directories(dir / "themes");
    struct Case {
        const char* text;
        const char* field;
    };
    // An empty object is a valid theme, which is why {} can stand for the parts not under test. In
    // the last case the fault is in the second theme, hence index 1 in the expected field.
    const Case cases[] = {
        {R"({"themes": [{}]})", "defaultTheme"},
        {R"({"defaultTheme": {}, "themes": []})", "themes"},
        {R"({"defaultTheme": {}, "themes": [{"stage": {"shader": "Standard"}}]})", "themes[0].stage.name"},
        {R"({"defaultTheme": {"lineColor": [2, 0, 0]}, "themes": [{}]})", "defaultTheme.lineColor"},
        {R"({"defaultTheme": {}, "themes": [{}, {"background": {"name": "B", "shader": "S", "color": "red"}}]})",
         "themes[1].background.color"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = "themes/Broken" + std::to_string(n++);
        Write(path, c.text);
        EXPECT_EQ(FailingField([&] { LevelThemeMastersAsset::Load(resources, path); }), c.field) << c.text;
    }

    // An explicit null stage is accepted and reads as no stage. The theme gives no line colour, so
    // it gets the default, whose components are exact in binary and can be compared with ==.
    Write("themes/Fresh", R"({"defaultTheme": {}, "themes": [{"stage": null}]})");
    const auto& fresh = LevelThemeMastersAsset::Load(resources, "themes/Fresh");
    EXPECT_EQ(fresh.themes()[0].stage(), nullptr);
    EXPECT_EQ(fresh.themes()[0].lineColor(), engine::Color(0.5f, 0.5f, 0.5f, 0.390625f));
}

}  // namespace
}  // namespace clackway
