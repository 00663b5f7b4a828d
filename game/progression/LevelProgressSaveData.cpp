/*
 * Keeps the evaluations in a list whose positions are the level indices, and converts it to and
 * from a JSON array of objects. Instance asks the store once and keeps the list; Update changes it
 * in memory, and Save writes it out. Reading is all or nothing: one entry that is not an object or
 * is out of range throws, so no shortened list is returned.
 */
#include "game/progression/LevelProgressSaveData.h"

#include <memory>
#include <stdexcept>

#include "engine/core/Errors.h"
#include "engine/save/SaveStoreJson.h"
#include "game/progression/SaveDataJson.h"

namespace clackway {

struct LevelProgressSaveDataJson {
    static nlohmann::json ToJson(const LevelProgressSaveData& record) {
        nlohmann::json evaluations = nlohmann::json::array();
        for (const auto& entry : record._evaluations) evaluations.push_back({{"_evaluation", entry.evaluation()}});
        return {{"_evaluations", std::move(evaluations)}};
    }

    static LevelProgressSaveData FromJson(const nlohmann::json& json) {
        SaveDataJson::RequireObject(json);
        LevelProgressSaveData record;
        if (const nlohmann::json* evaluations = SaveDataJson::Array(json, "_evaluations")) {
            record._evaluations.reserve(evaluations->size());
            for (const auto& entry : *evaluations) {
                if (!entry.is_object())
                    throw std::runtime_error(
                        SaveDataJson::Describe("_evaluations", "holds an entry that is not an object"));
                const std::int32_t evaluation = SaveDataJson::Int32(entry, "_evaluation", 0);
                // Tested before the value object is built, so that the error names the stored
                // array.
                if (evaluation < LevelEvaluationVO::MIN || evaluation > LevelEvaluationVO::MAX)
                    throw std::runtime_error(
                        SaveDataJson::Describe("_evaluations", "holds an evaluation outside 0..3"));
                record._evaluations.emplace_back(evaluation);
            }
        }
        return record;
    }
};

namespace {

std::unique_ptr<LevelProgressSaveData>& Cached() {
    static std::unique_ptr<LevelProgressSaveData> instance;
    return instance;
}

}  // namespace

LevelProgressSaveData& LevelProgressSaveData::Instance() {
    auto& instance = Cached();
    if (!instance) {
        std::optional<LevelProgressSaveData> loaded =
            engine::save::SaveStore().LoadAs<LevelProgressSaveData>(KEY, &LevelProgressSaveDataJson::FromJson);
        instance = std::make_unique<LevelProgressSaveData>(loaded ? std::move(*loaded) : LevelProgressSaveData());
    }
    return *instance;
}

void LevelProgressSaveData::ResetInstanceForTests() {
    Cached().reset();
}

const LevelEvaluationVO& LevelProgressSaveData::operator[](std::size_t index) const {
    if (index >= _evaluations.size()) throw engine::ArgumentOutOfRangeError("index");
    return _evaluations[index];
}

void LevelProgressSaveData::Update(std::int32_t index) {
    if (index < 0) throw engine::ArgumentOutOfRangeError("index", "a level index cannot be negative");
    // Converted only after the sign check, since a negative index would become a huge unsigned
    // position.
    const auto position = static_cast<std::size_t>(index);
    // Clearing a known level again rewrites its entry but keeps the length, so the next level to
    // play stays the same.
    if (position < _evaluations.size()) {
        _evaluations[position] = LevelEvaluationVO(LevelEvaluationVO::MAX);
        return;
    }
    // Filling first puts the new entry at its own index: with 2 entries and index 4, zeros go to 2
    // and 3, the append lands on 4 and the length becomes 5. When the index equals the length,
    // nothing is filled.
    _evaluations.resize(position, LevelEvaluationVO(0));
    _evaluations.emplace_back(LevelEvaluationVO::MAX);
}

void LevelProgressSaveData::Save() const {
    engine::save::SaveStore().Save(KEY, LevelProgressSaveDataJson::ToJson(*this));
}

}  // namespace clackway
