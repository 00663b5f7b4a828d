#pragma once
// A recorded run: what the game needs to play it again exactly (its version, seed and options, the saved records it
// started from, each frame's time step and the input that entered the game that frame) and what it ended with (the
// attempt lines, the saved records, the error count). A player sends the file with a bug report, so reading it is
// strict and bounded: ParseReplay turns any bytes into a recording or a clear error, never a crash.
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clackway {

// One thing that entered the game from outside between two frames.
struct ReplayEvent {
    enum class Kind : std::int32_t {
        // Pointer `id` pressed, moved or released at `position` (screen pixels, y up).
        PointerDown,
        PointerMove,
        PointerUp,
        // The application pause and resume (focus lost and back).
        Pause,
        Resume,
        // The phone's back key.
        BackKey,
        // The window's drawable size changed: `position` holds the pixels, `scale` the pixels per unit.
        Screen,
        // The ads kit's advert mode became `id` (platform::AdsKit::Mode).
        AdsMode,
        // The phone's review dialog was answered: `id` 1 positive, 0 negative.
        ReviewAnswer,
        // The run's last line was printed here (a window run may play on after its autoplay ended).
        RunEnd,
    };
    Kind kind = Kind::PointerMove;
    std::int32_t id = 0;
    glm::vec2 position{0.0f};
    float scale = 0.0f;

    friend bool operator==(const ReplayEvent&, const ReplayEvent&) = default;
};

// One frame: its time step and its events, `count` of them from `first` in the recording's event list.
struct ReplayFrame {
    float seconds = 0.0f;
    std::uint32_t first = 0;
    std::uint32_t count = 0;

    friend bool operator==(const ReplayFrame&, const ReplayFrame&) = default;
};

// A file of the data folder, by name, with its whole contents.
struct StoredFile {
    std::string name;
    std::string contents;

    friend bool operator==(const StoredFile&, const StoredFile&) = default;
};

struct ReplayRecording {
    // The layout of the file this build writes and reads.
    static constexpr std::int32_t FORMAT_VERSION = 1;
    static constexpr std::string_view FORMAT_NAME = "clackway-replay";

    // The options that change how the run plays (the rest of the command line only changes where it goes).
    struct Options {
        bool autoplay = false;
        std::int32_t levels = 3;
        float mistakes = 0.0f;
        // As given on the command line or in CLACKWAY_ADS (the modes the run met are in the events).
        std::string ads;
        bool stats = false;
        bool headless = false;
    };
    // How the recorded run ended.
    struct Outcome {
        std::vector<std::string> lines;
        std::vector<StoredFile> records;
        std::int32_t errors = 0;
        std::int32_t exitCode = 0;
    };

    std::string version;
    std::uint32_t seed = 1;
    // Ticks (100 ns since 0001-01-01, UTC) of the analytics clock at the start: a replay's clock starts there too.
    std::int64_t startTicks = 0;
    Options options;
    std::vector<StoredFile> startRecords;
    std::vector<ReplayFrame> frames;
    std::vector<ReplayEvent> events;
    Outcome outcome;
};

// Bounds of what a replay file may hold; anything beyond is refused.
struct ReplayLimits {
    static constexpr std::size_t MAX_FILE_BYTES = std::size_t{64} << 20;
    static constexpr std::size_t MAX_FRAMES = std::size_t{1} << 24;
    static constexpr std::size_t MAX_EVENTS_PER_FRAME = 4096;
    static constexpr std::size_t MAX_RECORDS = 64;
    static constexpr std::size_t MAX_RECORD_BYTES = std::size_t{4} << 20;
    static constexpr std::size_t MAX_LINES = std::size_t{1} << 20;
    static constexpr std::size_t MAX_LINE_BYTES = 4096;
    static constexpr std::size_t MAX_TEXT_BYTES = 256;
    // Nesting of arrays and objects: the layout needs four.
    static constexpr int MAX_DEPTH = 6;
    // Largest screen coordinate, drawable size and frame step accepted.
    static constexpr float MAX_COORDINATE = 1.0e6f;
    static constexpr int MAX_SCREEN_PIXELS = 16384;
    static constexpr float MAX_SCALE = 16.0f;
    static constexpr float MAX_FRAME_SECONDS = 1.0f;
    static constexpr int MAX_LEVELS = 100000;
};

// What ParseReplay answers: the recording, or (recording empty) why the bytes are not one.
struct ReplayParse {
    std::optional<ReplayRecording> recording;
    std::string error;
};

// Reads a replay file. Pure (no file, no global state) and total: any bytes give a recording or an error; a file
// of another format version or recorded by another game version than `version` is refused naming both.
ReplayParse ParseReplay(std::string_view bytes, std::string_view version);

// The file's text for a recording (ParseReplay reads it back equal).
std::string WriteReplay(const ReplayRecording& recording);

// A saved record's or stored settings' file name in the data folder ("<key>.json"); the window's remembered size
// is the window's, not the game's, and does not count.
bool IsRecordFileName(std::string_view name);

}  // namespace clackway
