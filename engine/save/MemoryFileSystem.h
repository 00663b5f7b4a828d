#pragma once
// Files and folders kept in memory, answering every operation with the errors the disk would give: for the fuzz
// targets, which would otherwise spend most of their time syncing files, and for tests of the layer above.
// A link is a copy rather than a shared file (the save layer never writes a file in place once it is named), and
// folders can be made but not moved.
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/save/FileSystem.h"

namespace engine::save {

class MemoryFileSystem final : public FileSystem {
public:
    std::error_code WriteSynced(const std::filesystem::path& file, std::string_view contents) override;
    std::error_code Read(const std::filesystem::path& file, std::string& contents) override;
    std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    std::error_code Link(const std::filesystem::path& from, const std::filesystem::path& to) override;
    std::error_code Remove(const std::filesystem::path& file) override;
    std::error_code SyncFolder(const std::filesystem::path& folder) override;
    std::error_code CreateFolders(const std::filesystem::path& folder) override;
    Entry EntryAt(const std::filesystem::path& path) override;

    // Every file, sorted by path.
    std::vector<std::filesystem::path> Files() const;
    // Removes every file; the folders stay.
    void RemoveAllFiles();

private:
    // A key is a path in normal form without a trailing separator; the paths the save layer makes are already
    // in that form, so they are used as they are, with no copy.
    class Key {
    public:
        explicit Key(const std::filesystem::path& path);
        Key(const Key&) = delete;
        Key& operator=(const Key&) = delete;
        std::string_view view() const { return _view; }

    private:
        std::string _normalised;
        std::string_view _view;
    };

    Entry EntryOf(std::string_view key) const;
    // Whether anything, file or folder, lies inside the folder at key.
    bool HoldsAnything(std::string_view key) const;
    // Whether a name could be made or looked up at key: its folder must exist.
    std::error_code CheckParent(std::string_view key) const;
    // What a rename or link from `key` meets unless it names a file in an existing folder; a folder gives `onFolder`.
    std::error_code CheckSourceFile(std::string_view key, std::errc onFolder) const;

    mutable std::mutex _mutex;
    std::map<std::string, std::string, std::less<>> _files;
    std::set<std::string, std::less<>> _folders;
};

}  // namespace engine::save
