#pragma once
// Authored data loaded by path from the content folder: "Skins/Default" is "<content>/Skins/Default.json".
// Paths stay inside the folder ("..", "." and absolute paths are rejected). Missing or malformed content
// throws ContentError naming the file. Parsed JSON and typed records are cached, so a path is parsed once.
// Load<T> (typed records) and the field helpers are in engine/resources/ResourcesJson.h: include that in
// the .cpp files of the loaders.
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/resources/ContentError.h"

namespace engine::resources {

class Resources {
public:
    static constexpr std::string_view JSON = ".json";

    // Resources over the given content folder.
    explicit Resources(std::filesystem::path contentDir);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // The process-wide resources over DefaultContentDir() (until setContentDir moves them).
    static Resources& Instance();
    // $CLACKWAY_CONTENT_DIR when set, else the repository's content folder named by the build.
    static std::filesystem::path DefaultContentDir();

    const std::filesystem::path& contentDir() const { return _contentDir; }
    // Points at another content folder and drops every cached item (references from Load become invalid).
    void setContentDir(std::filesystem::path contentDir);

    // Throws ArgumentError("path") unless path is relative, '/'-separated, with no empty, "." or ".." part.
    static void ValidatePath(std::string_view path);
    // The file a path names, with the given extension appended.
    std::filesystem::path Resolve(std::string_view path, std::string_view extension = JSON) const;
    bool Exists(std::string_view path, std::string_view extension = JSON) const;

    // The file's whole text; ContentError when it is missing or unreadable.
    std::string LoadText(std::string_view path, std::string_view extension = JSON) const;
    // The parsed JSON of "<path>.json", parsed once and cached; ContentError when missing or not JSON.
    const nlohmann::json& LoadJson(std::string_view path);

    // A record made from "<path>.json" once, cached per type and path. fromJson is called as
    // fromJson(json, fileName) or fromJson(json); without one, T's from_json is used. Whatever the
    // conversion throws reaches the caller as a ContentError naming the file.
    template <typename T, typename FromJson>
    const T& Load(std::string_view path, FromJson&& fromJson);
    template <typename T>
    const T& Load(std::string_view path);

    // Forgets every parsed file and record.
    void ClearCache();

private:
    struct Cache;
    const void* FindRecord(std::type_index type, const std::string& file) const;
    const void* StoreRecord(std::type_index type, const std::string& file, std::shared_ptr<const void> record);

    std::filesystem::path _contentDir;
    std::unique_ptr<Cache> _cache;
};

}  // namespace engine::resources
