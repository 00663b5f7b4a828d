// The physics step counts of the domino settings: whole numbers within their bounds, or a ContentError naming the
// field (a float out of an int's range would be undefined, a fraction would round to 0 steps).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "game/player/DominoTemplateSettings.h"

namespace clackway {
namespace {

// The field is a key inside the "world" object of the settings. The value is kept as JSON so that
// fractions, strings and numbers too large for an int can be written to the file unchanged.
struct CountCase {
    const char* field;
    nlohmann::json value;
    bool accepted;
};

TEST(DominoTemplateSettingsTest, StepCountsAreWholeNumbersWithinTheirBounds) {
    // Starts from the real settings, so the replaced field is the one thing that can make a load
    // fail.
    const nlohmann::json shipped =
        nlohmann::json::parse(engine::resources::Resources::Instance().LoadText(DominoTemplateSettings::RESOURCE_PATH));
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "clackway_domino_settings";
    // Accepted and refused values sit next to each other at the upper bound of substeps: 32 passes
    // and 33 does not. 3e9 is a whole number but exceeds the largest int, 2147483647.
    const CountCase cases[] = {
        {"substeps", 3, true},
        {"substeps", 32, true},
        {"substeps", 33, false},
        {"substeps", 0, false},
        {"substeps", 0.5, false},
        {"substeps", 3e9, false},
        {"substeps", "3", false},
        {"solverIterations", 1, true},
        {"solverIterations", 101, false},
        {"solverIterations", -4, false},
        {"solverIterations", 1e300, false},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "settings");
        // A copy per case, so one case's bad value does not carry over into the next.
        nlohmann::json json = shipped;
        json["world"][c.field] = c.value;
        // The temporary stream closes the file at the end of the statement, before Load reads it.
        std::ofstream(root / "settings" / "domino.json") << json.dump();
        // A new Resources per case reads the file just written, not text cached from the case
        // before.
        engine::resources::Resources resources(root);
        if (c.accepted) {
            EXPECT_NO_THROW((void)DominoTemplateSettings::Load(resources));
            continue;
        }
        try {
            (void)DominoTemplateSettings::Load(resources);
            ADD_FAILURE() << "accepted";
        } catch (const engine::resources::ContentError& error) {
            // The name is the full path within the file, for example "world.substeps".
            EXPECT_EQ(error.field(), std::string("world.") + c.field);
        }
    }
    std::filesystem::remove_all(root);
}

// The pool is filled when the game scene starts: two billion pieces would exhaust the memory before the first frame.
TEST(DominoTemplateSettingsTest, TheInitialPoolSizeStaysWithinItsBound) {
    const nlohmann::json shipped =
        nlohmann::json::parse(engine::resources::Resources::Instance().LoadText(DominoTemplateSettings::RESOURCE_PATH));
    // Each test has a folder name of its own, so tests run side by side do not delete each other's
    // files.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "clackway_domino_settings_pool";
    // 2147483647 still fits an int, so it is the bound of 4096 that refuses it and not the
    // conversion. Zero is allowed and means no pieces up front.
    const std::pair<nlohmann::json, bool> cases[] = {{0, true}, {4096, true}, {4097, false}, {2147483647, false}};
    for (const auto& [value, accepted] : cases) {
        SCOPED_TRACE("initialPoolSize = " + value.dump());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "settings");
        nlohmann::json json = shipped;
        json["initialPoolSize"] = value;
        std::ofstream(root / "settings" / "domino.json") << json.dump();
        engine::resources::Resources resources(root);
        if (accepted) {
            // Comparing the loaded number also catches a value that is accepted but silently
            // clamped.
            EXPECT_EQ(DominoTemplateSettings::Load(resources).initialPoolSize, value.get<int>());
            continue;
        }
        try {
            (void)DominoTemplateSettings::Load(resources);
            ADD_FAILURE() << "accepted";
        } catch (const engine::resources::ContentError& error) {
            EXPECT_EQ(error.field(), "initialPoolSize");
        }
    }
    std::filesystem::remove_all(root);
}

TEST(DominoTemplateSettingsTest, ASizeBeyondAFloatIsRefusedNamingTheField) {
    nlohmann::json json =
        nlohmann::json::parse(engine::resources::Resources::Instance().LoadText(DominoTemplateSettings::RESOURCE_PATH));
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "clackway_domino_settings_size";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "settings");
    // 1e39 fits the double that JSON numbers are stored in, but exceeds the largest float, about
    // 3.4e38, so the loss would come only on conversion.
    json["piece"]["size"] = {0.6, 1e39, 0.15};
    std::ofstream(root / "settings" / "domino.json") << json.dump();
    engine::resources::Resources resources(root);
    try {
        (void)DominoTemplateSettings::Load(resources);
        ADD_FAILURE() << "accepted";
    } catch (const engine::resources::ContentError& error) {
        // The error names the whole array, not the element at fault.
        EXPECT_EQ(error.field(), "piece.size");
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace clackway
