/*
 * Parses the skin catalogue from JSON into three authored lists and turns them into value objects
 * on demand. Load gives FromJson to the resources; FromJson reads each list with ReadList, then
 * refuses codes that repeat across the lists. The catalogue that masters() builds is a cache
 * beside the public lists: copying leaves it behind and copy assignment drops it, so it is always
 * built from the object's own lists.
 */
#include "game/progression/SkinMastersAsset.h"

#include <unordered_set>
#include <utility>

#include "engine/resources/ResourcesJson.h"
#include "game/levels/ContentJson.h"

namespace clackway {
namespace {

// Copies the entries in their authored order, so the asset's lists stay intact and indices agree
// between list and catalogue.
std::vector<SkinMasterVO> ToValueObjects(const std::vector<SkinMastersAsset::SkinMaster>& entries) {
    std::vector<SkinMasterVO> masters;
    masters.reserve(entries.size());
    for (const auto& entry : entries)
        masters.emplace_back(entry.code, entry.previewResourcesPath, entry.skinResourcesPaths, entry.particleColors);
    return masters;
}

std::vector<SkinMastersAsset::SkinMaster> ReadList(const nlohmann::json& json, std::string_view listName,
                                                   const std::string& file) {
    using engine::resources::ContentError;
    using engine::resources::OptionalField;
    using engine::resources::RequireField;
    const auto found = json.find(listName);
    if (found == json.end()) throw ContentError(file, std::string(listName), "missing");
    if (!found->is_array()) throw ContentError(file, std::string(listName), "expected a list of skins");

    std::vector<SkinMastersAsset::SkinMaster> list;
    for (std::size_t i = 0; i < found->size(); ++i) {
        const nlohmann::json& item = (*found)[i];
        // The prefix for errors in this entry: a bad code in the third coin skin is reported at
        // "coinUnlockables[2].code".
        const std::string where = std::string(listName) + "[" + std::to_string(i) + "]";
        SkinMastersAsset::SkinMaster entry;
        entry.code = RequireField<std::string>(item, "code", file, where);
        if (entry.code.empty()) throw ContentError(file, where + ".code", "a skin code cannot be empty");
        entry.previewResourcesPath = RequireField<std::string>(item, "previewResourcesPath", file, where);
        // A missing list stays empty here; the SkinMasterVO constructor later puts the preview
        // path in it.
        entry.skinResourcesPaths = OptionalField<std::vector<std::string>>(item, "skinResourcesPaths", file, {}, where);
        // A missing or null member keeps the single white colour that a new SkinMaster starts
        // with.
        if (const auto colors = item.find("particleColors"); colors != item.end() && !colors->is_null()) {
            if (!colors->is_array()) throw ContentError(file, where + ".particleColors", "expected a list of colours");
            // Drops that white default, so an authored empty list means no colours at all and
            // authored colours are not added behind white.
            entry.particleColors.clear();
            for (std::size_t c = 0; c < colors->size(); ++c)
                entry.particleColors.push_back(
                    ContentJson::ToColor((*colors)[c], file, where + ".particleColors[" + std::to_string(c) + "]"));
        }
        list.push_back(std::move(entry));
    }
    return list;
}

SkinMastersAsset FromJson(const nlohmann::json& json, const std::string& file) {
    if (!json.is_object()) throw engine::resources::ContentError(file, {}, "expected an object of skin lists");
    // C++ leaves the order of these three reads open, so with faults in several lists the one
    // reported first is not fixed.
    SkinMastersAsset asset(ReadList(json, "coinUnlockables", file), ReadList(json, "rewardUnlockables", file),
                           ReadList(json, "keyUnlockables", file));
    // Codes are what the save records keep: a repeated one would make two skins one.
    std::unordered_set<std::string> codes{std::string(SkinMasterVO::DefaultSkinCode)};
    const std::pair<const char*, const std::vector<SkinMastersAsset::SkinMaster>*> lists[] = {
        {"coinUnlockables", &asset.coinUnlockables},
        {"rewardUnlockables", &asset.rewardUnlockables},
        {"keyUnlockables", &asset.keyUnlockables}};
    // One set serves all three lists and already holds the default skin's code. If the first coin
    // skin and the first reward skin share a code, the error names "rewardUnlockables[0].code",
    // the later of the two.
    for (const auto& [name, list] : lists)
        for (std::size_t i = 0; i < list->size(); ++i)
            if (!codes.insert((*list)[i].code).second)
                throw engine::resources::ContentError(file, std::string(name) + "[" + std::to_string(i) + "].code",
                                                      "skin code '" + (*list)[i].code + "' is used twice");
    return asset;
}

}  // namespace

// Inside the parentheses each name means the parameter, outside them the member of the same name.
SkinMastersAsset::SkinMastersAsset(std::vector<SkinMaster> coinUnlockables, std::vector<SkinMaster> rewardUnlockables,
                                   std::vector<SkinMaster> keyUnlockables)
    : coinUnlockables(std::move(coinUnlockables)),
      rewardUnlockables(std::move(rewardUnlockables)),
      keyUnlockables(std::move(keyUnlockables)) {}

// A copy is another asset object and builds its own catalogue.
SkinMastersAsset::SkinMastersAsset(const SkinMastersAsset& other)
    : coinUnlockables(other.coinUnlockables),
      rewardUnlockables(other.rewardUnlockables),
      keyUnlockables(other.keyUnlockables) {}

SkinMastersAsset& SkinMastersAsset::operator=(const SkinMastersAsset& other) {
    // Self-assignment changes nothing, so the catalogue already built stays valid.
    if (this != &other) {
        coinUnlockables = other.coinUnlockables;
        rewardUnlockables = other.rewardUnlockables;
        keyUnlockables = other.keyUnlockables;
        // The old catalogue mirrors the replaced lists. Dropping it makes the next masters() call
        // build anew, and references from earlier calls end here.
        _masters.reset();
    }
    return *this;
}

SkinMastersAsset::~SkinMastersAsset() = default;

const SkinMastersAsset& SkinMastersAsset::Load(engine::resources::Resources& resources, std::string_view path) {
    return resources.Load<SkinMastersAsset>(path, &FromJson);
}

// The lists must be final before the first call: later edits to them do not reach a catalogue
// already built.
const SkinMastersVO& SkinMastersAsset::masters() const {
    if (!_masters)
        _masters = std::make_unique<SkinMastersVO>(ToValueObjects(coinUnlockables), ToValueObjects(rewardUnlockables),
                                                   ToValueObjects(keyUnlockables));
    return *_masters;
}

}  // namespace clackway
