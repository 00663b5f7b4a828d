/*
 * Checks how the data folder is chosen and created. The command line option is read first, then
 * the choice falls through the environment variables in a fixed order, each used only when the
 * stronger ones give nothing. Environment changes go through EnvGuard, since the environment is
 * shared by the whole process and would otherwise carry over into other tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/save/DataFolder.h"

namespace engine::save {
namespace {

// Sets environment variables for one test and restores the previous values afterwards.
class EnvGuard {
public:
    void Set(const char* name, const char* value) {
        // Only the first Set of a name records its value. A second Set would otherwise save the
        // test's own value as the one to restore. A variable that was not set is stored as
        // nullopt, so that it is removed again and not left as an empty string.
        if (!_saved.contains(name)) {
            const char* old = std::getenv(name);
            _saved.emplace(name, old ? std::optional<std::string>(old) : std::nullopt);
        }
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvGuard() {
        for (const auto& [name, value] : _saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> _saved;
};

TEST(DataFolderTest, ReadsTheDataDirOption) {
    struct Case {
        std::vector<const char*> args;
        std::optional<std::string> expected;
    };
    // Both spellings of the option are accepted. The option as the last argument has no value and
    // gives nothing, and a longer word that merely starts like it does not match.
    const Case cases[] = {
        {{"clackway"}, std::nullopt},
        {{"clackway", "--data-dir", "/tmp/x"}, "/tmp/x"},
        {{"clackway", "--headless", "--data-dir=/tmp/y"}, "/tmp/y"},
        {{"clackway", "--data-dir"}, std::nullopt},
        {{"clackway", "--data-directory", "/tmp/z"}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataFolder::FromCommandLine(c.args), c.expected) << (c.args.size() > 1 ? c.args[1] : "");
    }
}

TEST(DataFolderTest, CommandLineBeatsEnvironmentBeatsXdgBeatsHome) {
    EnvGuard env;
    env.Set("HOME", "/home/player");
    env.Set("XDG_DATA_HOME", "/xdg");
    env.Set("CLACKWAY_DATA_DIR", "/from-env");
    EXPECT_EQ(DataFolder::Resolve("/from-args"), "/from-args");
    EXPECT_EQ(DataFolder::Resolve(), "/from-env");
    // An empty variable counts as not set, so the choice falls to the next one.
    env.Set("CLACKWAY_DATA_DIR", "");
    EXPECT_EQ(DataFolder::Resolve(), "/xdg/clackway");
    // A relative path here is passed over in favour of the folder under HOME.
    env.Set("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(DataFolder::Resolve(), "/home/player/.local/share/clackway");
    env.Set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(DataFolder::Resolve(), "/home/player/.local/share/clackway");
}

TEST(DataFolderTest, InitializeCreatesTheChosenFolder) {
    test::TempFolder temp;
    // Two levels deep, so that creating the folder must also create its parent.
    const auto folder = temp.path() / "a" / "b";
    DataFolder::Initialize(folder.string());
    EXPECT_EQ(DataFolder::path(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
}  // namespace engine::save
