/*
 * Checks that installing the player's settings binds a usable remote record in the player's own
 * container, and that otherwise resolving there still gives the project's record.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "game/player/PlayerFacade.h"
#include "game/player/PlayerSettingsInstaller.h"
#include "tests/support/HeadlessGame.h"

namespace clackway {
namespace {

using testing::HeadlessGame;

TEST(PlayerSettingsInstaller, ARemoteRecordReplacesTheProjectOneOtherwiseItStays) {
    engine::Log::SetConsoleEnabled(false);
    struct Case {
        const char* remote;
        bool replaced;
    };
    // The last row has a valid spacing but is refused as a whole: its minimum swipe of 4 exceeds
    // the maximum, which is left at 0.
    const Case cases[] = {{R"({"_distanceBetweenDominoes": 0.5})", true},
                          {"", false},
                          {"{}", false},
                          {"{broken", false},
                          {R"({"_distanceBetweenDominoes": 0})", false},
                          {R"({"_minSwipeDistance": 4, "_distanceBetweenDominoes": 0.5})", false}};
    for (const Case& c : cases) {
        HeadlessGame game("PlayerSettingsInstaller");
        // Must be set before InstallBindings runs, which chooses the record.
        game.remoteConfig().playerSettingsOverride = c.remote;
        const PlayerFacade::Settings& project = game.project().Resolve<PlayerFacade::Settings>();
        engine::di::Container player(&game.project());
        PlayerSettingsInstaller().InstallBindings(player);
        const PlayerFacade::Settings& bound = player.Resolve<PlayerFacade::Settings>();
        if (c.replaced) {
            // Members left out take the fresh record's values, not the project's.
            EXPECT_EQ(bound, PlayerFacade::Settings(0, 0, 0, 0, 0, 180, 0.5f)) << c.remote;
        } else {
            // Compares addresses, so an equal copy would fail: the lookup has to fall through to
            // the parent container's own object.
            EXPECT_EQ(&bound, &project) << c.remote;
        }
    }
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace clackway
