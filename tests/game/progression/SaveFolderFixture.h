/*
 * Points the save system at a folder named after the running suite and test, so tests do not see
 * each other's entries. SetUp clears that folder, then switches to it, then resets the records, so
 * a record first read inside the test comes from the new place. The entry helpers work on the
 * files directly, past the records' cache, which lets a test plant a file or look at what was
 * saved.
 */
#pragma once
// A fresh data folder per test, with every cached save record dropped before and after.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/save/DataFolder.h"
#include "game/progression/SaveDataInstances.h"

namespace clackway::testing {

class SaveFolderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("CLACKWAY_DATA_DIR");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _folder = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) / "progression" /
                  (std::string(info->test_suite_name()) + "." + info->name());
        // TearDown removes no files, so a finished test's entries stay on disk until its next run
        // clears them here.
        std::filesystem::remove_all(_folder);
        engine::save::DataFolder::Set(_folder);
        SaveDataInstances::ResetAllForTests();
        engine::Log::SetConsoleEnabled(false);
    }

    void TearDown() override {
        SaveDataInstances::ResetAllForTests();
        engine::Log::SetConsoleEnabled(true);
    }

    const std::filesystem::path& folder() const { return _folder; }
    std::filesystem::path EntryFile(std::string_view key) const { return _folder / (std::string(key) + ".json"); }
    bool EntryExists(std::string_view key) const { return std::filesystem::exists(EntryFile(key)); }

    void WriteEntry(std::string_view key, std::string_view text) const {
        std::ofstream(EntryFile(key), std::ios::binary) << text;
    }
    std::string ReadEntry(std::string_view key) const {
        // A missing file and an empty one both come back as an empty string; EntryExists tells
        // them apart.
        std::ifstream in(EntryFile(key), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static bool LogHas(const engine::LogCapture& log, engine::LogLevel level, std::string_view part) {
        for (const auto& line : log.lines())
            if (line.level == level && line.text.find(part) != std::string::npos) return true;
        return false;
    }

private:
    std::filesystem::path _folder;
};

}  // namespace clackway::testing
