/*
 * Replaces, reads and sets aside whole files through the current FileSystem, turning its error
 * codes into log lines and a false or empty answer. Replacing depends on order: the new contents
 * are synced under a temporary name before the rename exposes them, and the folder is synced last.
 * Setting aside walks numbered names until one is free.
 */
#include "engine/save/AtomicFile.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/save/FileSystem.h"

namespace engine::save {
namespace {

// A bare name such as "a.json" has no parent path, and an empty path cannot be opened for syncing,
// so "." stands in.
std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& file, std::string_view contents) {
    FileSystem& files = FileSystem::Current();
    // The suffix goes after the full name, keeping the temporary file in the same folder, since a
    // rename cannot cross file systems.
    const std::filesystem::path temp(file.native() + ".tmp");
    if (const std::error_code error = files.WriteSynced(temp, contents)) {
        Log::Error("Cannot write {}: {}", temp.string(), error.message());
        (void)files.Remove(temp);
        return false;
    }
    if (const std::error_code error = files.Rename(temp, file)) {
        Log::Error("Cannot replace {}: {}", file.string(), error.message());
        (void)files.Remove(temp);
        return false;
    }
    // Without this the rename itself may be lost on power failure, bringing the old record back.
    const std::filesystem::path folder = FolderOf(file);
    if (const std::error_code error = files.SyncFolder(folder)) {
        Log::Error("Cannot sync folder {}: {}", folder.string(), error.message());
        return false;
    }
    return true;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& file) {
    std::string contents;
    if (const std::error_code error = FileSystem::Current().Read(file, contents)) {
        // A record that was never saved has no file, so that case is answered without a log line.
        if (error != std::errc::no_such_file_or_directory)
            Log::Error("Cannot read {}: {}", file.string(), error.message());
        return std::nullopt;
    }
    return contents;
}

std::optional<std::filesystem::path> AtomicFile::SetAside(const std::filesystem::path& file) {
    FileSystem& files = FileSystem::Current();
    for (int n = 1; n < 100000; ++n) {
        const std::filesystem::path aside(file.native() + ".corrupt-" + std::to_string(n));
        // Folders and paths that cannot be examined count as taken too. With .corrupt-1 and
        // .corrupt-2 present, n reaches 3.
        if (files.EntryAt(aside) != FileSystem::Entry::Missing) continue;
        // Link + remove rather than rename, so that an aside file that appeared meanwhile is never
        // overwritten; folders without hard links fall back to rename.
        if (const std::error_code linkError = files.Link(file, aside); !linkError) {
            (void)files.Remove(file);
        } else if (linkError == std::errc::file_exists) {
            // The name was taken between the check and the link, so the next number is tried.
            continue;
        } else if (const std::error_code error = files.Rename(file, aside)) {
            Log::Error("Cannot keep {} aside: {}", file.string(), error.message());
            return std::nullopt;
        }
        (void)files.SyncFolder(FolderOf(file));
        return aside;
    }
    Log::Error("Cannot keep {} aside: too many kept files", file.string());
    return std::nullopt;
}

}  // namespace engine::save
