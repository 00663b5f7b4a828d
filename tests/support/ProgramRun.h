#pragma once
// The whole program run as main() runs it, for the front-end tests, and the files and lines it leaves behind.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/Program.h"

namespace clackway::testing {

// An empty folder `group`/`name` under CLACKWAY_DATA_DIR (each test program gets its own there) or the temporary
// folder.
inline std::filesystem::path FreshFolder(std::string_view group, std::string_view name) {
    const char* root = std::getenv("CLACKWAY_DATA_DIR");
    const std::filesystem::path path =
        (root ? std::filesystem::path(root) : std::filesystem::temp_directory_path()) / group / name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

// The program's exit code for these arguments (argv[0] is supplied).
inline int RunWith(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"clackway"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    return RunProgram(argv);
}

// A file's bytes, or empty when it is missing.
inline std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The attempt lines ("level ...", "cleared ...") of a run's standard output, in order.
inline std::vector<std::string> ReportLines(const std::string& out) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < out.size()) {
        const std::size_t end = out.find('\n', from);
        const std::string line = out.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (line.rfind("level ", 0) == 0 || line.rfind("cleared ", 0) == 0) lines.push_back(line);
        if (end == std::string::npos) break;
        from = end + 1;
    }
    return lines;
}

}  // namespace clackway::testing
