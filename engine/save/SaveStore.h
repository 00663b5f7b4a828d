#pragma once
// The save-file service: whole records stored as JSON under text keys, one file per key
// ("<key>.json") in the data folder. Writes are atomic and durable; an entry that cannot be read back
// is kept aside as "<key>.json.corrupt-<n>" and answered as absent, so its record starts fresh.
// LoadAs/SaveAs (typed records) are defined in engine/save/SaveStoreJson.h: include that in the .cpp.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::save {

class SaveStore {
public:
    // A store in the current data folder (followed at every call, so tests can move it).
    SaveStore() = default;
    // A store in a fixed folder (created on the first save).
    explicit SaveStore(std::filesystem::path folder);

    // True when an entry exists under the key (readable or not). Invalid keys throw ArgumentError("key").
    bool Exists(std::string_view key) const;
    // Replaces the entry under the key; answers false (and logs) when the write failed, leaving the old one.
    bool Save(std::string_view key, const nlohmann::json& record) const;
    // The entry under the key; nothing when absent or unreadable (then logged and kept aside).
    std::optional<nlohmann::json> Load(std::string_view key) const;
    // Removes the entry; true when there was one.
    bool Delete(std::string_view key) const;

    // Loads and converts an entry with T's from_json (or the given function). A conversion that throws
    // (wrong type, out-of-range value) is handled like an unreadable file: logged, kept aside, nothing.
    template <typename T>
    std::optional<T> LoadAs(std::string_view key) const;
    template <typename T, typename FromJson>
    std::optional<T> LoadAs(std::string_view key, FromJson&& fromJson) const;
    // Stores a record through T's to_json.
    template <typename T>
    bool SaveAs(std::string_view key, const T& record) const;

    // Logs why the entry is unusable and keeps its file aside; the next Load answers nothing.
    void Reject(std::string_view key, std::string_view reason) const;

    // Keys are 1..200 characters of [A-Za-z0-9_.-], so that a key never changes the path.
    static bool IsValidKey(std::string_view key);
    // The file of a key's entry; throws ArgumentError("key") for an invalid key.
    std::filesystem::path FileOf(std::string_view key) const;

    const std::filesystem::path& folder() const;

private:
    // Reject for an entry's file.
    static void KeepAside(const std::filesystem::path& file, std::string_view reason);

    std::optional<std::filesystem::path> _folder;
};

}  // namespace engine::save
