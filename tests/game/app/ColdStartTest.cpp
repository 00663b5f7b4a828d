// A start that opens the window while the content is checked on a worker: broken content still stops it with exit
// code 2 and the error naming the file, and leaves no data folder behind (nor a window on show, nor a size file).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "tests/support/ProgramRun.h"

namespace clackway {
namespace {

namespace fs = std::filesystem;

TEST(ColdStart, BrokenContentStopsAWindowStartBeforeTheDataFolder) {
    engine::resources::Resources& resources = engine::resources::Resources::Instance();
    const fs::path original = resources.contentDir();
    const fs::path scratch = testing::FreshFolder("cold-start", "broken");
    const fs::path copy = scratch / "content";
    fs::copy(original, copy, fs::copy_options::recursive);
    const fs::path broken = copy / "stages" / "set02" / "Stage07.json";
    std::ofstream(broken, std::ios::trunc) << "{ \"floors\": ";
    resources.setContentDir(copy);

    const fs::path data = scratch / "data";
    engine::LogCapture log;
    // No --headless: where there is a display the window opens while the check runs; where there is none the
    // start would fall back to a headless run. Either way the content decides first.
    const int code = testing::RunWith({"--levels", "1", "--data-dir", data.string()});
    resources.setContentDir(original);

    EXPECT_EQ(code, 2);
    EXPECT_FALSE(fs::exists(data)) << "nothing may be saved";
    bool named = false;
    for (const auto& line : log.lines())
        named = named || (line.level == engine::LogLevel::Error && line.text.starts_with("cannot start: ") &&
                          line.text.find(broken.string()) != std::string::npos);
    EXPECT_TRUE(named) << "the error names the broken file";
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
}

}  // namespace
}  // namespace clackway
