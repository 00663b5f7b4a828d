/*
 * Keeps text values by key in memory and writes them to a file as one JSON object. Reads and
 * changes alike go through values(), which fills the map from the file on its first call and hands
 * out that same map afterwards. Changes reach the disk through Save(), which writes the whole map.
 * The shared store is made on first use and lives until ResetInstance() drops it.
 */
#include "engine/save/StoredSettings.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/resources/BoundedJson.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/DataFolder.h"
#include "engine/save/FileSystem.h"

namespace engine::save {
namespace {

std::unique_ptr<StoredSettings>& SharedInstance() {
    static std::unique_ptr<StoredSettings> instance;
    return instance;
}

// dump() throws type_error on a string that is not valid UTF-8, so a trial dump serves as the
// check. Refusing such text here keeps it out of the map, where it would make the dump in Save()
// throw.
void RequireUtf8(std::string_view text, const char* paramName) {
    try {
        (void)nlohmann::json(text).dump();
    } catch (const nlohmann::json::type_error&) {
        throw ArgumentError(paramName, "not valid UTF-8 text");
    }
}

}  // namespace

StoredSettings::StoredSettings(std::filesystem::path file) : _file(std::move(file)) {}

StoredSettings& StoredSettings::Instance() {
    auto& instance = SharedInstance();
    if (!instance) instance = std::make_unique<StoredSettings>();
    return *instance;
}

// The object is destroyed, so a reference taken from Instance() earlier must not be used
// afterwards.
void StoredSettings::ResetInstance() {
    SharedInstance().reset();
}

std::filesystem::path StoredSettings::file() const {
    return _file ? *_file : DataFolder::path() / FILE_NAME;
}

StoredSettings::Values& StoredSettings::values() const {
    if (_values) return *_values;
    // The empty map is set before reading, so the returns below have a map to hand out and a
    // missing file is not looked for again on the next access.
    _values.emplace();
    const std::filesystem::path path = file();
    const std::optional<std::string> text = AtomicFile::Read(path);
    if (!text) return *_values;
    std::string problem;
    const resources::BoundedJsonParse parse = resources::TryParseBoundedJson(*text);
    if (parse.fault != resources::BoundedJsonParse::Fault::None) {
        problem = parse.error;
    } else if (!parse.value.is_object()) {
        problem = "not a JSON object";
    } else {
        // One value of the wrong type costs only that setting: the readable ones are kept.
        for (const auto& [key, value] : parse.value.items()) {
            if (value.is_string()) {
                _values->emplace(key, value.get<std::string>());
            } else {
                if (!problem.empty()) problem += ", ";
                problem += "the value of '" + key + "' is not text";
            }
        }
        // This branch returns before the clear() below, so the readable values survive:
        // {"a":"x","b":3} keeps a and reports b.
        if (!problem.empty()) {
            const std::optional<std::filesystem::path> aside = AtomicFile::SetAside(path);
            Log::Error("Unreadable settings in {} ({}); kept the file as {}, those settings start fresh", path.string(),
                       problem, aside ? aside->string() : std::string("(could not move it)"));
            return *_values;
        }
    }
    if (problem.empty()) return *_values;
    _values->clear();
    const std::optional<std::filesystem::path> aside = AtomicFile::SetAside(path);
    Log::Error("Unreadable settings file {} ({}); kept as {}, starting with no settings", path.string(), problem,
               aside ? aside->string() : std::string("(could not move it)"));
    return *_values;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) const {
    const Values& all = values();
    const auto found = all.find(key);
    return found != all.end() ? found->second : std::string(defaultValue);
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    // Both checks come before the map is touched, so a throw leaves the store as it was.
    RequireUtf8(key, "key");
    RequireUtf8(value, "value");
    Values& all = values();
    const auto found = all.find(key);
    if (found != all.end())
        found->second = value;
    else
        all.emplace(std::string(key), std::string(value));
}

bool StoredSettings::HasKey(std::string_view key) const {
    return values().contains(key);
}

void StoredSettings::DeleteKey(std::string_view key) {
    Values& all = values();
    const auto found = all.find(key);
    if (found != all.end()) all.erase(found);
}

void StoredSettings::DeleteAll() {
    values().clear();
}

bool StoredSettings::Save() {
    // values() reads the file if nothing has yet, so a Save() with no earlier access writes the
    // stored values back instead of an empty object.
    const nlohmann::json json(values());
    const std::filesystem::path path = file();
    (void)FileSystem::Current().CreateFolders(path.parent_path());
    return AtomicFile::Write(path, json.dump(1, '\t'));
}

}  // namespace engine::save
