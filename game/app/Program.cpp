/*
 * Takes the program from its arguments to an exit code. Run settles the options first, then starts
 * the content check and, when a window is wanted, opens it alongside. Only after the check has
 * passed does it set up the data folder and the log, choose a front end and, for a recording,
 * write the result. A replay branches off before the data folder is touched here. Exceptions from
 * any of these steps end in RunProgram, which logs them and turns them into exit codes.
 */
#include "game/app/Program.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "engine/save/DataFolder.h"
#include "engine/text/Font.h"
#include "engine/window/DesktopWindow.h"
#include "game/app/CommandLine.h"
#include "game/app/DesktopFrontEnd.h"
#include "game/app/HeadlessFrontEnd.h"
#include "game/app/ReplayRun.h"
#include "game/app/ScreenshotFrontEnd.h"
#include "game/scenes/GameApplication.h"
#include "game/services/NativeUtils.h"
#include "platform/AdsKit.h"

namespace clackway {

namespace {

int Code(ExitCode code) {
    return static_cast<int>(code);
}

int Run(std::span<const char* const> args) {
    CommandLine commandLine = CommandLine::Parse(args);
    if (commandLine.action == CommandLine::Action::Help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return Code(ExitCode::Ok);
    }
    if (commandLine.action == CommandLine::Action::Error) {
        std::fprintf(stderr, "%s\n%s", commandLine.error.c_str(), CommandLine::Usage().c_str());
        return Code(ExitCode::Usage);
    }
    if (commandLine.ads.empty()) {
        // The command line's mode wins over the variable, and a variable set to nothing counts as
        // unset.
        if (const char* fromEnv = std::getenv("CLACKWAY_ADS"); fromEnv && *fromEnv) {
            if (!platform::AdsKit::TryParseMode(fromEnv)) {
                std::fprintf(stderr, "CLACKWAY_ADS: unknown advert mode '%s'\n%s", fromEnv,
                             CommandLine::Usage().c_str());
                return Code(ExitCode::Usage);
            }
            commandLine.ads = fromEnv;
        }
    }
    // Broken content must leave no trace on disk, so the data folder waits for the check. Meanwhile the window
    // opens (hidden, creating nothing) and the UI's font bakes: the three are most of the time to the first frame.
    const bool wantWindow = !commandLine.replay && !commandLine.screenshot && !commandLine.headless;
    // From here to content.get() the check owns the shared resources; the work done meanwhile must
    // not use them.
    std::future<void> content = StartContentCheck(engine::resources::Resources::Instance());
    std::optional<engine::text::FontPrefetch> font;
    std::unique_ptr<engine::window::DesktopWindow> window;
    std::string why;
    if (wantWindow) {
        font.emplace(engine::text::Font::Options{});
        try {
            std::error_code error;
            std::filesystem::path folder = engine::save::DataFolder::Resolve(commandLine.dataDir.value_or(""));
            // If the absolute path cannot be worked out, the folder stays as it was resolved; this
            // alone does not stop the start.
            if (std::filesystem::path absolute = std::filesystem::absolute(folder, error); !error)
                folder = std::move(absolute);
            // Null is no failure here: `why` keeps the reason, and the start falls back to a
            // headless run below.
            window = OpenDesktopWindowEarly(folder, why);
        } catch (...) {
            // A content error still wins, as it would had the check come first.
            content.get();
            // Reached when the content is sound: the exception from opening the window then goes
            // on to RunProgram.
            throw;
        }
    }
    // Rethrows a content error before Initialize below can create anything on disk.
    content.get();
    if (commandLine.replay) return RunReplay(commandLine);

    engine::save::DataFolder::Initialize(commandLine.dataDir.value_or(""));
    engine::Log::OpenFile(engine::save::DataFolder::path().string());
    engine::Log::Info("Clackway {} starting; data folder {}", NativeUtils::GetVersion(),
                      engine::save::DataFolder::path().string());
    if (window) {
        // Comes after OpenFile, so that the warnings held back since the early opening reach the
        // log file.
        window->LogDeferredWarnings();
        window->Show();
    } else if (wantWindow) {
        std::printf("No desktop window here (%s): running a short headless autoplay instead.\n", why.c_str());
        std::fflush(stdout);
        // Changed before the recorder is built from `commandLine`, so a recording of this fallback
        // describes the run that really takes place.
        commandLine.headless = true;
        commandLine.autoplay = true;
    }

    // A recording starts from the records on disk, with nothing left over from an earlier run in this process.
    std::optional<RunRecorder> recorder;
    RunTape tape;
    if (commandLine.record) {
        GameApplication::ResetProcessWideServices();
        recorder.emplace(commandLine, *commandLine.record);
        tape.recorder = &*recorder;
    }
    // Without a recorder the front ends get null, and GameRun then reports lines for the autoplay
    // alone.
    RunTape* taping = recorder ? &tape : nullptr;
    int code = 0;
    if (commandLine.screenshot)
        code = RunScreenshot(commandLine, taping);
    else if (window)
        code = RunDesktop(commandLine, *window, taping);
    else
        code = RunHeadless(commandLine, taping);
    if (recorder) {
        // Needs the front end to have returned, since that is when the tape holds the lines and
        // the error count. A recording that cannot be finished turns even a good run into Failed.
        if (!recorder->Finish(tape.lines, tape.errors, code)) return Code(ExitCode::Failed);
        std::printf("Recorded %zu frames to %s\n", recorder->recording().frames.size(), commandLine.record->c_str());
        std::fflush(stdout);
    }
    return code;
}

}  // namespace

// Handlers are tried in order, so ContentError stands first: broken content gives the same code as
// a refused command line, other exceptions give Failed.
int RunProgram(std::span<const char* const> args) {
    try {
        return Run(args);
    } catch (const engine::resources::ContentError& e) {
        engine::Log::Error("cannot start: {}", e.what());
        return Code(ExitCode::Usage);
    } catch (const std::exception& e) {
        engine::Log::Error("stopped: {}", e.what());
        return Code(ExitCode::Failed);
    }
}

}  // namespace clackway
