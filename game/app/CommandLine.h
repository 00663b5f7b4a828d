#pragma once
// The game's command line: what to run (the window, headless, the autoplay), where to keep data, the advert
// mode, the seed. Parsing never touches the data folder, so a bad command line changes nothing on disk.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace clackway {

struct CommandLine {
    // What the parse asks the program to do.
    enum class Action : std::int32_t { Run = 0, Help = 1, Error = 2 };

    Action action = Action::Run;
    // For Error: what was wrong, naming the option.
    std::string error;

    std::optional<std::string> dataDir;
    bool headless = false;
    bool autoplay = false;
    // With the autoplay in the window: close it and exit once the autoplay's run is over (headless runs always do).
    bool quitAfterAutoplay = false;
    // Levels the autoplay clears before it stops.
    std::int32_t levels = 3;
    std::uint32_t seed = 1;
    // The ads kit's mode name ("ready", "never", "fail", "skip"); empty: CLACKWAY_ADS or the default. "rotate"
    // (autoplay only) moves through the four, one attempt each.
    std::string ads;
    // The autoplay prints its resident memory every hundred cleared levels.
    bool stats = false;
    // Writes what the run needs to be repeated exactly to this file.
    std::optional<std::string> record;
    // Plays a recorded run back instead of taking input.
    std::optional<std::string> replay;
    // Chance per attempt that the autoplay fails on purpose.
    float mistakes = 0.0f;
    // Frames a headless run without the autoplay lasts, and the frames rendered before a screenshot.
    std::int64_t frames = 600;
    // Renders the run (for `frames` frames) and writes its last frame to this PNG file.
    std::optional<std::string> screenshot;
    // Writes the game's sound mix to this WAV file instead of playing it.
    std::optional<std::string> audioOut;

    // Parses argv (argv[0] is the program). Unknown or malformed options give Action::Error.
    static CommandLine Parse(std::span<const char* const> args);
    // The usage text that --help prints and a refused command line ends with.
    static const std::string& Usage();
};

}  // namespace clackway
