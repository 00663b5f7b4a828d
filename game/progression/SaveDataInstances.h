#pragma once
// One call that drops every cached save record, for test fixtures that move the data folder.
#include "engine/save/StoredSettings.h"
#include "game/progression/ApplicationSaveData.h"
#include "game/progression/CoinBalanceSaveData.h"
#include "game/progression/LevelProgressSaveData.h"
#include "game/progression/SkinPointSaveData.h"
#include "game/progression/SkinSaveData.h"

namespace clackway {

class SaveDataInstances {
public:
    // The next Instance() of every record, and of the stored settings, reads the current data folder anew.
    static void ResetAllForTests() {
        SkinSaveData::ResetInstanceForTests();
        SkinPointSaveData::ResetInstanceForTests();
        CoinBalanceSaveData::ResetInstanceForTests();
        LevelProgressSaveData::ResetInstanceForTests();
        ApplicationSaveData::ResetInstanceForTests();
        engine::save::StoredSettings::ResetInstance();
    }
};

}  // namespace clackway
