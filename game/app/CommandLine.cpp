#include "game/app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <vector>

#include "platform/AdsKit.h"

namespace clackway {

CommandLine CommandLine::Parse(std::span<const char* const> args) {
    CommandLine result;
    CLI::App app{"Clackway: steer a domino, lay a trail, topple the line.", "clackway"};
    std::string dataDir;
    app.add_option("--data-dir", dataDir,
                   "Keep saved progress and the log in DIR (default: CLACKWAY_DATA_DIR, else the XDG data folder, "
                   "~/.local/share/clackway)")
        ->type_name("DIR");
    app.add_flag("--headless", result.headless, "Run without a window, stepping frames as fast as the machine allows");
    app.add_flag("--autoplay", result.autoplay, "Let the built-in player play through the levels");
    app.add_flag("--quit-after-autoplay", result.quitAfterAutoplay,
                 "With --autoplay in the window: close it when the autoplay's run is over, with its exit code");
    app.add_option("--levels", result.levels, "Levels the autoplay clears before it stops")
        ->check(CLI::Range(1, 100000))
        ->type_name("N");
    app.add_option("--seed", result.seed, "Seed of the game's and the autoplay's random numbers")->type_name("S");
    app.add_option("--ads", result.ads,
                   "Advert behaviour: ready (default), never, fail or skip (or CLACKWAY_ADS); rotate: the autoplay "
                   "takes the four in turn, one attempt each")
        ->check(CLI::IsMember({"ready", "never", "fail", "skip", "rotate"}))
        ->type_name("MODE");
    app.add_option("--mistakes", result.mistakes, "Chance per attempt that the autoplay crashes or falls on purpose")
        ->check(CLI::Range(0.0f, 1.0f))
        ->type_name("P");
    app.add_flag("--stats", result.stats, "With --autoplay: print the resident memory every hundred cleared levels");
    std::string record;
    app.add_option("--record", record, "Write what the run needs to be repeated exactly to FILE")->type_name("FILE");
    std::string replay;
    app.add_option("--replay", replay, "Play back a run recorded with --record, headless or in the window")
        ->type_name("FILE");
    std::string screenshot;
    app.add_option("--screenshot", screenshot,
                   "Render the run for --frames frames and write the last one to PATH (PNG)")
        ->type_name("PATH");
    std::string audioOut;
    app.add_option("--audio-out", audioOut, "Write the sound mix to FILE (WAV) instead of playing it")
        ->type_name("FILE");
    app.add_option("--frames", result.frames, "Frames a headless run without --autoplay lasts, or before a screenshot")
        ->check(CLI::Range(std::int64_t{1}, std::int64_t{1} << 40))
        ->type_name("N");
    result.usage = app.help();

    std::vector<std::string> rest;
    for (std::size_t i = args.size(); i > 1; --i) rest.emplace_back(args[i - 1] ? args[i - 1] : "");
    try {
        app.parse(rest);
    } catch (const CLI::CallForHelp&) {
        result.action = Action::Help;
        return result;
    } catch (const CLI::ParseError& e) {
        result.action = Action::Error;
        result.error = e.what();
        return result;
    }
    const auto fail = [&result](std::string why) {
        result.action = Action::Error;
        result.error = std::move(why);
        return result;
    };
    if (result.ads == "rotate" && !result.autoplay) return fail("--ads rotate needs --autoplay");
    if (result.stats && !result.autoplay) return fail("--stats needs --autoplay");
    if (result.quitAfterAutoplay && !result.autoplay) return fail("--quit-after-autoplay needs --autoplay");
    if (!record.empty() && !replay.empty()) return fail("--record and --replay cannot be used together");
    if (!replay.empty() && result.autoplay)
        return fail("--replay plays the recorded input: it cannot be used with --autoplay");
    if (!replay.empty() && !screenshot.empty()) return fail("--replay cannot be used with --screenshot");
    if (!dataDir.empty()) result.dataDir = dataDir;
    if (!screenshot.empty()) result.screenshot = screenshot;
    if (!audioOut.empty()) result.audioOut = audioOut;
    if (!record.empty()) result.record = record;
    if (!replay.empty()) result.replay = replay;
    return result;
}

}  // namespace clackway
