/*
 * Loads the application settings from JSON, first from the repository's own content and then from
 * assets broken on purpose. The broken ones are assembled from text fragments, written to a
 * scratch folder and loaded, and the dotted path of the field named by the resulting error is
 * compared with the expected one. This pins down both which values are refused and which field
 * gets the blame.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/resources/Resources.h"
#include "game/progression/ApplicationSettings.h"

namespace clackway {
namespace {

TEST(ApplicationSettingsTest, RepositoryAssetLoadsEveryRecord) {
    engine::resources::Resources resources(engine::resources::Resources::DefaultContentDir());
    const ApplicationSettings& settings = ApplicationSettings::Load(resources);
    // Loading twice through the same resources gives the same object, which is why the broken
    // cases below use new resources for each asset.
    EXPECT_EQ(&settings, &ApplicationSettings::Load(resources));
    EXPECT_GT(settings.playerSettings().maxMoveSpeed(), settings.playerSettings().minMoveSpeed());
    EXPECT_GT(settings.playerSettings().distanceBetweenDominoes(), 0.0f);
    EXPECT_GT(settings.continueSettings().limitTimeSec(), 0.0f);
    EXPECT_FALSE(settings.continueSettings().timeScale().ease().empty());
    // Zero is a valid count here, unlike the speeds and durations around it, which must be
    // positive.
    EXPECT_GE(settings.continueSettings().BackDominoCount(), 0);
    EXPECT_FLOAT_EQ(settings.fixedUpdateTimestep(), 0.02f);
    EXPECT_GT(settings.dominoSettings().pushForce(), 0.0f);
    EXPECT_GT(settings.topplingSettings().thresholdAbsAngleX(), 0.0f);
    EXPECT_GT(settings.topplingSettings().thresholdAbsAngleZ(), 0.0f);
    EXPECT_GT(settings.gameCameraSettings().zoomOutDuration(), 0.0f);
}

class BrokenApplicationSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The environment variable chooses the base folder; when it is unset, the system's
        // temporary folder is used.
        const char* base = std::getenv("CLACKWAY_DATA_DIR");
        _dir =
            std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) / "settings-content";
        // Clears whatever an earlier test or run left, so only the asset written by the present
        // test can be loaded.
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir / "settings");
    }

    // Writes the text as the application asset, loads it and returns the field path carried by the
    // error, or a marker if loading succeeds. Other exception types are not caught and fail the
    // test.
    std::string FieldOf(const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the load opens the file.
        std::ofstream(_dir / "settings" / "application.json") << text;
        engine::resources::Resources resources(_dir);
        try {
            (void)ApplicationSettings::Load(resources);
        } catch (const engine::resources::ContentError& error) {
            EXPECT_NE(error.file().find("application.json"), std::string::npos) << error.what();
            return error.field();
        }
        // The angle brackets keep this marker apart from a real field path and from the empty path
        // of a syntax error.
        return "<loaded>";
    }

    std::filesystem::path _dir;
};

// A fragment without outer braces, so that cases can join records or leave one out. The limits are
// consistent, with each minimum below its maximum, so a case can break one rule at a time.
constexpr const char* PLAYER = R"("playerSettings": {"_minMoveSpeed": 1, "_maxMoveSpeed": 2, "_minSwipeDistance": 3,
    "_maxSwipeDistance": 4, "_maxInputDistanceBetweenStartAndCurrent": 5, "_maxDegreesDeltaPerSec": 6,
    "_distanceBetweenDominoes": 0.3})";
// Carries the domino, toppling and camera records as well as the timestep, so a case without this
// fragment lacks all four.
constexpr const char* TIMESTEP = R"("fixedUpdateTimestep": {"_value": 0.02},
    "dominoSettings": {"_pushForce": 20, "_pushForceWhenFalling": 10},
    "topplingSettings": {"_thresholdAbsAngleX": 30, "_thresholdAbsAngleZ": 30},
    "gameCameraSettings": {"_followDuration": 0.5, "_zoomOutOffset": [1, 2, 3], "_zoomOutDuration": 1})";

std::string Asset(const std::string& continueSettings) {
    return std::string("{") + PLAYER + ", " + TIMESTEP + ", \"continueSettings\": " + continueSettings + "}";
}

TEST_F(BrokenApplicationSettingsTest, ErrorsNameTheField) {
    const std::string good =
        R"({"limitTimeSec": 5, "timeScale": {"init": 0.5, "endValue": 0, "duration": 1, "ease": "Linear"},
        "BackDominoCount": 3})";
    // The control case: the unaltered asset loads, so the failures below come from what each case
    // changes.
    EXPECT_EQ(FieldOf(Asset(good)), "<loaded>");
    EXPECT_EQ(FieldOf(std::string("{") + PLAYER + ", " + TIMESTEP + "}"), "continueSettings");
    // A record of the wrong JSON type is reported under the same path as an absent one.
    EXPECT_EQ(FieldOf(Asset("[]")), "continueSettings");
    EXPECT_EQ(FieldOf(Asset(R"({"timeScale": {"init": 0.5, "endValue": 0, "duration": 1, "ease": "Linear"},
        "BackDominoCount": 3})")),
              "continueSettings.limitTimeSec");
    // The ease must be a string; a number is refused with the path going down through the nested
    // record.
    EXPECT_EQ(FieldOf(Asset(R"({"limitTimeSec": 5, "timeScale": {"init": 0.5, "endValue": 0, "duration": 1, "ease": 2},
        "BackDominoCount": 3})")),
              "continueSettings.timeScale.ease");
    EXPECT_EQ(FieldOf(Asset(
                  R"({"limitTimeSec": 5, "timeScale": {"init": 0.5, "endValue": 0, "duration": -1, "ease": "Linear"},
        "BackDominoCount": 3})")),
              "continueSettings.timeScale.duration");
    // The count must be a whole number, so 2.5 is an error and is not rounded.
    EXPECT_EQ(
        FieldOf(Asset(R"({"limitTimeSec": 5, "timeScale": {"init": 0.5, "endValue": 0, "duration": 1, "ease": "Linear"},
        "BackDominoCount": 2.5})")),
        "continueSettings.BackDominoCount");
    // The domino, toppling and camera records are absent here too, yet the zero timestep is what
    // gets reported, so it is checked before them.
    EXPECT_EQ(FieldOf(std::string("{") + PLAYER + R"(, "fixedUpdateTimestep": {"_value": 0}, "continueSettings": )" +
                      good + "}"),
              "fixedUpdateTimestep._value");
    EXPECT_EQ(FieldOf(R"({"playerSettings": {"_minMoveSpeed": "fast"}})"), "playerSettings._minMoveSpeed");
    // The player's record is held to the rules a remote record is held to.
    const struct {
        const char* from;
        const char* to;
        const char* field;
    } playerFaults[] = {
        {R"("_minSwipeDistance": 3,)", R"("_minSwipeDistance": 5,)", "playerSettings._minSwipeDistance"},
        {R"("_maxMoveSpeed": 2,)", R"("_maxMoveSpeed": -2,)", "playerSettings._maxMoveSpeed"},
        {R"("_distanceBetweenDominoes": 0.3)", R"("_distanceBetweenDominoes": 0)",
         "playerSettings._distanceBetweenDominoes"},
        {R"("_maxDegreesDeltaPerSec": 6,)", R"("_maxDegreesDeltaPerSec": 1e39,)",
         "playerSettings._maxDegreesDeltaPerSec"},
    };
    // Each fault changes one value of the good asset: a minimum swipe of 5 exceeds the maximum of
    // 4 and is blamed on the minimum, a speed of -2 is negative, a distance of 0 is not positive,
    // and 1e39 is beyond the largest float, about 3.4e38.
    for (const auto& fault : playerFaults) {
        std::string asset = Asset(good);
        const std::string from = fault.from;
        // Stops if the text to replace is not in the asset, since replace would throw on a
        // position of npos.
        ASSERT_NE(asset.find(from), std::string::npos) << from;
        asset.replace(asset.find(from), from.size(), fault.to);
        EXPECT_EQ(FieldOf(asset), fault.field) << fault.to;
    }
    std::string shortOffset = Asset(good);
    // The 9 is the length of "[1, 2, 3]" and must change with it; the result is an offset with one
    // component too few.
    shortOffset.replace(shortOffset.find("[1, 2, 3]"), 9, "[1, 2]");
    EXPECT_EQ(FieldOf(shortOffset), "gameCameraSettings._zoomOutOffset");
    // Text that breaks off is a syntax error, which names the file but no field.
    EXPECT_EQ(FieldOf("{\"playerSettings\": "), "");
}

}  // namespace
}  // namespace clackway
