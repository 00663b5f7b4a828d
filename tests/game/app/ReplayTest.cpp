// Recorded runs played back: a recorded autoplay run (mistakes, rotating advert modes, starting from saved progress)
// replays in a fresh data folder with the same lines and the same saved records; files that are not a replay of this
// version, and data folders holding a player's records, are refused with exit code 2; an edited input that changes
// the outcome fails the replay's comparison with exit code 1. The file reader is checked directly on a table of
// damaged files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/app/Program.h"
#include "game/app/ReplayFile.h"
#include "game/app/ReplayRun.h"
#include "game/scenes/GameApplication.h"
#include "game/services/NativeUtils.h"
#include "tests/support/ProgramRun.h"

namespace clackway {
namespace {

namespace fs = std::filesystem;
using testing::FileText;
using testing::ReportLines;
using testing::RunWith;
using testing::WriteText;

// The fixture makes one real recording, and its tests replay that file, or altered copies of it,
// through the program's command line, judging exit code, printed text and saved records. The
// recording's data folder is shared and has to stay unchanged, because tests reread it as the
// expected result. The ReplayFileTest cases skip the program and pass a small hand-built recording
// through WriteReplay and ParseReplay. This helper gives a test its own folder under the common
// "replay" group.
fs::path Fresh(const std::string& name) {
    return testing::FreshFolder("replay", name);
}

// One recording shared by the tests: level 1 played first (so the recording starts from saved progress), then two
// levels recorded with mistakes and the advert modes in turn.
class ReplayTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The order matters: the level 1 run must finish
    // in the same data folder before the recording starts, or the recording would begin without
    // progress.
    static void SetUpTestSuite() {
        _folder = Fresh("recorded");
        // The recording lies beside the data folder's parent, not inside it, so it never appears
        // among the records being compared.
        _file = _folder.parent_path() / "recorded.replay";
        const std::string data = (_folder / "data").string();
        // Records cached by an earlier run in this process must not leak into the new data folder.
        GameApplication::ResetProcessWideServices();
        ASSERT_EQ(RunWith({"--headless", "--autoplay", "--levels", "1", "--data-dir", data}), 0);
        ::testing::internal::CaptureStdout();
        // The mistake rate and the seed go together: a later test expects this run to contain a
        // failed attempt, so changing either can break it.
        const int code = RunWith({"--headless", "--autoplay", "--levels", "2", "--mistakes", "0.6", "--ads", "rotate",
                                  "--seed", "7", "--data-dir", data, "--record", _file.string()});
        // The capture ends before the assertion, because a failed ASSERT returns at once and
        // googletest allows only one stdout capture at a time. The tests below keep the same
        // order.
        _recordedOut = ::testing::internal::GetCapturedStdout();
        ASSERT_EQ(code, 0) << _recordedOut;
    }

    // Reads the folder again on each call, so a test that changed it would change what the others
    // expect.
    static std::vector<StoredFile> RecordedRecords() { return ReadRecords(_folder / "data"); }

    // Static because SetUpTestSuite has no fixture object and each test gets a new one; the tests
    // only read them.
    static fs::path _folder;
    static fs::path _file;
    static std::string _recordedOut;
};

fs::path ReplayTest::_folder;
fs::path ReplayTest::_file;
std::string ReplayTest::_recordedOut;

TEST_F(ReplayTest, AReplayInAFreshFolderPrintsTheSameLinesAndSavesTheSameRecords) {
    const std::vector<std::string> recorded = ReportLines(_recordedOut);
    // Also guards front() below, which must not be called on an empty vector.
    ASSERT_GE(recorded.size(), 3u) << _recordedOut;
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(recorded.front().rfind("level 2: ", 0), 0u) << "the recording starts from saved progress";
    // Without a failed attempt the replay would prove nothing about retries.
    EXPECT_NE(_recordedOut.find("failed"), std::string::npos) << "the mistakes should fail an attempt:\n"
                                                              << _recordedOut;

    const fs::path into = Fresh("replayed") / "data";
    ::testing::internal::CaptureStdout();
    const int code = RunWith({"--headless", "--replay", _file.string(), "--data-dir", into.string()});
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0) << out;
    EXPECT_EQ(ReportLines(out), recorded) << out;
    EXPECT_NE(out.find("The replay repeated the recording exactly"), std::string::npos) << out;
    // Equal lines alone could hide a difference in what was saved, so the records are compared as
    // well.
    EXPECT_EQ(ReadRecords(into), RecordedRecords());
}

TEST_F(ReplayTest, WithoutADataFolderAReplayUsesAFreshTemporaryOneAndSaysWhere) {
    ::testing::internal::CaptureStdout();
    const int code = RunWith({"--headless", "--replay", _file.string()});
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0) << out;
    const std::string marker = "in the data folder ";
    const std::size_t at = out.find(marker);
    ASSERT_NE(at, std::string::npos) << out;
    // The path runs from the end of the marker to the end of that line. With the marker at 10 and
    // its 19 characters, a newline at 60 gives 31 characters from position 29.
    const fs::path used = out.substr(at + marker.size(), out.find('\n', at) - at - marker.size());
    EXPECT_NE(used, _folder / "data");
    EXPECT_EQ(ReadRecords(used), RecordedRecords());
    // The program picked this folder itself, so the test has to remove it.
    fs::remove_all(used);
}

TEST_F(ReplayTest, AFolderHoldingSavedRecordsIsRefusedAndLeftAsItWas) {
    const fs::path player = _folder / "data";
    const std::vector<StoredFile> before = ReadRecords(player);
    // With no records to begin with, the refusal would not be exercised and the final comparison
    // would pass trivially.
    ASSERT_FALSE(before.empty());
    ::testing::internal::CaptureStderr();
    const int code = RunWith({"--headless", "--replay", _file.string(), "--data-dir", player.string()});
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find("holds saved records"), std::string::npos) << err;
    // The other tests rely on this too, since the folder is the one RecordedRecords reads.
    EXPECT_EQ(ReadRecords(player), before);
}

TEST_F(ReplayTest, FilesThatAreNotAReplayOfThisVersionAreRefusedWithExitCodeTwo) {
    const std::string text = FileText(_file);
    // Only the version is changed, so the rest of the file stays a valid recording and the refusal
    // can come from nothing else.
    nlohmann::json other = nlohmann::json::parse(text);
    other["version"] = "0.0.1-other";
    const struct {
        const char* name;
        std::string contents;
        // Each of these must appear in the error text; the version case wants both the recorded
        // version and the running one.
        std::vector<std::string> said;
    } cases[] = {
        {"other-version", other.dump(), {"0.0.1-other", NativeUtils::GetVersion()}},
        {"truncated", text.substr(0, text.size() / 2), {"not a replay file"}},
        {"empty", "", {"not a replay file"}},
    };
    for (const auto& c : cases) {
        const fs::path file = _folder.parent_path() / (std::string(c.name) + ".replay");
        WriteText(file, c.contents);
        // The folder itself is passed, not a "data" child as in other tests, because is_empty
        // throws when the path does not exist.
        const fs::path into = Fresh(std::string("refused-") + c.name);
        ::testing::internal::CaptureStderr();
        const int code = RunWith({"--headless", "--replay", file.string(), "--data-dir", into.string()});
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2) << c.name;
        for (const std::string& said : c.said) EXPECT_NE(err.find(said), std::string::npos) << c.name << ": " << err;
        EXPECT_TRUE(fs::is_empty(into)) << c.name << ": a refused replay writes nothing";
    }
    ::testing::internal::CaptureStderr();
    // A file that cannot be found gets the same exit code; its message is captured only to keep it
    // out of the test output.
    EXPECT_EQ(RunWith({"--headless", "--replay", (_folder / "missing.replay").string()}), 2);
    static_cast<void>(::testing::internal::GetCapturedStderr());
}

TEST_F(ReplayTest, AnEditedInputThatChangesTheOutcomeFailsTheComparison) {
    nlohmann::json edited = nlohmann::json::parse(FileText(_file));
    // The middle third of the steering moves is mirrored sideways: the player leaves its route there.
    nlohmann::json& frames = edited["frames"];
    // Pointers into the parsed document, so edits through them reach the dump below. They stay
    // valid because nothing is added to or removed from the arrays after they are collected.
    // Element 0 of a frame is its time step, which is why the events are read from 1.
    std::vector<nlohmann::json*> moves;
    for (nlohmann::json& frame : frames)
        for (std::size_t e = 1; e < frame.size(); ++e)
            if (frame[e][0] == "m") moves.push_back(&frame[e]);
    int mirrored = 0;
    // With 900 moves this covers indexes 300 to 599. Element 2 is the sideways position, so 300
    // becomes 780 and 540 stays where it is.
    for (std::size_t i = moves.size() / 3; i < 2 * moves.size() / 3; ++i, ++mirrored)
        (*moves[i])[2] = 1080.0 - (*moves[i])[2].get<double>();
    // A short recording could leave too few changed moves to alter the outcome, so the test
    // demands a sizeable edit first.
    ASSERT_GT(mirrored, 100);
    const fs::path file = _folder.parent_path() / "edited.replay";
    WriteText(file, edited.dump());
    const fs::path into = Fresh("edited") / "data";
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int code = RunWith({"--headless", "--replay", file.string(), "--data-dir", into.string()});
    const std::string err = ::testing::internal::GetCapturedStderr();
    static_cast<void>(::testing::internal::GetCapturedStdout());
    // The edited file is still well formed, so it is played and fails with 1, unlike the refused
    // files, which give 2.
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("did not repeat the recording"), std::string::npos) << err;
}

// The damage table below edits this recording by position, so the order of the first frame's
// events matters: advert mode, screen, pointer down.
ReplayRecording SmallRecording() {
    ReplayRecording recording;
    recording.version = "1.2.3";
    // Above 2147483647, so a signed 32-bit reading would change it; the ticks on the next line
    // need more than 32 bits.
    recording.seed = 4000000000u;
    recording.startTicks = 638000000000000000;
    recording.options.autoplay = true;
    recording.options.ads = "rotate";
    recording.options.mistakes = 0.3f;
    recording.startRecords = {{"Skin.json", "{\"_keyCount\": 2}"}, {"settings.json", "{}"}};
    using Kind = ReplayEvent::Kind;
    // The list is flat and the frames below share it out. Negative and very large coordinates are
    // included to show that positions are not limited to the screen.
    recording.events = {{Kind::AdsMode, 2, {}, 0.0f},
                        {Kind::Screen, 0, {540.0f, 960.0f}, 2.0f},
                        {Kind::PointerDown, 0, {1.5f, 2.25f}},
                        {Kind::PointerMove, 3, {-7.1f, 1e5f}},
                        {Kind::BackKey},
                        {Kind::ReviewAnswer, 1},
                        {Kind::Pause},
                        {Kind::Resume},
                        {Kind::PointerUp, 0, {3.0f, 4.0f}},
                        {Kind::RunEnd}};
    // After the time step come the index of the frame's first event and the number of events. The
    // frames take events 0 to 2, none, and 3 to 9, which uses up all ten. Steps such as 1/60 have
    // no exact decimal form, so they test the precision of the text.
    recording.frames = {{1.0f / 60.0f, 0, 3}, {0.1f, 3, 0}, {0.0123456789f, 3, 7}};
    recording.outcome.lines = {"level 1: cleared, coins 0, keys 0, dominoes 23", "cleared 1 of 1 attempts"};
    recording.outcome.records = {{"LevelProgress.json", "{\n\t\"_level\": 2\n}"}};
    recording.outcome.errors = 1;
    recording.outcome.exitCode = 1;
    return recording;
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackEqual) {
    const ReplayRecording recording = SmallRecording();
    // The version passed here must equal the recording's own, or the parser refuses the file.
    const ReplayParse parse = ParseReplay(WriteReplay(recording), "1.2.3");
    ASSERT_TRUE(parse.recording) << parse.error;
    const ReplayRecording& back = *parse.recording;
    EXPECT_EQ(back.seed, recording.seed);
    EXPECT_EQ(back.startTicks, recording.startTicks);
    EXPECT_EQ(back.options.ads, "rotate");
    // Compared exactly, without a tolerance: the float must survive the trip through text
    // unchanged.
    EXPECT_EQ(back.options.mistakes, 0.3f);
    EXPECT_EQ(back.startRecords, recording.startRecords);
    EXPECT_EQ(back.frames, recording.frames) << "time steps are kept to the bit";
    EXPECT_EQ(back.events, recording.events);
    EXPECT_EQ(back.outcome.lines, recording.outcome.lines);
    EXPECT_EQ(back.outcome.records, recording.outcome.records);
    EXPECT_EQ(back.outcome.errors, 1);
}

TEST(ReplayFileTest, DamagedFilesAreRefusedWithAReason) {
    const nlohmann::json good = nlohmann::json::parse(WriteReplay(SmallRecording()));
    // Each edit works on a fresh copy of the good document, so a case carries just its own damage
    // and the cases cannot affect one another.
    const auto with = [&good](const auto& edit) {
        nlohmann::json copy = good;
        edit(copy);
        return copy.dump();
    };
    using J = nlohmann::json;
    // Most rows edit the parsed document, but broken JSON, the deep nesting and the invalid byte
    // are written as raw text; dump() would throw on a string that is not valid UTF-8. In the
    // edits, frames[0][3] is the first frame's third event, as index 0 holds the time step.
    const struct {
        const char* name;
        std::string bytes;
        // A fragment the error must contain, so the rest of the wording can change freely.
        const char* said;
    } cases[] = {
        {"not JSON", "{\"format\": ", "not a replay file"},
        {"another format", with([](J& j) { j["format"] = "something"; }), "not a replay file"},
        {"a later format", with([](J& j) { j["formatVersion"] = 2; }), "format 2"},
        {"another version", with([](J& j) { j["version"] = "9.9"; }),
         "recorded by Clackway 9.9, but this is Clackway 1.2.3"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), "nested"},
        {"an unknown field", with([](J& j) { j["extra"] = 1; }), "unknown field \"extra\""},
        {"no frames", with([](J& j) { j.erase("frames"); }), "no \"frames\""},
        {"a negative time step", with([](J& j) { j["frames"][0][0] = -0.5; }), "frame 0 time step"},
        {"a huge time step", with([](J& j) { j["frames"][0][0] = 1e300; }), "frame 0 time step"},
        {"a pointer id out of range", with([](J& j) { j["frames"][0][3][1] = 16; }), "pointer"},
        {"an unknown event", with([](J& j) { j["frames"][0][1] = J::array({"z"}); }), "unknown kind"},
        {"an event missing parts", with([](J& j) {
             // A pointer press with its id but no coordinates.
             j["frames"][0][3] = J::array({"d", 0});
         }),
         "parts"},
        {"a screen of no size", with([](J& j) { j["frames"][0][2][1] = 0; }), "width"},
        {"an unknown advert mode", with([](J& j) { j["frames"][0][1][1] = "always"; }), "advert mode"},
        {"a record outside the folder", with([](J& j) { j["startRecords"]["../x.json"] = "{}"; }),
         "not a saved record"},
        {"a seed that is not whole", with([](J& j) { j["seed"] = 1.5; }), "\"seed\""},
        {"a line that is not text", with([](J& j) { j["end"]["lines"][0] = 3; }), "line 1"},
        {"invalid text", "{\"format\": \"\xff\"}", "not a replay file"},
    };
    for (const auto& c : cases) {
        const ReplayParse parse = ParseReplay(c.bytes, "1.2.3");
        // The printed input is cut to 400 characters because the nesting case is 200000 long.
        EXPECT_FALSE(parse.recording) << c.name << ": " << c.bytes.substr(0, 400);
        // The reason is checked as well, since a file refused for some other fault would otherwise
        // pass.
        EXPECT_NE(parse.error.find(c.said), std::string::npos) << c.name << ": " << parse.error;
    }
}

}  // namespace
}  // namespace clackway
