/*
 * Turns a '/'-separated resource path into a file under the content folder, reads it and caches
 * what was made from it. Text, JSON and existence requests go through Resolve, which validates the
 * path first. Both caches are keyed by the resolved file name; the typed Load looks for a record,
 * falls back to LoadJson and stores its conversion.
 */
#include "engine/resources/Resources.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/resources/BoundedJson.h"

namespace engine::resources {

// Both maps are node-based, so references handed out survive later insertions. A shared_ptr to
// void keeps the deleter of the real type, so dropping a record destroys it properly.
struct Resources::Cache {
    std::unordered_map<std::string, nlohmann::json> json;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> records;
};

Resources::Resources(std::filesystem::path contentDir)
    : _contentDir(std::move(contentDir)), _cache(std::make_unique<Cache>()) {}

Resources::~Resources() = default;

Resources& Resources::Instance() {
    static Resources instance(DefaultContentDir());
    return instance;
}

std::filesystem::path Resources::DefaultContentDir() {
    // An empty variable counts as unset; the last fallback is relative to the working directory.
    if (const char* fromEnv = std::getenv("CLACKWAY_CONTENT_DIR"); fromEnv && *fromEnv) return fromEnv;
#ifdef CLACKWAY_CONTENT_DIR
    return CLACKWAY_CONTENT_DIR;
#else
    return "content";
#endif
}

void Resources::setContentDir(std::filesystem::path contentDir) {
    _contentDir = std::move(contentDir);
    ClearCache();
}

void Resources::ClearCache() {
    _cache->records.clear();
    _cache->json.clear();
}

void Resources::ValidatePath(std::string_view path) {
    const auto reject = [path](std::string_view why) {
        throw ArgumentError("path", "'" + std::string(path) + "' " + std::string(why));
    };
    if (path.empty()) reject("is empty");
    if (path.front() == '/') reject("is absolute; resource paths are relative to the content folder");
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        reject("contains a backslash or NUL; parts are separated by '/'");
    std::size_t start = 0;
    // Checks each part between slashes: "a//b" and "a/" both yield an empty part and are rejected,
    // while "Skins/Default" passes Skins, then Default, where no slash is left and the loop ends.
    for (;;) {
        const std::size_t end = path.find('/', start);
        const std::string_view part = path.substr(start, end == std::string_view::npos ? path.npos : end - start);
        if (part.empty()) reject("has an empty part");
        if (part == "." || part == "..") reject("has a '.' or '..' part; it must stay inside the content folder");
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

// The extension is appended, not substituted, so "v1.2" becomes "v1.2.json".
std::filesystem::path Resources::Resolve(std::string_view path, std::string_view extension) const {
    ValidatePath(path);
    std::string relative(path);
    relative += extension;
    return _contentDir / relative;
}

// The error_code overload turns a failed lookup into false, but a malformed path still throws from
// Resolve.
bool Resources::Exists(std::string_view path, std::string_view extension) const {
    std::error_code error;
    return std::filesystem::is_regular_file(Resolve(path, extension), error);
}

std::string Resources::LoadText(std::string_view path, std::string_view extension) const {
    const std::filesystem::path file = Resolve(path, extension);
    std::error_code error;
    // A directory of that name is refused here too.
    if (!std::filesystem::is_regular_file(file, error))
        throw ContentError(file.string(), {}, "not found (resource path '" + std::string(path) + "')");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open shows up here. An empty file sets the fail bit on text, not on in, so it
    // returns an empty string.
    if (!in.good() && !in.eof()) throw ContentError(file.string(), {}, "cannot be read");
    return std::move(text).str();
}

const nlohmann::json& Resources::LoadJson(std::string_view path) {
    const std::filesystem::path file = Resolve(path, JSON);
    const std::string key = file.string();
    if (const auto found = _cache->json.find(key); found != _cache->json.end()) return found->second;
    const std::string text = LoadText(path, JSON);
    try {
        // Parsing finishes before emplace runs, so a file that fails leaves no entry and is read
        // again on the next call.
        return _cache->json.emplace(key, ParseBoundedJson(text)).first->second;
    } catch (const JsonTooDeepError& error) {
        throw ContentError(key, {}, error.what());
    } catch (const nlohmann::json::exception& error) {
        // Syntax faults and numbers no double can hold (1e400) alike.
        throw ContentError(key, {}, std::string("is not valid JSON: ") + error.what());
    }
}

// The type is part of the key because Load casts the pointer back to T; one file can hold a record
// for each type.
const void* Resources::FindRecord(std::type_index type, const std::string& file) const {
    const auto found = _cache->records.find({type, file});
    return found != _cache->records.end() ? found->second.get() : nullptr;
}

// Storing under an existing key replaces that record, and the cache lets go of the old one.
const void* Resources::StoreRecord(std::type_index type, const std::string& file, std::shared_ptr<const void> record) {
    return _cache->records.insert_or_assign({type, file}, std::move(record)).first->second.get();
}

}  // namespace engine::resources
