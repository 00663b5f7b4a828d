/*
 * Prepares the application once and then hands over to the game by firing the first load signal.
 * Initialize starts a routine that does its set-up in one go, waits a frame, and only then clamps
 * the keys and fires. Injection must come before it, as the routine uses the stored save records
 * and signal bus.
 */
#include "game/flow/InitializeSceneController.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "engine/core/Application.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/routine/Waits.h"
#include "game/flow/LoadLevelSignal.h"
#include "game/progression/ApplicationSaveData.h"
#include "game/progression/CoinBalanceSaveData.h"
#include "game/progression/SkinSaveData.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"

namespace clackway {

void InitializeSceneController::Inject(engine::di::Container& container) {
    _signalBus = &container.Resolve<engine::di::SignalBus>();
    _skinSaveData = &container.Resolve<SkinSaveData>();
    _coinBalanceSaveData = &container.Resolve<CoinBalanceSaveData>();
}

void InitializeSceneController::Initialize() {
    StartRoutine(RunCoroutine());
}

std::string InitializeSceneController::FormatInstallTime(long long secondsSinceEpoch) {
    const auto t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm utc{};
    gmtime_r(&t, &utc);
    // The tm fields count years from 1900 and months from 0, hence the two offsets. Zero padding
    // keeps the width fixed: 0 seconds gives "1970010100".
    return fmt::format("{:04}{:02}{:02}{:02}", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour);
}

engine::Routine InitializeSceneController::RunCoroutine() {
    engine::Application::setVSyncCount(0);
    engine::Application::setTargetFrameRate(TARGET_FRAME_RATE);

    ApplicationSaveData& application = ApplicationSaveData::Instance();
    // An empty install version marks the first run. It has to be set before the user property
    // below reads it back, and once set this block is skipped.
    if (application.installVersion().empty()) {
        application.SetInstallVersion();
        AnalyticsManager& analytics = AnalyticsManager::Instance();
        analytics.SetUserProperty("install_version", application.installVersion());
        const auto now =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        analytics.SetUserProperty("install_time", FormatInstallTime(now));
        analytics.LogInstall();
    }

    engine::Application::setMultiTouchEnabled(false);
    AdManager::Instance().ShowBannerAd();
    co_await engine::NextFrame{};

    // In memory only: the clamped count is written when the skin record is next saved.
    _skinSaveData->setKeyCount(std::min(_skinSaveData->keyCount(), MAX_KEY_COUNT));
    // Fired after the clamp, so a saved count of 5 is already 3 when the level is asked for.
    _signalBus->Fire(LoadLevelSignal(std::nullopt, _coinBalanceSaveData->balance()));
}

}  // namespace clackway
