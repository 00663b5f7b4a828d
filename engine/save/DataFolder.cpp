/*
 * Picks the data folder from the command line, the environment or the user's home, and holds it in
 * one process-wide optional. Set fills that optional, and path() fills it on first use if nothing
 * else has. Folders are created through FileSystem::Current(), so a replacement file system has to
 * be in use before the first Set or path(). Nothing here locks, so that first call belongs before
 * other threads ask for the path.
 */
#include "engine/save/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/save/FileSystem.h"

namespace engine::save {
namespace {

std::optional<std::filesystem::path>& Current() {
    static std::optional<std::filesystem::path> current;
    return current;
}

// An unset variable and one set to nothing both give an empty view, so callers treat them alike.
// The view points into the environment and is meant for immediate use.
std::string_view Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

std::filesystem::path HomeFolder() {
    if (const std::string_view home = Env("HOME"); !home.empty()) return std::filesystem::path(home);
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return std::filesystem::current_path();
}

}  // namespace

std::optional<std::string> DataFolder::FromCommandLine(std::span<const char* const> args) {
    constexpr std::string_view option = "--data-dir";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!args[i]) continue;
        const std::string_view arg = args[i];
        // "--data-dir" as the last argument has no value and is passed over.
        if (arg == option && i + 1 < args.size() && args[i + 1]) return std::string(args[i + 1]);
        // For "--data-dir=/tmp/x" the option is 10 characters, index 10 is '=', and the value
        // starts at 11. "--data-dirs" fails the '=' test.
        if (arg.starts_with(option) && arg.size() > option.size() && arg[option.size()] == '=')
            return std::string(arg.substr(option.size() + 1));
    }
    return std::nullopt;
}

std::filesystem::path DataFolder::Resolve(std::string_view commandLineDir) {
    if (!commandLineDir.empty()) return std::filesystem::path(commandLineDir);
    if (const std::string_view fromEnv = Env("CLACKWAY_DATA_DIR"); !fromEnv.empty())
        return std::filesystem::path(fromEnv);
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (const std::string_view xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return std::filesystem::path(xdg) / "clackway";
    return HomeFolder() / ".local" / "share" / "clackway";
}

void DataFolder::Initialize(std::string_view commandLineDir) {
    Set(Resolve(commandLineDir));
}

void DataFolder::Set(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    // An absolute path keeps the folder fixed if the working directory changes later; if it cannot
    // be worked out, the path is used as given.
    if (error) absolute = folder;
    if (const std::error_code created = FileSystem::Current().CreateFolders(absolute))
        Log::Error("Cannot create the data folder {}: {}", absolute.string(), created.message());
    Current() = std::move(absolute);
}

const std::filesystem::path& DataFolder::path() {
    if (!Current()) Initialize();
    return *Current();
}

}  // namespace engine::save
