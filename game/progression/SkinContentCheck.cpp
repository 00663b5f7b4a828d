#include "game/progression/SkinContentCheck.h"

#include <cmath>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>
#include <unordered_set>

#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "engine/resources/ResourcesJson.h"
#include "game/player/DominoSkinModels.h"
#include "game/progression/SkinMastersAsset.h"
#include "game/progression/SkinMastersVO.h"

namespace clackway {
namespace {

using engine::resources::ContentError;
using engine::resources::Resources;

// Where a model path comes from, for the error when it leads nowhere.
struct Reference {
    std::string file;
    std::string field;
};

// Throws at the reference unless path is a well-formed resource path of an existing file.
void RequireExisting(const Resources& resources, const std::string& path, const Reference& from,
                     std::string_view what) {
    try {
        Resources::ValidatePath(path);
    } catch (const std::exception& error) {
        throw ContentError(from.file, from.field, "'" + path + "' is not a resource path: " + error.what());
    }
    if (!resources.Exists(path))
        throw ContentError(
            from.file, from.field,
            std::string(what) + " '" + path + "' does not exist (" + resources.Resolve(path).string() + ")");
}

void CheckModel(Resources& resources, const std::string& path, const Reference& from, std::string_view what = "model") {
    RequireExisting(resources, path, from, what);
    static_cast<void>(DominoSkinModels::ReadLook(resources, path));
}

float RequireAngle(const nlohmann::json& json, std::string_view name, const std::string& file) {
    // Read wide: a double beyond a float's range cannot be narrowed safely.
    const auto angle = engine::resources::RequireField<double>(json, name, file);
    if (!std::isfinite(angle) || std::abs(angle) > std::numeric_limits<float>::max())
        throw ContentError(file, std::string(name), "expected a finite angle in degrees");
    return static_cast<float>(angle);
}

// The skin's thumbnail descriptor and the model it shows; from is blamed when the descriptor is missing.
void CheckThumbnail(Resources& resources, const SkinMasterVO& skin, const Reference& from, std::string_view what) {
    const std::string thumbnail = skin.thumbnailPath();
    RequireExisting(resources, thumbnail, from, what);
    const SkinContentCheck::Thumbnail descriptor = SkinContentCheck::ReadThumbnail(resources, skin.code());
    CheckModel(resources, descriptor.model, {resources.Resolve(thumbnail).string(), "model"});
}

void CheckEntry(Resources& resources, const SkinMasterVO& skin, const std::string& file, const std::string& where) {
    CheckModel(resources, skin.previewResourcesPath(), {file, where + ".previewResourcesPath"});
    const auto& paths = skin.skinResourcesPaths();
    for (std::size_t i = 0; i < paths.size(); ++i)
        CheckModel(resources, paths[i], {file, where + ".skinResourcesPaths[" + std::to_string(i) + "]"});
    // The thumbnail path is built from the code, so a code that cannot name a file is the entry's fault.
    CheckThumbnail(resources, skin, {file, where + ".code"}, "thumbnail descriptor");
}

// The built-in default skin: no entry names its files, so a missing one is blamed on itself.
void CheckDefault(Resources& resources) {
    const SkinMasterVO& skin = SkinMasterVO::Default();
    CheckModel(resources, skin.previewResourcesPath(), {resources.Resolve(skin.previewResourcesPath()).string(), ""},
               "the default skin's model");
    CheckThumbnail(resources, skin, {resources.Resolve(skin.thumbnailPath()).string(), ""},
                   "the default skin's thumbnail descriptor");
}

}  // namespace

SkinContentCheck::Thumbnail SkinContentCheck::ReadThumbnail(Resources& resources, std::string_view code) {
    const std::string path = std::string(SkinMasterVO::ThumbnailPath) + std::string(code);
    const std::string file = resources.Resolve(path).string();
    const nlohmann::json& json = resources.LoadJson(path);
    if (!json.is_object()) throw ContentError(file, {}, "expected a thumbnail object");
    Thumbnail thumbnail;
    thumbnail.model = engine::resources::RequireField<std::string>(json, "model", file);
    const auto background = engine::resources::RequireField<std::string>(json, "background", file);
    const auto color = engine::Color::ParseHtml(background);
    if (!color) throw ContentError(file, "background", "expected a colour \"#RRGGBB\", found '" + background + "'");
    thumbnail.background = *color;
    thumbnail.yaw = RequireAngle(json, "yaw", file);
    thumbnail.pitch = RequireAngle(json, "pitch", file);
    if (thumbnail.pitch < -90.0f || thumbnail.pitch > 90.0f)
        throw ContentError(file, "pitch", "expected -90 to 90 degrees, found " + json["pitch"].dump());
    return thumbnail;
}

void SkinContentCheck::Check(Resources& resources, const SkinMastersVO& masters, std::string_view catalogueFile) {
    const std::string file(catalogueFile);
    const std::pair<const char*, std::span<const SkinMasterVO>> lists[] = {
        {"coinUnlockables", masters.coinUnlockables()},
        {"rewardUnlockables", masters.rewardUnlockables()},
        {"keyUnlockables", masters.keyUnlockables()}};

    // The gauge and the level-step grant both pick from the reward skins.
    if (masters.rewardUnlockables().empty())
        throw ContentError(file, "rewardUnlockables", "the catalogue needs at least one reward skin");

    // Codes are what the save records keep: a repeated one would make two skins one.
    std::unordered_set<std::string> codes{std::string(SkinMasterVO::DefaultSkinCode)};
    for (const auto& [name, list] : lists)
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!codes.insert(list[i].code()).second)
                throw ContentError(file, std::string(name) + "[" + std::to_string(i) + "].code",
                                   "skin code '" + list[i].code() + "' is used twice");

    CheckDefault(resources);
    for (const auto& [name, list] : lists)
        for (std::size_t i = 0; i < list.size(); ++i)
            CheckEntry(resources, list[i], file, std::string(name) + "[" + std::to_string(i) + "]");
}

void SkinContentCheck::Run(Resources& resources) {
    const SkinMastersAsset& asset = SkinMastersAsset::Load(resources);
    Check(resources, asset.masters(), resources.Resolve(SkinMastersAsset::RESOURCE_PATH).string());
}

}  // namespace clackway
