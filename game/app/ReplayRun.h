#pragma once
// Recording a run (--record FILE) and playing one back (--replay FILE). The recorder keeps, frame by frame, what
// entered the game from outside right before the frame (pointer, pause, back key, screen size, advert mode, review
// answers) and its time step; the player feeds the same into the same input path. A replay starts from the records
// the recording started from, in a data folder of its own, and ends by comparing its attempt lines, error count and
// saved records with the recording's.
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/app/CommandLine.h"
#include "game/app/ReplayFile.h"

namespace clackway {

class AttemptReporter;
class GameApplication;

// While it lives, the analytics clock follows the game's unscaled time from a recorded start instead of the system
// clock, so that a run and its replay report the same times.
class PinnedAnalyticsClock {
public:
    explicit PinnedAnalyticsClock(std::int64_t startTicks);
    ~PinnedAnalyticsClock();
    PinnedAnalyticsClock(const PinnedAnalyticsClock&) = delete;
    PinnedAnalyticsClock& operator=(const PinnedAnalyticsClock&) = delete;
};

// Keeps a run's input frame by frame and writes the file when the run is over.
class RunRecorder {
public:
    // The version, seed and options come from the command line; the starting records are the data folder's now.
    RunRecorder(const CommandLine& commandLine, std::filesystem::path file);

    // Right before the application steps `seconds`: closes the frame with what is queued for it. The reporter
    // (may be null) tells when the run's last line was printed.
    void BeforeStep(GameApplication& application, const AttemptReporter* reporter, float seconds);
    // The front end gave the game a new drawable size.
    void ScreenChanged(glm::ivec2 pixels, float scale);
    // The review dialog is being answered.
    void ReviewAnswered(bool positive);

    // Reads the records the run left and writes the file atomically; false (logged) when it could not.
    [[nodiscard]] bool Finish(std::span<const std::string> lines, int errors, int exitCode);

    const ReplayRecording& recording() const { return _recording; }

private:
    std::filesystem::path _file;
    std::int64_t _startTicks;
    PinnedAnalyticsClock _clock;
    ReplayRecording _recording;
    std::optional<std::int32_t> _adsMode;
    // The first event of the frame being gathered.
    std::uint32_t _frameStart = 0;
    bool _endRecorded = false;
    bool _overfull = false;
};

// Feeds a recording's input into the game, frame by frame.
class RunPlayer {
public:
    // The recording must outlive the player.
    explicit RunPlayer(const ReplayRecording& recording);
    // Feeds the next frame's input and answers its time step; nothing once the recording is over.
    std::optional<float> Next(GameApplication& application, AttemptReporter& reporter);
    std::size_t frame() const noexcept { return _next; }

private:
    const ReplayRecording& _recording;
    std::size_t _next = 0;
};

// What a front end does besides playing: record the run or play a recorded one back. The front end leaves the
// lines its reporter printed here as the run ends.
struct RunTape {
    RunRecorder* recorder = nullptr;
    RunPlayer* player = nullptr;
    std::vector<std::string> lines;
    // The error lines logged while the game ran.
    int errors = 0;
};

// The saved records and stored settings in a data folder, sorted by name; `error` says why one could not be read.
std::vector<StoredFile> ReadRecords(const std::filesystem::path& folder, std::string* error = nullptr);

// Plays the command line's --replay file: checks it, prepares its data folder, runs it headless or in the window,
// and compares. 0: the run repeated exactly; 1: it did not (or the folder could not be written); 2: the file, or
// the data folder asked for, cannot be used.
int RunReplay(const CommandLine& commandLine);

}  // namespace clackway
