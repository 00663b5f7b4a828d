/*
 * Checks the game's content and runs the game without a window. CheckContent loads the files one
 * after another on the calling thread, and StartContentCheck puts the same work behind a future.
 * RunHeadless steps a GameRun in one of three loops: until a recording is over, for a set number
 * of frames, or until the autoplay is done. The exit code is worked out after the application is
 * gone, so errors logged during its destruction count too.
 */
#include "game/app/HeadlessFrontEnd.h"

#include <cstdio>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/app/AutoplayRun.h"
#include "game/app/ErrorCounter.h"
#include "game/app/GameRun.h"
#include "game/app/ReplayRun.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/levels/CoinTemplateSettings.h"
#include "game/levels/GoalTemplate.h"
#include "game/levels/LevelInstaller.h"
#include "game/levels/LevelMasterAsset.h"
#include "game/levels/LevelMastersAsset.h"
#include "game/levels/LevelThemeMastersAsset.h"
#include "game/levels/StageMaterials.h"
#include "game/levels/StageTemplate.h"
#include "game/player/DominoTemplateSettings.h"
#include "game/player/PlayerTemplateSettings.h"
#include "game/progression/ApplicationSettings.h"
#include "game/progression/RequiredSkinPointMasterAsset.h"
#include "game/progression/SkinContentCheck.h"
#include "game/progression/SkinMastersAsset.h"
#include "game/scenes/AdvertOverlay.h"
#include "game/scenes/ContinueScene.h"
#include "game/scenes/GameApplication.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LevelClearedScene.h"
#include "game/scenes/LevelFailedScene.h"
#include "game/scenes/NewSkinScene.h"
#include "game/scenes/ScratchScene.h"
#include "game/scenes/SelectSkinScene.h"
#include "game/scenes/StartUpScenes.h"
#include "game/sound/GameSoundSettings.h"

namespace clackway {

// The results are dropped: what matters is that each load succeeds. The first exception ends the
// check, so later files are not looked at.
void CheckContent(engine::resources::Resources& resources) {
    ApplicationSettings::Load(resources);
    LevelThemeMastersAsset::Load(resources);
    SkinMastersAsset::Load(resources);
    SkinContentCheck::Run(resources);
    RequiredSkinPointMasterAsset::Load(resources);
    GoalTemplate::Load(resources);
    StageMaterials::Load(resources);
    CoinTemplateSettings::Load(resources);
    DominoTemplateSettings::Load(resources);
    PlayerTemplateSettings::Load(resources);
    GameSoundSettings::Load(resources);
    // The installer leads to the level sets, each set to its levels, and each level names the
    // stage template it needs.
    const auto installer = LevelInstaller::Load(resources);
    for (const LevelMastersAsset* set : installer->levelMastersAssets())
        for (const LevelMasterAsset* level : set->assets())
            StageTemplate::Load(resources, level->master().stageTemplate());
    // The scene layouts are read field by field when their scenes are built; here they must at least parse.
    for (const std::string_view layout :
         {std::string_view(LOADING_SCENE_CONTENT), GAME_SCENE_LAYOUT, CONTINUE_SCENE_LAYOUT, LEVEL_FAILED_SCENE_LAYOUT,
          LEVEL_CLEARED_SCENE_LAYOUT, NEW_SKIN_SCENE_LAYOUT, SCRATCH_SCENE_LAYOUT, SELECT_SKIN_SCENE_LAYOUT,
          ADVERT_OVERLAY_LAYOUT})
        static_cast<void>(resources.LoadJson(layout));
}

std::future<void> StartContentCheck(engine::resources::Resources& resources) {
    // Holds the resources by reference, so they must outlive the check.
    const auto check = [&resources] { CheckContent(resources); };
    try {
        // The future of a std::async thread waits in its destructor, so a caller that leaves early
        // still blocks until the check has finished.
        return std::async(std::launch::async, check);
    } catch (const std::system_error&) {
        // Deferred work runs inside get(), on the thread that calls it; if get() is not called,
        // the check does not run.
        return std::async(std::launch::deferred, check);  // no thread to be had: checked when asked
    }
}

int RunHeadless(const CommandLine& commandLine, RunTape* tape) {
    ApplyAdsMode(commandLine);

    ErrorCounter errors;
    bool gaveUp = false;
    {
        GameApplication application(GameApplication::Options{commandLine.seed, nullptr, commandLine.audioOut, false});
        GameRun run(application, commandLine, tape);
        constexpr float STEP = GameApplication::HEADLESS_FRAME_SECONDS;
        if (tape && tape->player) {
            while (run.Step(STEP, false)) {
            }
        } else if (!commandLine.autoplay) {
            // With the default of 600 frames this steps 600 times unless the game asks to quit
            // sooner. Step's result can be ignored: with no recording and `playOn` true it returns
            // true.
            for (std::int64_t i = 0; i < commandLine.frames && !application.quitRequested(); ++i) run.Step(STEP, true);
        } else {
            while (run.Step(STEP, false)) {
            }
            // The driver exists here, since the autoplay was asked for and no recording is played.
            // It must be read before `run` is destroyed.
            gaveUp = run.driver()->result().gaveUp;
        }
    }
    if (tape) tape->errors = errors.errors();
    // Giving up decides the code by itself, so the error summary below is not logged in that case.
    if (gaveUp) return 1;
    if (errors.errors() > 0) {
        if (commandLine.autoplay) engine::Log::Error("The run logged {} error(s)", errors.errors());
        return 1;
    }
    return 0;
}

}  // namespace clackway
