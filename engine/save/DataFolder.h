#pragma once
// Where the player's data (save records, stored settings, the log file) lives. Chosen once at start-up:
// the "--data-dir DIR" option, else $CLACKWAY_DATA_DIR, else $XDG_DATA_HOME/clackway, else
// ~/.local/share/clackway. Tests point it at a temporary folder with Set().
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine::save {

class DataFolder {
public:
    // The value of "--data-dir DIR" or "--data-dir=DIR" among the program's arguments, if given.
    static std::optional<std::string> FromCommandLine(std::span<const char* const> args);

    // The folder the rules above choose; commandLineDir (if not empty) wins. Creates nothing.
    static std::filesystem::path Resolve(std::string_view commandLineDir = {});

    // Resolves the folder and makes it the current one (main calls this once with the command line value).
    static void Initialize(std::string_view commandLineDir = {});

    // Makes the folder current, creating it if missing (failure to create is logged; saves then fail).
    static void Set(const std::filesystem::path& folder);

    // The current folder; resolved from the environment on first use when nothing was set.
    static const std::filesystem::path& path();
};

}  // namespace engine::save
