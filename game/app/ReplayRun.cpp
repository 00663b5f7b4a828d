/*
 * Records a run and plays a recording back to see whether it ends the same. RunRecorder notes the
 * start records, gathers input before each step and writes the file in Finish; RunPlayer feeds the
 * stored input back one frame at a time. RunReplay prepares a separate data folder, a pinned clock
 * and a command line taken from the file, runs the game with a RunTape, and compares lines, error
 * count and saved records. Frames, events and their order must match on both sides, since playback
 * relies on nothing else for input.
 */
#include "game/app/ReplayRun.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/DataFolder.h"
#include "engine/ui/PointerSource.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/DesktopWindow.h"
#include "engine/window/ScreenSync.h"
#include "game/app/DesktopFrontEnd.h"
#include "game/app/HeadlessFrontEnd.h"
#include "game/app/Program.h"
#include "game/autoplay/AttemptReporter.h"
#include "game/progression/SaveDataInstances.h"
#include "game/scenes/GameApplication.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/NativeUtils.h"
#include "game/services/NativeUtilsPlugin_Desktop.h"
#include "platform/AdsKit.h"
#include "platform/AnalyticsSdk.h"

namespace clackway {

namespace fs = std::filesystem;

namespace {

using Kind = ReplayEvent::Kind;

// Flushed at once, so the message is out before the game starts or the process ends, and stdout
// and stderr keep their order when both go to the same terminal.
void Say(std::FILE* to, const std::string& text) {
    std::fputs(text.c_str(), to);
    std::fputc('\n', to);
    std::fflush(to);
}

int Code(ExitCode code) {
    return static_cast<int>(code);
}

// The file's bytes, or why they cannot be had; a file larger than any replay is not read at all.
std::optional<std::string> ReadBounded(const fs::path& file, std::string& error) {
    std::error_code ec;
    // The size is asked first, through the overload that reports by error code instead of
    // throwing. A missing file therefore ends here with the system's own message, and a huge one
    // is never loaded.
    const auto size = fs::file_size(file, ec);
    if (ec) {
        error = fmt::format("cannot read it ({})", ec.message());
        return std::nullopt;
    }
    if (size > ReplayLimits::MAX_FILE_BYTES) {
        error = fmt::format("{} bytes, more than the {} a replay file may hold", size, ReplayLimits::MAX_FILE_BYTES);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this line from being read as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has the fail bit set without the end bit, and the text is
    // then empty. Without this test it would be passed on as an empty replay.
    if (!in && !in.eof()) {
        error = "cannot read it";
        return std::nullopt;
    }
    return bytes;
}

// A new, empty folder under the system's temporary folder.
std::optional<fs::path> FreshTemporaryFolder() {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) return std::nullopt;
    std::string pattern = (base / "clackway-replay-XXXXXX").string();
    // mkdtemp makes the folder and writes its unique name over the six X characters in place. It
    // therefore needs a writable string, and pattern holds the real path afterwards.
    if (!::mkdtemp(pattern.data())) return std::nullopt;
    return fs::path(pattern);
}

// Why the lines, errors and records differ from the recording's, or nothing when they do not.
std::vector<std::string> Differences(const ReplayRecording& recording, std::span<const std::string> lines, int errors,
                                     const std::vector<StoredFile>& records) {
    // Gathers the reasons instead of stopping at the first, so one failed replay tells about
    // lines, errors and records together. An empty answer means a match.
    std::vector<std::string> why;
    const std::vector<std::string>& expected = recording.outcome.lines;
    const std::size_t common = std::min(expected.size(), lines.size());
    for (std::size_t i = 0; i < common; ++i)
        if (expected[i] != lines[i]) {
            // Only the first differing line is reported: once a run has drifted, the lines after
            // it tend to differ as well and would bury the place where it began.
            why.push_back(fmt::format("line {} is \"{}\"; the recording has \"{}\"", i + 1, lines[i], expected[i]));
            break;
        }
    if (lines.size() != expected.size())
        why.push_back(fmt::format("{} lines; the recording has {}", lines.size(), expected.size()));
    if (errors != recording.outcome.errors)
        why.push_back(fmt::format("{} error(s) logged; the recording logged {}", errors, recording.outcome.errors));
    // Two passes are needed, because each finds what the other cannot. With a.json and b.json
    // recorded but a.json and c.json saved, this pass reports b.json as missing and the next one
    // reports c.json as not in the recording.
    for (const StoredFile& want : recording.outcome.records) {
        const auto got =
            std::find_if(records.begin(), records.end(), [&](const StoredFile& f) { return f.name == want.name; });
        if (got == records.end())
            why.push_back(fmt::format("the saved record {} is missing", want.name));
        else if (got->contents != want.contents)
            why.push_back(fmt::format("the saved record {} differs", want.name));
    }
    for (const StoredFile& got : records) {
        const auto want = std::find_if(recording.outcome.records.begin(), recording.outcome.records.end(),
                                       [&](const StoredFile& f) { return f.name == got.name; });
        if (want == recording.outcome.records.end())
            why.push_back(fmt::format("the saved record {} is not in the recording", got.name));
    }
    return why;
}

}  // namespace

// Replaces the clock of the shared AnalyticsManager with one that starts at startTicks and
// advances with the game's unscaled time instead of the system's. A recording and its replay both
// use it, so equal game time gives equal stamps. With 100 ns ticks, 2 seconds of play add about 20
// million ticks. The sum is done in double and 64-bit integers, as a float could not hold tick
// counts of that size exactly.
PinnedAnalyticsClock::PinnedAnalyticsClock(std::int64_t startTicks) {
    AnalyticsManager::Instance().setClock([startTicks] {
        const double seconds = static_cast<double>(engine::Time::unscaledTime());
        return startTicks + static_cast<std::int64_t>(seconds / AnalyticsManager::SECONDS_PER_TICK);
    });
}

// Takes the clock out of the shared manager again. There is one such setting for the process, so
// two of these objects must not be alive at once: the first to go would remove the other's clock.
PinnedAnalyticsClock::~PinnedAnalyticsClock() {
    AnalyticsManager::Instance().setClock(nullptr);
}

// Collects the folder's record files, sorted by name. Trouble is reported through error, which may
// be null, and reading goes on with the next file; a later problem replaces an earlier one.
// Callers must therefore look at error even when the list is not empty.
std::vector<StoredFile> ReadRecords(const fs::path& folder, std::string* error) {
    std::vector<StoredFile> records;
    std::error_code ec;
    // The error-code forms keep the listing from throwing. A failure ends the loop and is judged
    // below it.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!it->is_regular_file(ec) || !IsRecordFileName(name)) continue;
        std::optional<std::string> contents = engine::save::AtomicFile::Read(it->path());
        if (!contents) {
            if (error) *error = fmt::format("cannot read {}", it->path().string());
            continue;
        }
        if (contents->size() > ReplayLimits::MAX_RECORD_BYTES && error)
            *error = fmt::format("{} is larger than a replay can carry", it->path().string());
        records.push_back(StoredFile{name, std::move(*contents)});
    }
    // A folder that does not exist simply has no records, as before a first run, and is not
    // reported.
    if (ec && ec != std::errc::no_such_file_or_directory && error)
        *error = fmt::format("cannot list {} ({})", folder.string(), ec.message());
    // A directory is listed in no defined order. Sorting by name makes the result repeatable and
    // matches the key order in which the JSON object is read back.
    std::sort(records.begin(), records.end(), [](const StoredFile& a, const StoredFile& b) { return a.name < b.name; });
    if (records.size() > ReplayLimits::MAX_RECORDS && error) *error = "more saved records than a replay can carry";
    return records;
}

// Pins the analytics clock, then copies what the replay will need to start from the same point.
// The clock is built from _startTicks, so that member has to be declared before _clock. The object
// must exist before the game starts, or early stamps would come from another clock.
RunRecorder::RunRecorder(const CommandLine& commandLine, fs::path file)
    : _file(std::move(file)), _startTicks(AnalyticsManager::SystemUtcTicks()), _clock(_startTicks) {
    _recording.version = NativeUtils::GetVersion();
    _recording.seed = commandLine.seed;
    _recording.startTicks = _startTicks;
    ReplayRecording::Options& o = _recording.options;
    o.autoplay = commandLine.autoplay;
    o.levels = commandLine.levels;
    o.mistakes = commandLine.mistakes;
    o.ads = commandLine.ads;
    o.stats = commandLine.stats;
    o.headless = commandLine.headless;
    std::string error;
    // Read before the run saves anything; later the files would already hold this run's progress.
    // A failure is logged and recording continues.
    _recording.startRecords = ReadRecords(engine::save::DataFolder::path(), &error);
    if (!error.empty()) engine::Log::Error("record: {}", error);
    // A frame's worth of events grows the list rarely: room for a few minutes at the start.
    _recording.frames.reserve(1 << 14);
    // At 60 frames a second, 16384 frames last about 273 seconds, and 32768 events allow two for
    // each of them. The lists still grow beyond that.
    _recording.events.reserve(1 << 15);
}

// Closes one frame of the recording: it gathers what is waiting to enter the game and notes the
// step about to be taken. It must run before that step, while key presses and pointer events are
// still pending. Within a frame the order is fixed: events already added by ScreenChanged or
// ReviewAnswered, then advert mode, back key, run end and pointers.
void RunRecorder::BeforeStep(GameApplication& application, const AttemptReporter* reporter, float seconds) {
    std::vector<ReplayEvent>& events = _recording.events;
    const auto mode = static_cast<std::int32_t>(platform::AdsKit::Instance().mode());
    // The mode is polled and stored only when it differs from the last one seen, so an unchanged
    // mode adds no event.
    if (_adsMode != mode) {
        _adsMode = mode;
        events.push_back(ReplayEvent{Kind::AdsMode, mode, {}, 0.0f});
    }
    if (engine::Input::backKeyPressPending()) events.push_back(ReplayEvent{Kind::BackKey, 0, {}, 0.0f});
    // finished() may stay true for many frames while the game plays on, so the flag makes sure the
    // end is recorded once. Without a reporter there is no end to record.
    if (reporter && reporter->finished() && !_endRecorded) {
        _endRecorded = true;
        events.push_back(ReplayEvent{Kind::RunEnd, 0, {}, 0.0f});
    }
    using Pointer = engine::ui::PointerSource;
    // Pending events are copied in their queued order, which playback repeats. Pause and Resume
    // travel in the same queue, so their place among the presses is kept.
    for (const Pointer::Event& e : application.ui().pointer().pending()) {
        switch (e.kind) {
            case Pointer::Kind::Down:
                events.push_back(ReplayEvent{Kind::PointerDown, e.pointerId, e.position, 0.0f});
                break;
            case Pointer::Kind::Move:
                events.push_back(ReplayEvent{Kind::PointerMove, e.pointerId, e.position, 0.0f});
                break;
            case Pointer::Kind::Up:
                events.push_back(ReplayEvent{Kind::PointerUp, e.pointerId, e.position, 0.0f});
                break;
            case Pointer::Kind::Pause:
                events.push_back(ReplayEvent{Kind::Pause, 0, {}, 0.0f});
                break;
            case Pointer::Kind::Resume:
                events.push_back(ReplayEvent{Kind::Resume, 0, {}, 0.0f});
                break;
        }
    }
    // Events added since the last call belong to this frame. If _frameStart is 10, a screen change
    // and two pointer events make the list 13 long and give a count of 3; the next frame then
    // starts at 13.
    const auto count = static_cast<std::uint32_t>(events.size()) - _frameStart;
    // Reported once for the run, so that a flood of input does not flood the log too.
    if (count > ReplayLimits::MAX_EVENTS_PER_FRAME && !_overfull) {
        _overfull = true;
        engine::Log::Error("record: frame {} took {} input events, more than a replay file may hold",
                           _recording.frames.size(), count);
    }
    _recording.frames.push_back(ReplayFrame{seconds, _frameStart, count});
    _frameStart = static_cast<std::uint32_t>(events.size());
}

// Called between steps, so it only appends. The next BeforeStep counts the event into its frame
// because it lies after _frameStart.
void RunRecorder::ScreenChanged(glm::ivec2 pixels, float scale) {
    _recording.events.push_back(ReplayEvent{Kind::Screen, 0, glm::vec2(pixels), scale});
}

void RunRecorder::ReviewAnswered(bool positive) {
    _recording.events.push_back(ReplayEvent{Kind::ReviewAnswer, positive ? 1 : 0, {}, 0.0f});
}

// Completes the recording with how the run ended and writes it. The game must have saved its last
// records by now, because they are read back from the data folder here. False means the file could
// not be written.
bool RunRecorder::Finish(std::span<const std::string> lines, int errors, int exitCode) {
    _recording.outcome.lines.assign(lines.begin(), lines.end());
    std::string error;
    _recording.outcome.records = ReadRecords(engine::save::DataFolder::path(), &error);
    if (!error.empty()) engine::Log::Error("record: {}", error);
    _recording.outcome.errors = errors;
    _recording.outcome.exitCode = exitCode;
    if (!engine::save::AtomicFile::Write(_file, WriteReplay(_recording))) {
        engine::Log::Error("record: the run could not be written to {}", _file.string());
        return false;
    }
    engine::Log::Info("record: {} frames written to {}", _recording.frames.size(), _file.string());
    return true;
}

RunPlayer::RunPlayer(const ReplayRecording& recording) : _recording(recording) {}

// Puts one frame's stored input into the game and answers the time step to take, or nothing when
// the frames are used up. The caller must take that step before asking again, or input of two
// frames would fall into one.
std::optional<float> RunPlayer::Next(GameApplication& application, AttemptReporter& reporter) {
    if (_next >= _recording.frames.size()) return std::nullopt;
    const ReplayFrame& frame = _recording.frames[_next];
    engine::ui::PointerSource& pointer = application.ui().pointer();
    for (std::uint32_t i = 0; i < frame.count; ++i) {
        // The index needs no check for a parsed recording, since ReadFrames derived first and
        // count from this same list.
        const ReplayEvent& e = _recording.events[frame.first + i];
        switch (e.kind) {
            case Kind::PointerDown:
                pointer.Down(e.position, e.id);
                break;
            case Kind::PointerMove:
                pointer.Move(e.position, e.id);
                break;
            case Kind::PointerUp:
                pointer.Up(e.position, e.id);
                break;
            case Kind::Pause:
                pointer.Pause(true);
                break;
            case Kind::Resume:
                pointer.Pause(false);
                break;
            case Kind::BackKey:
                engine::Input::PressBackKey();
                break;
            case Kind::Screen:
                // The size came from whole pixels, so turning the floats back into integers is
                // exact.
                engine::window::ScreenSync::Install(application.engine()).SetSize(glm::ivec2(e.position), e.scale);
                break;
            case Kind::AdsMode:
                platform::AdsKit::Instance().SetMode(static_cast<platform::AdsKit::Mode>(e.id));
                break;
            case Kind::ReviewAnswer: {
                NativeUtilsPlugin_Desktop* desktop = NativeUtilsPlugin_Desktop::Active();
                // An answer with no open dialog means that the replay has already drifted from the
                // recording. It is only logged here, and playback goes on to the comparison at the
                // end.
                if (!desktop || !desktop->AnswerReviewDialog(e.id != 0))
                    engine::Log::Warning("replay: frame {} answers a review dialog that is not open", _next);
                break;
            }
            case Kind::RunEnd:
                // Autoplay is off during a replay, so the reporter is told to finish at the frame
                // where the recorded run did.
                reporter.Finish();
                break;
        }
    }
    // Advanced only after the events, so that the warning above names the frame being played.
    ++_next;
    return frame.seconds;
}

// Plays the file named by commandLine.replay, which must be set. A file that cannot be used or a
// folder that holds records answers Usage before anything is written; a replay that cannot be
// prepared, stops early or ends differently answers Failed.
int RunReplay(const CommandLine& commandLine) {
    const fs::path file = *commandLine.replay;
    std::string error;
    const std::optional<std::string> bytes = ReadBounded(file, error);
    ReplayParse parse;
    if (bytes) parse = ParseReplay(*bytes, NativeUtils::GetVersion());
    // Covers both failures at once: when the bytes could not be read, parse was never filled and
    // the message takes the reading error instead.
    if (!parse.recording) {
        Say(stderr, fmt::format("clackway: cannot replay {}: {}", file.string(), bytes ? parse.error : error));
        return Code(ExitCode::Usage);
    }
    const ReplayRecording& recording = *parse.recording;

    // A replay never writes over a player's progress: its records come from the file.
    fs::path folder;
    if (commandLine.dataDir) {
        folder = *commandLine.dataDir;
        std::string unreadable;
        // An unreadable record also counts as something to protect, so the folder is refused even
        // when the list came back empty. A folder that does not exist yet passes.
        if (!ReadRecords(folder, &unreadable).empty() || !unreadable.empty()) {
            Say(stderr, fmt::format("clackway: cannot replay into {}: it holds saved records, which the replay would "
                                    "overwrite; give an empty or new folder, or no --data-dir for a temporary one",
                                    folder.string()));
            return Code(ExitCode::Usage);
        }
    } else if (const auto fresh = FreshTemporaryFolder()) {
        folder = *fresh;
    } else {
        Say(stderr, "clackway: cannot replay: no temporary folder could be made; give one with --data-dir");
        return Code(ExitCode::Failed);
    }
    // The folder is set before the log opens and before the game runs, so that records saved
    // during the replay land there and not among the player's own.
    engine::save::DataFolder::Set(folder);
    engine::Log::OpenFile(folder.string());
    Say(stdout, fmt::format("Replaying {} ({} frames, recorded by Clackway {}) in the data folder {}", file.string(),
                            recording.frames.size(), recording.version, folder.string()));
    for (const StoredFile& record : recording.startRecords)
        if (!engine::save::AtomicFile::Write(folder / record.name, record.contents)) {
            Say(stderr,
                fmt::format("clackway: cannot replay: {} could not be written", (folder / record.name).string()));
            return Code(ExitCode::Failed);
        }
    // The start records are on disk before the services are reset, so a record loaded from here on
    // is one the recording began with.
    GameApplication::ResetProcessWideServices();
    // Kept as a local of the whole function, so the pinned time holds through the run and is
    // removed on whichever return follows.
    const PinnedAnalyticsClock clock(recording.startTicks);

    // The hands do not run: every input comes from the file. The advert mode is in the events too.
    CommandLine replay = commandLine;
    // The seed and the options that shape play come from the file, whatever the command line says.
    // Headless is left as the command line has it, so a run recorded in a window can be replayed
    // without one and the other way round.
    replay.seed = recording.seed;
    replay.autoplay = false;
    replay.ads.clear();
    replay.levels = recording.options.levels;
    replay.mistakes = recording.options.mistakes;
    replay.stats = recording.options.stats;
    // Cleared so that a replay does not record itself.
    replay.record.reset();

    RunPlayer player(recording);
    // The tape is the link to the front ends: it carries the player in and brings the printed
    // lines and the error count out.
    RunTape tape;
    tape.player = &player;
    {
        bool played = false;
        if (!replay.headless) {
            std::string why;
            // The window lives only inside this branch and is gone before the results are
            // compared. If none can be opened, played stays false and the headless run takes over.
            if (auto window = OpenDesktopWindow(why)) {
                // The run's own exit code is dropped, because the outcome is decided from the tape
                // and the saved records.
                static_cast<void>(RunDesktop(replay, *window, &tape));
                played = true;
            } else {
                Say(stdout, fmt::format("No desktop window here ({}): replaying headless.", why));
            }
        }
        if (!played) static_cast<void>(RunHeadless(replay, &tape));
    }
    const int errors = tape.errors;
    // Frames left over mean the recording was not played to its end. Comparing would then list
    // differences that only come from stopping early, so this is reported by itself.
    if (player.frame() < recording.frames.size()) {
        Say(stderr, fmt::format("clackway: the replay stopped at frame {} of {} (the window was closed)",
                                player.frame(), recording.frames.size()));
        return Code(ExitCode::Failed);
    }

    std::string unreadable;
    const std::vector<StoredFile> records = ReadRecords(folder, &unreadable);
    std::vector<std::string> why = Differences(recording, tape.lines, errors, records);
    // A record that could not be read counts as a difference, since nothing shows that it matches.
    if (!unreadable.empty()) why.push_back(unreadable);
    if (!why.empty()) {
        std::string text = fmt::format("clackway: the replay of {} did not repeat the recording:", file.string());
        for (const std::string& reason : why) text += "\n  " + reason;
        Say(stderr, text);
        return Code(ExitCode::Failed);
    }
    Say(stdout, fmt::format("The replay repeated the recording exactly: {} lines, {} saved records, {} error(s)",
                            tape.lines.size(), records.size(), errors));
    return Code(ExitCode::Ok);
}

}  // namespace clackway
