/*
 * Imitates a disk with a sorted map from path to contents and a sorted set of folder paths. Public
 * calls that take a path turn it into a Key, lock the mutex, and then work on the normalised text.
 * The private helpers do not lock, because their callers already hold the mutex and it is not
 * recursive. A path is never both a file and a folder: each operation that adds a name first
 * checks what is there. Folders are added with all their missing parents and are not removed
 * again.
 */
#include "engine/save/MemoryFileSystem.h"

namespace engine::save {
namespace {

std::error_code Error(std::errc code) {
    return std::make_error_code(code);
}

// True when every part between separators is a name (not empty, "." or ".."), so the path is its normal form.
bool IsNormal(std::string_view path) {
    // The leading slash is skipped so that it does not count as an empty first part; "/" alone
    // then has nothing left to check.
    std::size_t start = !path.empty() && path.front() == '/' ? 1 : 0;
    if (start == path.size()) return true;
    for (;;) {
        const std::size_t end = path.find('/', start);
        const std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
        // "a//b" and "a/b/" stop here on an empty part, "a/../b" on "..".
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

// The folder a key sits in; empty for the root and for a name relative to the current folder.
std::string_view ParentOf(std::string_view key) {
    if (key == "/") return {};
    const std::size_t slash = key.rfind('/');
    if (slash == std::string_view::npos) return {};
    // "/a" gives "/", while "/a/b" gives "/a". Keeping the slash in the first case keeps the root
    // distinct from the current folder.
    return slash == 0 ? key.substr(0, 1) : key.substr(0, slash);
}

}  // namespace

// The view points either into the caller's path, which must then outlive the key, or into the
// key's own string, which is why keys cannot be copied.
MemoryFileSystem::Key::Key(const std::filesystem::path& path) {
    const std::string& native = path.native();
    if (IsNormal(native)) {
        _view = native;
        return;
    }
    // "a/./b/../c" becomes "a/c". This works on the text alone and does not look at the stored
    // folders.
    _normalised = path.lexically_normal().generic_string();
    // "a/b/" and "a/b" name the same folder.
    while (_normalised.size() > 1 && _normalised.back() == '/') _normalised.pop_back();
    _view = _normalised;
}

FileSystem::Entry MemoryFileSystem::EntryOf(std::string_view key) const {
    // In this class Other means a folder, since just files and folders are stored.
    if (_files.find(key) != _files.end()) return Entry::File;
    // The root and the current folder always exist.
    if (key.empty() || key == "/" || key == "." || _folders.find(key) != _folders.end()) return Entry::Other;
    return Entry::Missing;
}

bool MemoryFileSystem::HoldsAnything(std::string_view key) const {
    std::string prefix(key);
    // The slash keeps "saves2/x" from counting as being inside "saves"; the root already ends in
    // one.
    if (prefix.empty() || prefix.back() != '/') prefix += '/';
    // Names with the same prefix are neighbours in sorted order, so the first entry not below the
    // prefix settles the question.
    const auto file = _files.lower_bound(prefix);
    if (file != _files.end() && file->first.starts_with(prefix)) return true;
    const auto folder = _folders.lower_bound(prefix);
    return folder != _folders.end() && folder->starts_with(prefix);
}

std::error_code MemoryFileSystem::CheckParent(std::string_view key) const {
    std::string_view parent = ParentOf(key);
    // A bare name sits in the current folder, and the root has no parent; both pass.
    if (parent.empty()) return {};
    switch (EntryOf(parent)) {
        case Entry::Other:
            return {};
        case Entry::File:
            return Error(std::errc::not_a_directory);
        case Entry::Missing:
            break;
    }
    // A path under a file is "not a folder" wherever that file sits.
    for (parent = ParentOf(parent); !parent.empty(); parent = ParentOf(parent))
        if (EntryOf(parent) == Entry::File) return Error(std::errc::not_a_directory);
    return Error(std::errc::no_such_file_or_directory);
}

std::error_code MemoryFileSystem::WriteSynced(const std::filesystem::path& file, std::string_view contents) {
    // The key is built before locking because it touches no shared state.
    const Key key(file);
    std::lock_guard lock(_mutex);
    if (const std::error_code error = CheckParent(key.view())) return error;
    if (const auto found = _files.find(key.view()); found != _files.end()) {
        found->second = contents;
        return {};
    }
    // Without this check the same path could be stored as both a file and a folder.
    if (EntryOf(key.view()) == Entry::Other) return Error(std::errc::is_a_directory);
    _files.emplace(key.view(), contents);
    return {};
}

std::error_code MemoryFileSystem::Read(const std::filesystem::path& file, std::string& contents) {
    // Cleared first so that each error path leaves the caller an empty string, as the disk version
    // does.
    contents.clear();
    const Key key(file);
    std::lock_guard lock(_mutex);
    if (const std::error_code error = CheckParent(key.view())) return error;
    if (const auto found = _files.find(key.view()); found != _files.end()) {
        contents = found->second;
        return {};
    }
    return EntryOf(key.view()) == Entry::Other ? Error(std::errc::is_a_directory)
                                               : Error(std::errc::no_such_file_or_directory);
}

// After an empty answer the key is known to be in _files, so Rename and Link use the result of
// find without checking it.
std::error_code MemoryFileSystem::CheckSourceFile(std::string_view key, std::errc onFolder) const {
    if (const std::error_code error = CheckParent(key)) return error;
    switch (EntryOf(key)) {
        case Entry::Missing:
            return Error(std::errc::no_such_file_or_directory);
        case Entry::Other:
            return Error(onFolder);
        case Entry::File:
            break;
    }
    return {};
}

std::error_code MemoryFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    const Key source(from);
    const Key target(to);
    std::lock_guard lock(_mutex);
    // Folders cannot be moved here, so a folder as the source is refused as unsupported.
    if (const std::error_code error = CheckSourceFile(source.view(), std::errc::operation_not_supported)) return error;
    if (const std::error_code error = CheckParent(target.view())) return error;
    if (EntryOf(target.view()) == Entry::Other)
        return Error(HoldsAnything(target.view()) ? std::errc::directory_not_empty : std::errc::is_a_directory);
    // Renaming a file to its own name succeeds and changes nothing. The test comes after the
    // checks, so a missing source still fails.
    if (source.view() == target.view()) return {};
    // Taking the whole node out removes the old name and lets the contents move without being
    // copied.
    auto moved = _files.extract(_files.find(source.view()));
    if (const auto replaced = _files.find(target.view()); replaced != _files.end()) {
        // The target entry stays and takes over the contents; the extracted node, with the old
        // name, is dropped on return.
        replaced->second = std::move(moved.mapped());
        return {};
    }
    moved.key() = target.view();
    _files.insert(std::move(moved));
    return {};
}

std::error_code MemoryFileSystem::Link(const std::filesystem::path& from, const std::filesystem::path& to) {
    const Key source(from);
    const Key target(to);
    std::lock_guard lock(_mutex);
    if (const std::error_code error = CheckSourceFile(source.view(), std::errc::operation_not_permitted)) return error;
    if (const std::error_code error = CheckParent(target.view())) return error;
    // A folder at the target counts as taken too. AtomicFile::SetAside relies on file_exists to
    // move on to its next number.
    if (EntryOf(target.view()) != Entry::Missing) return Error(std::errc::file_exists);
    // The copy is independent, so removing the source afterwards leaves the second name with its
    // contents.
    std::string copy = _files.find(source.view())->second;
    _files.emplace(target.view(), std::move(copy));
    return {};
}

std::error_code MemoryFileSystem::Remove(const std::filesystem::path& file) {
    const Key key(file);
    std::lock_guard lock(_mutex);
    if (const std::error_code error = CheckParent(key.view())) return error;
    if (const auto found = _files.find(key.view()); found != _files.end()) {
        _files.erase(found);
        return {};
    }
    return EntryOf(key.view()) == Entry::Other ? Error(std::errc::is_a_directory)
                                               : Error(std::errc::no_such_file_or_directory);
}

// Memory has nothing to flush, so this just checks that the folder exists and reports the errors
// for a wrong path.
std::error_code MemoryFileSystem::SyncFolder(const std::filesystem::path& folder) {
    const Key key(folder);
    std::lock_guard lock(_mutex);
    if (const std::error_code error = CheckParent(key.view())) return error;
    switch (EntryOf(key.view())) {
        case Entry::Other:
            return {};
        case Entry::File:
            return Error(std::errc::not_a_directory);
        case Entry::Missing:
            break;
    }
    return Error(std::errc::no_such_file_or_directory);
}

std::error_code MemoryFileSystem::CreateFolders(const std::filesystem::path& folder) {
    const Key key(folder);
    std::lock_guard lock(_mutex);
    // Innermost first; nothing is made unless the whole chain can be.
    std::vector<std::string_view> missing;
    // For "/a/b/c" with "/a" present, this collects "/a/b/c" and "/a/b" and stops at "/a". A file
    // on the way returns before anything is added.
    for (std::string_view up = key.view(); !up.empty(); up = ParentOf(up)) {
        const Entry entry = EntryOf(up);
        if (entry == Entry::Other) break;
        if (entry == Entry::File) return Error(std::errc::not_a_directory);
        missing.push_back(up);
    }
    // The collected views point into key, so emplace makes each one an owned string.
    for (const std::string_view name : missing) _folders.emplace(name);
    return {};
}

FileSystem::Entry MemoryFileSystem::EntryAt(const std::filesystem::path& path) {
    const Key key(path);
    std::lock_guard lock(_mutex);
    // No parent check is needed: a path under a file or in an absent folder is simply Missing, as
    // on disk.
    return EntryOf(key.view());
}

std::vector<std::filesystem::path> MemoryFileSystem::Files() const {
    std::lock_guard lock(_mutex);
    std::vector<std::filesystem::path> files;
    files.reserve(_files.size());
    for (const auto& entry : _files) files.emplace_back(entry.first);
    return files;
}

void MemoryFileSystem::RemoveAllFiles() {
    std::lock_guard lock(_mutex);
    _files.clear();
}

}  // namespace engine::save
