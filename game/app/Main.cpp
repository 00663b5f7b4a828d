// Clackway's entry point. Until the playable front end lands, start-up runs headless: it resolves the data
// folder, loads the saved records and reports the level that saved progress selects.
#include <cstdio>
#include <exception>
#include <span>
#include <string>

#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "engine/save/DataFolder.h"
#include "game/levels/LevelInstaller.h"
#include "game/levels/LevelVO.h"
#include "game/progression/CoinBalanceSaveData.h"
#include "game/progression/LevelProgressSaveData.h"
#include "game/progression/SkinPointSaveData.h"
#include "game/progression/SkinSaveData.h"
#include "game/services/IRemoteConfig.h"
#include "game/services/NativeUtils.h"
#include "game/services/RemoteConfig.h"

namespace {

void PrintUsage() {
    std::puts("usage: clackway [--data-dir DIR]\n"
              "  --data-dir DIR  keep saved progress and the log in DIR (default: CLACKWAY_DATA_DIR, else the\n"
              "                  XDG data folder, ~/.local/share/clackway)");
}

int Run(std::span<const char* const> args) {
    using namespace clackway;
    for (const char* arg : args.subspan(1)) {
        const std::string a = arg;
        if (a == "--help" || a == "-h") {
            PrintUsage();
            return 0;
        }
    }
    engine::save::DataFolder::Initialize(engine::save::DataFolder::FromCommandLine(args).value_or(""));
    engine::Log::OpenFile(engine::save::DataFolder::path().string());
    engine::Log::Info("Clackway {} starting; data folder {}", NativeUtils::GetVersion(),
                      engine::save::DataFolder::path().string());

    engine::di::Container project;
    project.Bind<IRemoteConfig>().To<RemoteConfig>().AsCached();
    project.BindInstance(SkinSaveData::Instance());
    project.BindInstance(SkinPointSaveData::Instance());
    project.BindInstance(CoinBalanceSaveData::Instance());
    project.BindInstance(LevelProgressSaveData::Instance());

    engine::di::Container& game = project.CreateSubContainer();
    auto levelInstaller = LevelInstaller::Load(engine::resources::Resources::Instance());
    levelInstaller->InstallBindings(game);
    const LevelVO& level = game.Resolve<LevelVO>();

    std::printf("Clackway %s\n", NativeUtils::GetVersion().c_str());
    std::printf("coins: %d, keys: %d, skin: %s\n", CoinBalanceSaveData::Instance().balance().value(),
                SkinSaveData::Instance().keyCount(), SkinSaveData::Instance().currentSkinCode().c_str());
    std::printf("level %d (progress index %d, %zu path points, goal width %.2f)\n", level.number(), level.index(),
                level.linePoints().size(), static_cast<double>(level.goalWidth()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
    } catch (const engine::resources::ContentError& e) {
        engine::Log::Error("cannot start: {}", e.what());
        return 2;
    } catch (const std::exception& e) {
        engine::Log::Error("cannot start: {}", e.what());
        return 1;
    }
}
