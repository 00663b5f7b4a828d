/*
 * Keeps the install version as one text in the stored settings and one copy in memory, reading it
 * on demand and writing it only while none is known.
 */
#include "game/progression/ApplicationSaveData.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/save/StoredSettings.h"
#include "game/services/NativeUtils.h"

namespace clackway {
namespace {

std::unique_ptr<ApplicationSaveData>& Cached() {
    static std::unique_ptr<ApplicationSaveData> instance;
    return instance;
}

}  // namespace

ApplicationSaveData& ApplicationSaveData::Instance() {
    auto& instance = Cached();
    if (!instance) instance = std::make_unique<ApplicationSaveData>();
    return *instance;
}

void ApplicationSaveData::ResetInstanceForTests() {
    Cached().reset();
}

const std::string& ApplicationSaveData::installVersion() {
    // Empty text doubles as "not read yet", so while nothing is stored, each call asks the
    // settings again.
    if (_installVersion.empty())
        _installVersion = engine::save::StoredSettings::Instance().GetString(INSTALL_VERSION_KEY);
    return _installVersion;
}

void ApplicationSaveData::SetInstallVersion() {
    // Goes through the accessor and not the field, so a version stored by an earlier run also
    // blocks the write.
    if (!installVersion().empty()) {
        engine::Log::Warning("installVersion is already set: " + _installVersion);
        return;
    }
    std::string version = NativeUtils::GetVersion();
    auto& settings = engine::save::StoredSettings::Instance();
    settings.SetString(INSTALL_VERSION_KEY, version);
    settings.Save();
    _installVersion = std::move(version);
}

void ApplicationSaveData::Reset() {
    engine::save::StoredSettings::Instance().DeleteKey(INSTALL_VERSION_KEY);
}

}  // namespace clackway
