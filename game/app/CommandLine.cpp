#include "game/app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <vector>

#include "platform/AdsKit.h"

namespace clackway {

namespace {

// The parser, built once per thread and reused: building it (fourteen options, their checks and names) cost far more
// than a parse, and the usage text more still.
class Parser {
public:
    Parser() {
        app.add_option("--data-dir", dataDir,
                       "Keep saved progress and the log in DIR (default: CLACKWAY_DATA_DIR, else the XDG data folder, "
                       "~/.local/share/clackway)")
            ->type_name("DIR");
        app.add_flag("--headless", bound.headless,
                     "Run without a window, stepping frames as fast as the machine allows");
        app.add_flag("--autoplay", bound.autoplay, "Let the built-in player play through the levels");
        app.add_flag("--quit-after-autoplay", bound.quitAfterAutoplay,
                     "With --autoplay in the window: close it when the autoplay's run is over, with its exit code");
        app.add_option("--levels", bound.levels, "Levels the autoplay clears before it stops")
            ->check(CLI::Range(1, 100000))
            ->type_name("N");
        app.add_option("--seed", bound.seed, "Seed of the game's and the autoplay's random numbers")->type_name("S");
        app.add_option("--ads", bound.ads,
                       "Advert behaviour: ready (default), never, fail or skip (or CLACKWAY_ADS); rotate: the autoplay "
                       "takes the four in turn, one attempt each")
            ->check(CLI::IsMember({"ready", "never", "fail", "skip", "rotate"}))
            ->type_name("MODE");
        app.add_option("--mistakes", bound.mistakes, "Chance per attempt that the autoplay crashes or falls on purpose")
            ->check(CLI::Range(0.0f, 1.0f))
            // The range check lets "nan" through (no comparison with it holds), which is no chance at all.
            ->check(CLI::Validator(
                [](std::string& text) {
                    float value = 0.0f;
                    if (CLI::detail::lexical_cast(text, value) && std::isnan(value))
                        return "Value " + text + " not in range 0.000000 to 1.000000";
                    return std::string();
                },
                ""))
            ->type_name("P");
        app.add_flag("--stats", bound.stats, "With --autoplay: print the resident memory every hundred cleared levels");
        app.add_option("--record", record, "Write what the run needs to be repeated exactly to FILE")
            ->type_name("FILE");
        app.add_option("--replay", replay, "Play back a run recorded with --record, headless or in the window")
            ->type_name("FILE");
        app.add_option("--screenshot", screenshot,
                       "Render the run for --frames frames and write the last one to PATH (PNG)")
            ->type_name("PATH");
        app.add_option("--audio-out", audioOut, "Write the sound mix to FILE (WAV) instead of playing it")
            ->type_name("FILE");
        app.add_option("--frames", bound.frames,
                       "Frames a headless run without --autoplay lasts, or before a screenshot")
            ->check(CLI::Range(std::int64_t{1}, std::int64_t{1} << 40))
            ->type_name("N");
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // The usage text, the same for every parse.
    const std::string& usage() {
        if (_usage.empty()) _usage = app.help();
        return _usage;
    }

    // Forgets a parse: the options' results and the values they wrote, their memory too, so that a parse frees all
    // it took (the fuzzer's leak check runs on every input that ends with more allocations than it started with).
    void Reset() {
        app.Reset();
        bound = CommandLine{};
        for (std::string* text : {&bound.ads, &dataDir, &record, &replay, &screenshot, &audioOut})
            std::string().swap(*text);
    }

    // CLI::App keeps the order of what it parsed across parses; a parser used again must drop it.
    class App : public CLI::App {
    public:
        using CLI::App::App;
        void Reset() {
            parse_order_.clear();
            clear();
        }
    };

    App app{"Clackway: steer a domino, lay a trail, topple the line.", "clackway"};
    // What the options write into; copied out after each parse.
    CommandLine bound;
    std::string dataDir;
    std::string record;
    std::string replay;
    std::string screenshot;
    std::string audioOut;

private:
    std::string _usage;
};

}  // namespace

CommandLine CommandLine::Parse(std::span<const char* const> args) {
    thread_local Parser parser;
    struct ResetAfter {
        Parser& parser;
        ~ResetAfter() { parser.Reset(); }
    } resetAfter{parser};
    CLI::App& app = parser.app;
    CommandLine result;
    result.usage = parser.usage();

    std::vector<std::string> rest;
    for (std::size_t i = args.size(); i > 1; --i) rest.emplace_back(args[i - 1] ? args[i - 1] : "");
    try {
        app.parse(rest);
        result.headless = parser.bound.headless;
        result.autoplay = parser.bound.autoplay;
        result.quitAfterAutoplay = parser.bound.quitAfterAutoplay;
        result.levels = parser.bound.levels;
        result.seed = parser.bound.seed;
        result.ads = parser.bound.ads;
        result.stats = parser.bound.stats;
        result.mistakes = parser.bound.mistakes;
        result.frames = parser.bound.frames;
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
    if (!parser.record.empty() && !parser.replay.empty()) return fail("--record and --replay cannot be used together");
    if (!parser.replay.empty() && result.autoplay)
        return fail("--replay plays the recorded input: it cannot be used with --autoplay");
    if (!parser.replay.empty() && !parser.screenshot.empty()) return fail("--replay cannot be used with --screenshot");
    if (!parser.dataDir.empty()) result.dataDir = parser.dataDir;
    if (!parser.screenshot.empty()) result.screenshot = parser.screenshot;
    if (!parser.audioOut.empty()) result.audioOut = parser.audioOut;
    if (!parser.record.empty()) result.record = parser.record;
    if (!parser.replay.empty()) result.replay = parser.replay;
    return result;
}

}  // namespace clackway
