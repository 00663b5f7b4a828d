// Clackway's entry point: reads the command line, sets up the data folder and the log, and runs the game headless,
// with or without the built-in autoplay. The desktop window comes later; until then a plain start runs a short
// autoplay and says so.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <span>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/ContentError.h"
#include "engine/save/DataFolder.h"
#include "game/app/CommandLine.h"
#include "game/app/HeadlessFrontEnd.h"
#include "game/services/NativeUtils.h"
#include "platform/AdsKit.h"

namespace {

int Run(std::span<const char* const> args) {
    using namespace clackway;
    CommandLine commandLine = CommandLine::Parse(args);
    if (commandLine.action == CommandLine::Action::Help) {
        std::fputs(commandLine.usage.c_str(), stdout);
        return 0;
    }
    if (commandLine.action == CommandLine::Action::Error) {
        std::fprintf(stderr, "%s\n%s", commandLine.error.c_str(), commandLine.usage.c_str());
        return 2;
    }
    if (commandLine.ads.empty()) {
        if (const char* fromEnv = std::getenv("CLACKWAY_ADS"); fromEnv && *fromEnv) {
            if (!platform::AdsKit::TryParseMode(fromEnv)) {
                std::fprintf(stderr, "CLACKWAY_ADS: unknown advert mode '%s'\n%s", fromEnv, commandLine.usage.c_str());
                return 2;
            }
            commandLine.ads = fromEnv;
        }
    }
    if (!commandLine.headless) {
        std::puts("The desktop window is not built yet: running a short headless autoplay instead.");
        commandLine.headless = true;
        commandLine.autoplay = true;
    }

    engine::save::DataFolder::Initialize(commandLine.dataDir.value_or(""));
    engine::Log::OpenFile(engine::save::DataFolder::path().string());
    engine::Log::Info("Clackway {} starting; data folder {}", NativeUtils::GetVersion(),
                      engine::save::DataFolder::path().string());
    return RunHeadless(commandLine);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
    } catch (const engine::resources::ContentError& e) {
        engine::Log::Error("cannot start: {}", e.what());
        return 2;
    } catch (const std::exception& e) {
        engine::Log::Error("stopped: {}", e.what());
        return 1;
    }
}
