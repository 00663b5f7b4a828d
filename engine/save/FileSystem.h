#pragma once
// The few file operations the save layer stands on. The disk is the default; a program may put another one in its
// place once at start-up, before any record is read or written (the fuzz targets keep their data in memory).
// Every operation answers an empty error_code on success, else the error the disk would report (std::errc values).
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace engine::save {

class FileSystem {
public:
    // What a path names.
    enum class Entry { Missing, File, Other };

    virtual ~FileSystem() = default;

    // Creates or empties the file, writes all of contents and, on disk, syncs them to the device before answering.
    virtual std::error_code WriteSynced(const std::filesystem::path& file, std::string_view contents) = 0;
    // Replaces contents with the whole file (no_such_file_or_directory when there is none).
    virtual std::error_code Read(const std::filesystem::path& file, std::string& contents) = 0;
    // Gives the file the new name in one step, replacing a file already there.
    virtual std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Gives the file a second name; file_exists when the name is taken, so nothing is ever overwritten.
    virtual std::error_code Link(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Removes a file (never a folder).
    virtual std::error_code Remove(const std::filesystem::path& file) = 0;
    // Makes the names in the folder (new files, renames) survive a power loss.
    virtual std::error_code SyncFolder(const std::filesystem::path& folder) = 0;
    // Creates the folder and its missing parents; succeeds when it is there already.
    virtual std::error_code CreateFolders(const std::filesystem::path& folder) = 0;
    // A regular file, something else (a folder, or a path that cannot be examined), or nothing.
    virtual Entry EntryAt(const std::filesystem::path& path) = 0;

    // The file system in use.
    static FileSystem& Current();
    // Puts fileSystem in use (it must outlive its use); nullptr goes back to the disk.
    static void Use(FileSystem* fileSystem);
    // The real files, with their durability guarantees.
    static FileSystem& Disk();
};

}  // namespace engine::save
