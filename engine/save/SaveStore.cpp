/*
 * Maps text keys to JSON files and passes the file work to AtomicFile and FileSystem. Each call
 * that takes a key goes through FileOf, which rejects a bad key before any file is touched. Saving
 * serialises first and writes afterwards; loading reads, parses, and moves a file that fails to
 * parse out of the way. A store holds no record data, so each call sees the files as they are at
 * that moment.
 */
#include "engine/save/SaveStore.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/resources/BoundedJson.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/DataFolder.h"
#include "engine/save/FileSystem.h"

namespace engine::save {
namespace {

// The longest name made from a key is 200 + 5 for ".json" + 9 for ".corrupt-" + 5 digits = 219
// bytes, within the usual limit of 255.
constexpr std::size_t MAX_KEY_LENGTH = 200;

// Plain ranges do not depend on the locale and refuse each byte of a non-ASCII character.
bool IsKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

}  // namespace

SaveStore::SaveStore(std::filesystem::path folder) : _folder(std::move(folder)) {}

const std::filesystem::path& SaveStore::folder() const {
    return _folder ? *_folder : DataFolder::path();
}

bool SaveStore::IsValidKey(std::string_view key) {
    // Dots need no special case: with no slash allowed, ".." just becomes the file name "...json".
    return !key.empty() && key.size() <= MAX_KEY_LENGTH && std::all_of(key.begin(), key.end(), IsKeyChar);
}

std::filesystem::path SaveStore::FileOf(std::string_view key) const {
    if (!IsValidKey(key))
        throw ArgumentError("key", "'" + std::string(key) + "' is not 1-200 characters of A-Z a-z 0-9 _ - .");
    return folder() / (std::string(key) + ".json");
}

bool SaveStore::Exists(std::string_view key) const {
    return FileSystem::Current().EntryAt(FileOf(key)) == FileSystem::Entry::File;
}

bool SaveStore::Save(std::string_view key, const nlohmann::json& record) const {
    const std::filesystem::path file = FileOf(key);
    std::string text;
    try {
        // The whole text is built in memory before any file is opened, so a serialising error
        // cannot leave a partial file. Nesting is indented by one tab per level.
        text = record.dump(1, '\t');
    } catch (const nlohmann::json::exception& error) {
        // Only text that is not UTF-8 fails to serialise; refusing keeps the old entry intact.
        Log::Error("Cannot save {}: {}", file.string(), error.what());
        return false;
    }
    // A failure here shows as the write's own error, naming the file.
    (void)FileSystem::Current().CreateFolders(folder());
    return AtomicFile::Write(file, text);
}

std::optional<nlohmann::json> SaveStore::Load(std::string_view key) const {
    const std::filesystem::path file = FileOf(key);
    const std::optional<std::string> text = AtomicFile::Read(file);
    // Absence and a failed read both end here, and the file stays where it is; only text that was
    // read but does not parse is set aside.
    if (!text) return std::nullopt;
    // Parsed without exceptions: an unreadable entry is an expected outcome here, not an exceptional one.
    resources::BoundedJsonParse parse = resources::TryParseBoundedJson(*text);
    if (parse.fault != resources::BoundedJsonParse::Fault::None) {
        KeepAside(file, parse.error);
        return std::nullopt;
    }
    return std::move(parse.value);
}

bool SaveStore::Delete(std::string_view key) const {
    // An empty error code converts to false, so the negation gives true on success. Any failure
    // gives false, not just a missing entry, and is not logged here.
    return !FileSystem::Current().Remove(FileOf(key));
}

void SaveStore::Reject(std::string_view key, std::string_view reason) const {
    KeepAside(FileOf(key), reason);
}

void SaveStore::KeepAside(const std::filesystem::path& file, std::string_view reason) {
    // If the move fails, SetAside has logged the cause and the file keeps its name until a later
    // Save replaces it.
    const std::optional<std::filesystem::path> aside = AtomicFile::SetAside(file);
    if (aside)
        Log::Error("Unreadable save entry {} ({}); kept as {}, starting that record fresh", file.native(), reason,
                   aside->native());
    else
        Log::Error("Unreadable save entry {} ({}); starting that record fresh", file.native(), reason);
}

}  // namespace engine::save
