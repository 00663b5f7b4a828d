// Recorded runs and the desktop window: an autoplay recorded in the window replays headless (a player's bug report
// read on a machine without a screen) and in the window, and a headless recording replays in the window, each with
// the same attempt lines and saved records. A replay in the window closes by itself when its recording is over.
// A window run that plays on after its autoplay, at the frame limiter's real frame times, until the window is closed,
// replays headless all the same. The windows open on a virtual X display of this process; the tests skip, with the
// reason, where none comes up.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/save/DataFolder.h"
#include "engine/window/DesktopWindow.h"
#include "engine/window/VirtualDisplay.h"
#include "game/app/DesktopFrontEnd.h"
#include "game/app/Program.h"
#include "game/app/ReplayFile.h"
#include "game/app/ReplayRun.h"
#include "game/scenes/GameApplication.h"
#include "game/services/NativeUtils.h"
#include "tests/support/ProgramRun.h"

namespace clackway {
namespace {

namespace fs = std::filesystem;
using engine::window::DesktopWindow;
using testing::ReportLines;

// A quarter of the default window's area: the same shape, drawn four times faster by a software GL.
constexpr glm::ivec2 WINDOW_SIZE{DesktopWindow::DEFAULT_WIDTH / 2, DesktopWindow::DEFAULT_HEIGHT / 2};
constexpr const char* NO_WINDOW = "No desktop window here";

const std::optional<std::string>& VirtualDisplayName() {
    static const engine::window::VirtualDisplay display;
    return display.name();
}

fs::path Fresh(const std::string& name) {
    return testing::FreshFolder("replay-window", name);
}

// A data folder whose window opens small (a replay's records are written into it; the window's size is no record).
fs::path SmallWindowFolder(const std::string& name) {
    const fs::path folder = Fresh(name);
    EXPECT_TRUE(DesktopWindow::StoreSize(folder / DesktopWindow::SIZE_FILE_NAME, WINDOW_SIZE));
    return folder;
}

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

Outcome RunWith(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"clackway"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Outcome outcome;
    outcome.code = RunProgram(argv);
    outcome.err = ::testing::internal::GetCapturedStderr();
    outcome.out = ::testing::internal::GetCapturedStdout();
    return outcome;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two recordings shared by the tests, of the same autoplay: one made in the window, one headless.
class ReplayWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* name : {"DISPLAY", "SDL_VIDEODRIVER"})
            if (const char* value = std::getenv(name))
                _savedEnv.emplace_back(name, value);
            else
                _savedEnv.emplace_back(name, std::nullopt);
        const auto& display = VirtualDisplayName();
        if (!display) {
            _skip = "no virtual display could be started";
            return;
        }
        ::setenv("DISPLAY", display->c_str(), 1);
        ::unsetenv("SDL_VIDEODRIVER");
        {
            engine::save::DataFolder::Set(Fresh("probe"));
            std::string why;
            if (!OpenDesktopWindow(why)) {
                _skip = "no window here: " + why;
                return;
            }
        }

        const std::vector<std::string> autoplay{"--autoplay", "--levels", "2", "--seed", "7"};
        const auto record = [&autoplay](const std::string& name, std::vector<std::string> how) {
            const fs::path data = SmallWindowFolder(name);
            Recorded recorded;
            recorded.file = data.parent_path() / (name + ".replay");
            recorded.data = data;
            how.insert(how.end(), autoplay.begin(), autoplay.end());
            how.insert(how.end(), {"--data-dir", recorded.data.string(), "--record", recorded.file.string()});
            GameApplication::ResetProcessWideServices();
            recorded.run = RunWith(how);
            recorded.lines = ReportLines(recorded.run.out);
            recorded.records = ReadRecords(recorded.data);
            return recorded;
        };
        _window = record("window", {"--quit-after-autoplay"});
        _headless = record("headless", {"--headless"});
    }

    static void TearDownTestSuite() {
        for (const auto& [name, value] : _savedEnv)
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        GameApplication::ResetProcessWideServices();
    }

    void SetUp() override {
        if (!_skip.empty()) GTEST_SKIP() << _skip;
    }

    struct Recorded {
        fs::path file;
        fs::path data;
        Outcome run;
        std::vector<std::string> lines;
        std::vector<StoredFile> records;
    };

    // Replays `recorded` into a fresh data folder and expects it to repeat the recording exactly.
    static void ExpectReplayRepeats(const Recorded& recorded, bool headless, const std::string& name) {
        ASSERT_EQ(recorded.run.code, 0) << recorded.run.out << recorded.run.err;
        ASSERT_EQ(recorded.lines.size(), 3u) << "two levels and the summary:\n" << recorded.run.out;
        const fs::path into = SmallWindowFolder(name);
        std::vector<std::string> args{"--replay", recorded.file.string(), "--data-dir", into.string()};
        if (headless) args.push_back("--headless");
        const Outcome replay = RunWith(args);
        ASSERT_EQ(replay.code, 0) << replay.out << replay.err;
        EXPECT_EQ(replay.out.find(NO_WINDOW), std::string::npos) << replay.out;
        EXPECT_EQ(ReportLines(replay.out), recorded.lines) << replay.out;
        EXPECT_NE(replay.out.find("The replay repeated the recording exactly: 3 lines"), std::string::npos)
            << replay.out;
        EXPECT_EQ(ReadRecords(into), recorded.records);
    }

    static inline std::vector<std::pair<std::string, std::optional<std::string>>> _savedEnv;
    static inline std::string _skip;
    static inline Recorded _window;
    static inline Recorded _headless;
};

TEST_F(ReplayWindowTest, AnAutoplayInTheWindowEndsWithItsRunWhenAskedAndIsRecorded) {
    ASSERT_EQ(_window.run.code, 0) << _window.run.out << _window.run.err;
    EXPECT_EQ(_window.run.out.find(NO_WINDOW), std::string::npos) << "the run should open the window:\n"
                                                                  << _window.run.out;
    EXPECT_EQ(_window.lines, _headless.lines) << "the window plays the autoplay's frames as headless does";
    EXPECT_EQ(_window.records, _headless.records);
    EXPECT_NE(_window.run.out.find("Recorded "), std::string::npos) << _window.run.out;
}

TEST_F(ReplayWindowTest, AWindowRecordingReplaysHeadless) {
    ExpectReplayRepeats(_window, true, "window-to-headless");
}

TEST_F(ReplayWindowTest, AWindowRecordingReplaysInTheWindowAndClosesWhenItIsOver) {
    ExpectReplayRepeats(_window, false, "window-to-window");
}

TEST_F(ReplayWindowTest, AHeadlessRecordingReplaysInTheWindow) {
    ExpectReplayRepeats(_headless, false, "headless-to-window");
}

// Closes the window a little while after the autoplay's run is over, as a player who watched it would.
class CloseAfterTheAutoplay {
public:
    CloseAfterTheAutoplay()
        : _sink(engine::Log::AddSink([this](engine::LogLevel, std::string_view message) {
              if (_timer == 0 && message.find("The autoplay's run is over") != std::string_view::npos)
                  _timer = SDL_AddTimer(PLAY_ON_MS, &PushQuit, nullptr);
          })) {}
    ~CloseAfterTheAutoplay() {
        engine::Log::RemoveSink(_sink);
        if (_timer != 0) SDL_RemoveTimer(_timer);
    }
    CloseAfterTheAutoplay(const CloseAfterTheAutoplay&) = delete;
    CloseAfterTheAutoplay& operator=(const CloseAfterTheAutoplay&) = delete;

    bool armed() const { return _timer != 0; }

private:
    // Long enough for a few dozen frames whose length the limiter measured.
    static constexpr Uint32 PLAY_ON_MS = 500;

    static Uint32 PushQuit(Uint32, void*) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return 0;
    }

    int _sink;
    SDL_TimerID _timer = 0;
};

TEST_F(ReplayWindowTest, AWindowRunClosedAfterItsAutoplayReplaysHeadlessAtItsRecordedFrameTimes) {
    const fs::path data = SmallWindowFolder("played-on");
    const fs::path file = data.parent_path() / "played-on.replay";
    GameApplication::ResetProcessWideServices();
    Outcome recorded;
    {
        const CloseAfterTheAutoplay closer;
        recorded = RunWith(
            {"--autoplay", "--levels", "1", "--seed", "7", "--data-dir", data.string(), "--record", file.string()});
        ASSERT_TRUE(closer.armed()) << recorded.out << recorded.err;
    }
    ASSERT_EQ(recorded.code, 0) << recorded.out << recorded.err;
    const std::vector<std::string> lines = ReportLines(recorded.out);
    ASSERT_EQ(lines.size(), 2u) << recorded.out;

    const ReplayParse parse = ParseReplay(ReadFile(file), NativeUtils::GetVersion());
    ASSERT_TRUE(parse.recording) << parse.error;
    const ReplayRecording& recording = *parse.recording;
    const auto runEnd = std::find_if(recording.events.begin(), recording.events.end(),
                                     [](const ReplayEvent& e) { return e.kind == ReplayEvent::Kind::RunEnd; });
    ASSERT_NE(runEnd, recording.events.end()) << "the recording marks where the autoplay's last line came";
    std::size_t measured = 0;
    for (const ReplayFrame& frame : recording.frames)
        if (frame.seconds != GameApplication::HEADLESS_FRAME_SECONDS) ++measured;
    EXPECT_GT(measured, 0u) << "frames after the autoplay take the limiter's real lengths";

    const fs::path into = Fresh("played-on-replayed");
    const Outcome replay = RunWith({"--headless", "--replay", file.string(), "--data-dir", into.string()});
    ASSERT_EQ(replay.code, 0) << replay.out << replay.err;
    EXPECT_EQ(ReportLines(replay.out), lines) << replay.out;
    EXPECT_EQ(ReadRecords(into), ReadRecords(data));
}

}  // namespace
}  // namespace clackway
