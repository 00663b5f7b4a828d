// The program's front door: the options it offers and reads, and the starts it refuses (a bad command line, a bad
// CLACKWAY_ADS, broken content) with exit code 2 before the data folder exists.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "game/app/CommandLine.h"
#include "game/app/HeadlessFrontEnd.h"
#include "game/app/Program.h"

namespace clackway {
namespace {

namespace fs = std::filesystem;

// Drives the program in-process at two levels: the parser alone, for the option values and error
// texts, and the whole program, for its exit code and what it leaves on disk. Both go through the
// same argument builder, so a test can parse a list of words and then run with it. Refused starts
// are given a data folder path that does not exist yet, and finding it still absent afterwards
// shows that the refusal came first. The content tests work on a scratch copy that the shared
// resources object is pointed at, so that object and the environment are process-wide state which
// has to be put back after use.
std::vector<const char*> Argv(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"clackway"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    return argv;
}

CommandLine Parse(const std::vector<std::string>& args) {
    const std::vector<const char*> argv = Argv(args);
    return CommandLine::Parse(argv);
}

int RunWith(const std::vector<std::string>& args) {
    const std::vector<const char*> argv = Argv(args);
    return RunProgram(argv);
}

// This process's scratch folder: test programs running side by side must not share copies of the content.
fs::path ScratchRoot() {
    return fs::temp_directory_path() / ("clackway-command-line-" + std::to_string(::getpid()));
}

// A data folder path under the test's temporary folder that does not exist yet.
fs::path FreshDataFolder(const std::string& name) {
    // The path is only named here, not created, so a folder found there later was made by the run
    // under test.
    const fs::path path = ScratchRoot() / name;
    // One name serves every case of a loop, so a folder left by an earlier case has to go or it
    // would be blamed on the next one. A path that does not exist is no error here.
    fs::remove_all(path);
    return path;
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // Keeps the name pointer without copying the text, so the name must outlive the object; a
    // string literal does.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // Copied into a string before the variable is overwritten, because the pointer from getenv
        // may not survive setenv.
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }
    // A copy would restore the variable a second time, possibly after a later scope had set it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    // Empty when the variable was not set at all, which is different from set to an empty text:
    // the first is unset again, the second is written back.
    std::optional<std::string> _old;
};

TEST(CommandLineTest, HelpListsEveryOptionAndExitsCleanly) {
    const CommandLine help = Parse({"--help"});
    ASSERT_EQ(help.action, CommandLine::Action::Help);
    for (const char* option :
         {"--help", "--data-dir", "--headless", "--autoplay", "--levels", "--seed", "--ads", "--mistakes", "--frames",
          "--screenshot", "--audio-out", "--stats", "--record", "--replay", "--quit-after-autoplay"})
        EXPECT_NE(CommandLine::Usage().find(option), std::string::npos) << option << " missing from:\n"
                                                                        << CommandLine::Usage();
    for (const char* mode : {"ready", "never", "fail", "skip", "rotate"})
        EXPECT_NE(CommandLine::Usage().find(mode), std::string::npos) << mode;
    EXPECT_EQ(Parse({"-h"}).action, CommandLine::Action::Help);
    EXPECT_EQ(Parse({"--levels", "0", "--help"}).action, CommandLine::Action::Help) << "help wins over a bad option";
    EXPECT_EQ(RunWith({"--help"}), 0);
}

TEST(CommandLineTest, ReadsEveryOption) {
    // Mixes flags with options that take a value. The flag --stats stands right before --record,
    // so a flag that swallowed the next word would lose the recording path.
    const CommandLine line = Parse({"--headless",     "--autoplay",
                                    "--levels",       "7",
                                    "--seed",         "9",
                                    "--ads",          "skip",
                                    "--mistakes",     "0.25",
                                    "--frames",       "120",
                                    "--data-dir",     "/tmp/somewhere",
                                    "--screenshot",   "/tmp/shot.png",
                                    "--audio-out",    "/tmp/mix.wav",
                                    "--stats",        "--record",
                                    "/tmp/run.replay"});
    ASSERT_EQ(line.action, CommandLine::Action::Run) << line.error;
    EXPECT_TRUE(line.headless);
    EXPECT_TRUE(line.autoplay);
    EXPECT_EQ(line.levels, 7);
    EXPECT_EQ(line.seed, 9u);
    EXPECT_EQ(line.ads, "skip");
    EXPECT_FLOAT_EQ(line.mistakes, 0.25f);
    EXPECT_EQ(line.frames, 120);
    EXPECT_EQ(line.dataDir, "/tmp/somewhere");
    EXPECT_EQ(line.screenshot, "/tmp/shot.png");
    EXPECT_EQ(line.audioOut, "/tmp/mix.wav");
    EXPECT_TRUE(line.stats);
    EXPECT_EQ(line.record, "/tmp/run.replay");
    EXPECT_FALSE(line.replay.has_value());

    // The joined form splits at the first equals sign only: --data-dir=/tmp/a=b gives the value
    // /tmp/a=b.
    const CommandLine joined = Parse({"--levels=12", "--ads=never", "--data-dir=/tmp/a=b"});
    ASSERT_EQ(joined.action, CommandLine::Action::Run) << joined.error;
    EXPECT_EQ(joined.levels, 12);
    EXPECT_EQ(joined.ads, "never");
    EXPECT_EQ(joined.dataDir, "/tmp/a=b");

    const CommandLine defaults = Parse({});
    ASSERT_EQ(defaults.action, CommandLine::Action::Run);
    EXPECT_FALSE(defaults.headless);
    EXPECT_FALSE(defaults.dataDir.has_value());
    EXPECT_FALSE(defaults.screenshot.has_value());
    EXPECT_FALSE(defaults.audioOut.has_value());
    EXPECT_TRUE(defaults.ads.empty()) << "no --ads leaves the mode to CLACKWAY_ADS";
    EXPECT_EQ(defaults.mistakes, 0.0f);
}

TEST(CommandLineTest, BadCommandLinesExitWithTheUsageAndLeaveTheDataFolderAlone) {
    // Covers unknown options, stray words, missing or empty values, numbers out of range or of the
    // wrong form, a flag given a value and an option given twice. In "--record --headless" the
    // next option must not be taken for the file name. "nan" needs its own case because every
    // ordered comparison with it is false, so a test for below 0 or above 1 would let it through.
    const std::vector<std::vector<std::string>> cases{
        {"--bogus"},
        {"--headless", "play"},
        {"--levels"},
        {"--levels", "many"},
        {"--levels", "0"},
        {"--levels", "3.5"},
        {"--seed", "-3"},
        {"--seed", "x"},
        {"--ads", "sometimes"},
        {"--mistakes", "1.5"},
        {"--mistakes", "-0.1"},
        {"--mistakes", "often"},
        {"--mistakes", "nan"},
        {"--frames", "0"},
        {"--levels=0"},
        {"--headless=yes"},
        {"--seed", "1", "--seed", "2"},
        {"--record", "--headless"},
        {"--screenshot="},
        {"-x"},
    };
    for (const std::vector<std::string>& bad : cases) {
        const std::string shown = bad.front() + (bad.size() > 1 ? " " + bad[1] : "");
        const CommandLine line = Parse(bad);
        EXPECT_EQ(line.action, CommandLine::Action::Error) << shown;
        EXPECT_FALSE(line.error.empty()) << shown;

        const fs::path folder = FreshDataFolder("bad-command-line");
        std::vector<std::string> args{"--data-dir", folder.string(), "--headless", "--autoplay"};
        // The bad words go last, so that an option lacking its value, such as a lone --levels,
        // still has nothing after it to take as one.
        args.insert(args.end(), bad.begin(), bad.end());
        EXPECT_EQ(RunWith(args), 2) << shown;
        EXPECT_FALSE(fs::exists(folder)) << shown;
    }
}

TEST(CommandLineTest, OptionsThatNeedAnotherAreRefusedWithoutIt) {
    const std::vector<std::vector<std::string>> cases{
        {"--ads", "rotate"},
        {"--stats"},
        {"--quit-after-autoplay"},
        {"--autoplay", "--record", "a.replay", "--replay", "b.replay"},
        {"--replay", "b.replay", "--autoplay"},
        {"--replay", "b.replay", "--screenshot", "shot.png"},
    };
    for (const std::vector<std::string>& bad : cases) {
        const CommandLine line = Parse(bad);
        EXPECT_EQ(line.action, CommandLine::Action::Error) << bad.front();
        // The error has to name the option at fault, which is the first word of each case except
        // the one starting with --autoplay, where --record is looked for instead.
        EXPECT_NE(line.error.find(bad.front() == "--autoplay" ? "--record" : bad.front()), std::string::npos)
            << line.error;
    }
    // The counterpart to the refusals: with --autoplay present, the same options are accepted
    // together.
    const CommandLine rotating = Parse({"--autoplay", "--ads", "rotate", "--stats", "--quit-after-autoplay"});
    EXPECT_EQ(rotating.action, CommandLine::Action::Run) << rotating.error;
}

TEST(CommandLineTest, ABadAdvertModeInTheEnvironmentExitsBeforeTheDataFolder) {
    // The run below passes no --ads, since that option would decide the mode in place of the
    // variable.
    const ScopedEnv ads("CLACKWAY_ADS", "sometimes");
    const fs::path folder = FreshDataFolder("bad-ads-env");
    EXPECT_EQ(RunWith({"--headless", "--autoplay", "--levels", "1", "--data-dir", folder.string()}), 2);
    EXPECT_FALSE(fs::exists(folder));
}

// Points the process's resources at a copy of the shipped content for one test, and back afterwards.
class BrokenContent : public ::testing::Test {
public:
    void SetUp() override {
        _original = engine::resources::Resources::Instance().contentDir();
        _copy = ScratchRoot() / "content";
        fs::remove_all(_copy);
        // A recursive copy creates the target folder itself but not its missing parents.
        fs::create_directories(_copy.parent_path());
        fs::copy(_original, _copy, fs::copy_options::recursive);
        engine::resources::Resources::Instance().setContentDir(_copy);
    }
    void TearDown() override {
        // Pointed back before the copy is deleted, so the shared resources do not refer to a
        // folder that is gone.
        engine::resources::Resources::Instance().setContentDir(_original);
        fs::remove_all(_copy);
        std::error_code notEmpty;
        // Removes the scratch root only if it is empty; otherwise the error is swallowed and the
        // folder stays.
        fs::remove(ScratchRoot(), notEmpty);
    }

    // Public, like the two helpers below, because the case lambdas reach them through a
    // BrokenContent reference, which protected access would not allow from a derived test. An
    // empty text gives the root of the copy.
    fs::path File(const std::string& relative) const { return _copy / relative; }

    // Parses the file, lets the callback change the tree in place and writes it back, so the
    // result is still valid JSON with only the chosen value wrong. The inner scope closes the
    // reader before the same file is truncated for writing.
    void Edit(const std::string& relative, const std::function<void(nlohmann::json&)>& change) const {
        nlohmann::json json;
        {
            std::ifstream in(File(relative));
            json = nlohmann::json::parse(in);
        }
        change(json);
        std::ofstream(File(relative)) << json.dump(1);
    }

    // Replaces the whole text, so it can leave malformed JSON. The temporary stream closes at the
    // end of the statement, which puts the text on disk before anything reads it.
    void Write(const std::string& relative, const std::string& text) const { std::ofstream(File(relative)) << text; }

private:
    fs::path _original;
    fs::path _copy;
};

struct ContentCase {
    // Relative to the content root; it also labels the trace and is handed to breakIt.
    const char* file;
    // The field named in the error; empty: the whole file is at fault.
    const char* field;
    std::function<void(BrokenContent&, const std::string&)> breakIt;
};

TEST_F(BrokenContent, AMissingOrMalformedFileStopsTheStartNamingFileAndField) {
    // Three cases keep valid JSON but give a field the wrong type, one cuts the JSON short and one
    // deletes the file.
    const std::vector<ContentCase> cases{
        {"settings/application.json", "playerSettings._maxMoveSpeed",
         [](BrokenContent& c, const std::string& f) {
             c.Edit(f, [](nlohmann::json& j) { j["playerSettings"]["_maxMoveSpeed"] = "fast"; });
         }},
        {"levels/set02/Level07.json", "master.goalWidth",
         [](BrokenContent& c, const std::string& f) {
             c.Edit(f, [](nlohmann::json& j) { j["master"]["goalWidth"] = "wide"; });
         }},
        {"stages/set02/Stage07.json", "floors",
         [](BrokenContent& c, const std::string& f) { c.Edit(f, [](nlohmann::json& j) { j["floors"] = 5; }); }},
        {"catalogue/skins.json", "", [](BrokenContent& c, const std::string& f) { c.Write(f, "{ \"masters\": [ "); }},
        {"scenes/scratch.json", "", [](BrokenContent& c, const std::string& f) { fs::remove(c.File(f)); }},
    };
    const fs::path pristine = ScratchRoot() / "pristine";
    fs::remove_all(pristine);
    // Taken before the first case, as breakIt changes the working copy in place.
    fs::copy(File(""), pristine, fs::copy_options::recursive);
    for (const ContentCase& broken : cases) {
        SCOPED_TRACE(broken.file);
        // Each case starts from the shipped content with one file broken.
        fs::remove_all(File(""));
        fs::copy(pristine, File(""), fs::copy_options::recursive);
        broken.breakIt(*this, broken.file);
        // Content loaded for the previous case must not stand in for the file just broken.
        engine::resources::Resources::Instance().ClearCache();

        try {
            // Called directly first, because the exit code of the full run cannot tell which file
            // or field was blamed.
            CheckContent(engine::resources::Resources::Instance());
            ADD_FAILURE() << "the broken content passed the check";
        } catch (const engine::resources::ContentError& e) {
            // A file reached through another (a level through its set) is named at the end of the chain.
            const std::string message = e.what();
            EXPECT_NE(message.find(File(broken.file).string()), std::string::npos) << message;
            if (*broken.field) {
                EXPECT_NE(message.find(std::string("field '") + broken.field + "'"), std::string::npos) << message;
            }
        }

        // Cleared again so that the full run has to read the broken file itself.
        engine::resources::Resources::Instance().ClearCache();
        const fs::path folder = FreshDataFolder("broken-content");
        EXPECT_EQ(RunWith({"--headless", "--autoplay", "--levels", "1", "--data-dir", folder.string()}), 2);
        EXPECT_FALSE(fs::exists(folder)) << "nothing may be saved";
    }
    // Lies beside the content copy, so it must go before TearDown can remove the scratch root.
    fs::remove_all(pristine);
}

TEST_F(BrokenContent, TheShippedContentPassesTheCheck) {
    // The control for the test above: an unbroken copy passes, so the failures there come from the
    // damage and not from the copying.
    EXPECT_NO_THROW(CheckContent(engine::resources::Resources::Instance()));
}

}  // namespace
}  // namespace clackway
