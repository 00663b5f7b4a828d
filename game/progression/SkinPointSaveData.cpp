/*
 * Keeps one skin-point record in memory and turns it into JSON and back for the save store. The
 * first Instance() call builds the record, and later calls hand out the same object, so a change
 * made through one reference is seen through the others. Changes stay in memory until Save()
 * writes the whole record.
 */
#include "game/progression/SkinPointSaveData.h"

#include <limits>
#include <memory>

#include "engine/core/Errors.h"
#include "engine/save/SaveStoreJson.h"
#include "game/progression/SaveDataJson.h"

namespace clackway {

struct SkinPointSaveDataJson {
    static nlohmann::json ToJson(const SkinPointSaveData& record) {
        // The skin code starts as null and is replaced when there is a target, so the key is
        // written in both cases.
        nlohmann::json json = {
            {"_currentSkinCode", nullptr}, {"_point", record._point}, {"_previewCount", record._previewCount}};
        if (record._currentSkinCode) json["_currentSkinCode"] = *record._currentSkinCode;
        return json;
    }

    static SkinPointSaveData FromJson(const nlohmann::json& json) {
        SaveDataJson::RequireObject(json);
        SkinPointSaveData record;
        record._currentSkinCode = SaveDataJson::OptionalString(json, "_currentSkinCode");
        // Points are only ever added and gauges only counted up, so a negative value was not written by the game.
        record._point = SaveDataJson::Int32AtLeast(json, "_point", record._point, 0);
        record._previewCount = SaveDataJson::Int32AtLeast(json, "_previewCount", record._previewCount, 0);
        return record;
    }
};

namespace {

std::unique_ptr<SkinPointSaveData>& Cached() {
    static std::unique_ptr<SkinPointSaveData> instance;
    return instance;
}

}  // namespace

SkinPointSaveData& SkinPointSaveData::Instance() {
    auto& instance = Cached();
    if (!instance) {
        std::optional<SkinPointSaveData> loaded =
            engine::save::SaveStore().LoadAs<SkinPointSaveData>(KEY, &SkinPointSaveDataJson::FromJson);
        // A failed load ends in the same place as a first start: a default record, held until the
        // cache is dropped.
        instance = std::make_unique<SkinPointSaveData>(loaded ? std::move(*loaded) : SkinPointSaveData());
    }
    return *instance;
}

void SkinPointSaveData::ResetInstanceForTests() {
    Cached().reset();
}

std::int32_t SkinPointSaveData::AddPoint(SkinPointDiffVO diff) {
    if (diff.value() <= 0) throw engine::ArgumentOutOfRangeError("diff", "skin points to add must be positive");
    // Compares before adding, because the sum itself could overflow. With diff 100 the limit is
    // 2147483547, so a point of 2147483600 throws and stays as it was.
    if (_point > std::numeric_limits<std::int32_t>::max() - diff.value())
        throw engine::ArgumentOutOfRangeError("diff", "the gauge cannot hold that many points");
    _point += diff.value();
    return _point;
}

void SkinPointSaveData::Save() const {
    engine::save::SaveStore().Save(KEY, SkinPointSaveDataJson::ToJson(*this));
}

void SkinPointSaveData::Reset() {
    _currentSkinCode.reset();
    _point = 0;
    _previewCount = 0;
}

}  // namespace clackway
