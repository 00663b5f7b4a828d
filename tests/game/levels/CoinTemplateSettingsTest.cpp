// The counts the coin settings may declare: within their bounds, or a ContentError naming the field. A burst or a
// pool of two billion would stall the game or exhaust its memory when a level starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "game/levels/CoinTemplateSettings.h"

namespace clackway {
namespace {

// One value to write into the settings and the outcome expected. pointer is the JSON pointer that
// finds the entry, field is the dotted name the error must report, so both have to name the same
// entry.
struct CountCase {
    const char* pointer;
    const char* field;
    nlohmann::json value;
    bool accepted;
};

TEST(CoinTemplateSettingsTest, DeclaredCountsStayWithinTheirBounds) {
    // The document from the game's own resources is the base of each case, so a rejection can only
    // come from the one value that was replaced.
    const nlohmann::json shipped =
        nlohmann::json::parse(engine::resources::Resources::Instance().LoadText(CoinTemplateSettings::RESOURCE_PATH));
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "clackway_coin_settings_counts";
    // The limits are pinned from both sides: 1000 particles load and 1001 do not, a pool of 1024
    // loads and 1025 does not. Zero particles are allowed, -1 is refused.
    const CountCase cases[] = {
        {"/coin/particles/count", "coin.particles.count", 0, true},
        {"/coin/particles/count", "coin.particles.count", 1000, true},
        {"/coin/particles/count", "coin.particles.count", 1001, false},
        {"/coin/particles/count", "coin.particles.count", 2147483647, false},
        {"/coin/particles/count", "coin.particles.count", -1, false},
        {"/effectCoin/initialPoolSize", "effectCoin.initialPoolSize", 1024, true},
        {"/effectCoin/initialPoolSize", "effectCoin.initialPoolSize", 1025, false},
        {"/effectCoin/initialPoolSize", "effectCoin.initialPoolSize", 1000000000, false},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(std::string(c.pointer) + " = " + c.value.dump());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "settings");
        nlohmann::json json = shipped;
        json[nlohmann::json::json_pointer(c.pointer)] = c.value;
        std::ofstream(root / "settings" / "coins.json") << json.dump();
        engine::resources::Resources resources(root);
        if (c.accepted) {
            EXPECT_NO_THROW((void)CoinTemplateSettings::Load(resources));
            continue;
        }
        try {
            (void)CoinTemplateSettings::Load(resources);
            // Reached only when Load returns without throwing. ADD_FAILURE records this and lets
            // the remaining cases run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::resources::ContentError& error) {
            EXPECT_EQ(error.field(), c.field);
        }
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace clackway
