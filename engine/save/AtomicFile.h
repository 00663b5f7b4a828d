#pragma once
// Whole-file reads and crash-safe whole-file writes for the data folder: a write leaves either the old
// or the new contents on disk, never a mix, even after a crash or power loss. Files go through FileSystem::Current().
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::save {

class AtomicFile {
public:
    // Writes to "<file>.tmp" in the same folder, syncs it, renames it over the file and syncs the folder.
    // Logs and answers false when any step fails; the old file is then untouched.
    static bool Write(const std::filesystem::path& file, std::string_view contents);

    // The whole file, or nothing when it does not exist. Read errors are logged and answer nothing too.
    static std::optional<std::string> Read(const std::filesystem::path& file);

    // Moves an unreadable file to "<file>.corrupt-<n>" (first free n from 1) so it survives for a bug
    // report; answers the new path, or nothing when the move failed (logged).
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file);
};

}  // namespace engine::save
