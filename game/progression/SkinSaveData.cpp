/*
 * Holds the record of owned skins, keys and chest-room progress, and checks it on the way in from
 * JSON. Instance() loads it once and shares that object, so setters act on memory and Save() must
 * follow for a change to last. Both AddSkinCode() and the JSON reader test HasSkin() before
 * appending, which keeps the owned list free of repeats and in the order obtained.
 */
#include "game/progression/SkinSaveData.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/save/SaveStoreJson.h"
#include "game/progression/SaveDataJson.h"

namespace clackway {

struct SkinSaveDataJson {
    static nlohmann::json ToJson(const SkinSaveData& record) {
        return {{"_keyCount", record._keyCount},
                {"_currentSkinCode", record._currentSkinCode},
                {"_skinCodes", record._skinCodes},
                {"_nextSkinIndex", record._nextSkinIndex},
                {"_rouletteCount", record._rouletteCount}};
    }

    // Starts from a fresh record and overwrites it field by field. An exception leaves the
    // half-filled local record behind, so the caller gets either a complete record or none.
    static SkinSaveData FromJson(const nlohmann::json& json) {
        SaveDataJson::RequireObject(json);
        SkinSaveData record;
        // The game never stores a negative count, an unnamed skin or an index below "no target"; such an entry was
        // not written by it and is set aside whole.
        record._keyCount = SaveDataJson::Int32AtLeast(json, "_keyCount", record._keyCount, 0);
        record._currentSkinCode = SaveDataJson::NonEmptyString(json, "_currentSkinCode", record._currentSkinCode);
        // The lower bound is -1 here, not 0, since that value is stored when no key skin is left
        // to win. There is no upper bound because the catalogue is not known here; LotteryBox
        // checks the index against it.
        record._nextSkinIndex =
            SaveDataJson::Int32AtLeast(json, "_nextSkinIndex", record._nextSkinIndex, SkinSaveData::NO_NEXT_SKIN_INDEX);
        record._rouletteCount = SaveDataJson::Int32AtLeast(json, "_rouletteCount", record._rouletteCount, 0);
        if (const nlohmann::json* codes = SaveDataJson::Array(json, "_skinCodes")) {
            // The constructor has already listed the default skin. Without this clear, a stored
            // default code would count as a repeat, and the saved order would be lost behind it.
            // When there is no array to read, the constructor's list stays.
            record._skinCodes.clear();
            for (const auto& code : *codes) {
                if (!code.is_string())
                    throw std::runtime_error(SaveDataJson::Describe("_skinCodes", "holds an entry that is not text"));
                const std::string text = code.get<std::string>();
                // A repeated code adds nothing to what is owned; dropping it keeps the list's rule.
                if (record.HasSkin(text))
                    engine::Log::Warning("Skin save entry lists skin {} twice; keeping the first", text);
                else
                    record._skinCodes.push_back(text);
            }
            // Every record the game writes owns at least the default skin.
            if (record._skinCodes.empty()) throw std::runtime_error(SaveDataJson::Describe("_skinCodes", "is empty"));
        }
        return record;
    }
};

namespace {

std::unique_ptr<SkinSaveData>& Cached() {
    static std::unique_ptr<SkinSaveData> instance;
    return instance;
}

}  // namespace

// The applied skin and the owned list start from the same code, so the applied skin is an owned
// one from the start.
SkinSaveData::SkinSaveData() : _currentSkinCode(SkinMasterVO::DefaultSkinCode) {
    _skinCodes.emplace_back(SkinMasterVO::DefaultSkinCode);
}

SkinSaveData& SkinSaveData::Instance() {
    auto& instance = Cached();
    if (!instance) {
        std::optional<SkinSaveData> loaded =
            engine::save::SaveStore().LoadAs<SkinSaveData>(KEY, &SkinSaveDataJson::FromJson);
        instance = std::make_unique<SkinSaveData>(loaded ? std::move(*loaded) : SkinSaveData());
    }
    return *instance;
}

void SkinSaveData::ResetInstanceForTests() {
    Cached().reset();
}

void SkinSaveData::AddSkinCode(std::string_view code) {
    if (!HasSkin(code)) _skinCodes.emplace_back(code);
}

bool SkinSaveData::HasSkin(std::string_view code) const {
    return std::find(_skinCodes.begin(), _skinCodes.end(), code) != _skinCodes.end();
}

bool SkinSaveData::HasAllSkins(std::span<const SkinMasterVO> masters) const {
    // Searches the owned list once per master, and stops at the first skin that is missing.
    return std::all_of(masters.begin(), masters.end(), [this](const SkinMasterVO& master) { return HasSkin(master); });
}

void SkinSaveData::Save() const {
    engine::save::SaveStore().Save(KEY, SkinSaveDataJson::ToJson(*this));
}

void SkinSaveData::Reset() {
    _keyCount = 0;
    _currentSkinCode = SkinMasterVO::DefaultSkinCode;
    _skinCodes.clear();
    _skinCodes.emplace_back(SkinMasterVO::DefaultSkinCode);
    _rouletteCount = 0;
}

}  // namespace clackway
