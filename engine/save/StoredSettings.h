#pragma once
// The engine's persistent store of text values by key (player preferences). Changes stay in memory
// until Save(), which writes every value at once, atomically, to "settings.json" in the data folder.
// An unreadable file is logged, kept aside as "settings.json.corrupt-<n>", and the store starts empty;
// a readable file with some values that are not text keeps the others (the file is kept aside all the same).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine::save {

class StoredSettings {
public:
    static constexpr std::string_view FILE_NAME = "settings.json";

    // Settings in the current data folder's "settings.json", read on first access.
    StoredSettings() = default;
    // Settings in the given file, read on first access.
    explicit StoredSettings(std::filesystem::path file);

    // The process-wide store over the data folder.
    static StoredSettings& Instance();
    // Drops the process-wide store (unsaved changes are lost); the next Instance() reads the file anew.
    static void ResetInstance();

    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // Values and keys must be UTF-8; anything else throws ArgumentError ("key" or "value").
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes all values; answers false (logged) when the write failed, the old file then stays.
    bool Save();

    std::filesystem::path file() const;

private:
    using Values = std::map<std::string, std::string, std::less<>>;
    Values& values() const;

    std::optional<std::filesystem::path> _file;
    mutable std::optional<Values> _values;
};

}  // namespace engine::save
