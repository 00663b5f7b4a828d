/*
 * Turns the level's events into saves, reports, adverts and reloads. A clear fans out to one
 * report and three separate saves. Moving on and retrying are chains of signals that both end in
 * LoadLevelSignal: a next-level request becomes one directly, while a retry after a failure first
 * becomes a RetrySignal. The handlers share a copy of the level being played, so its number stays
 * that of the current level even when the next one is requested.
 */
#include "game/flow/GameSignalInstaller.h"

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "game/flow/ContinueSignal.h"
#include "game/flow/FailedRetrySignal.h"
#include "game/flow/LevelClearedSignal.h"
#include "game/flow/LevelFailedSignal.h"
#include "game/flow/LoadLevelSignal.h"
#include "game/flow/RetrySignal.h"
#include "game/flow/StartLevelSignal.h"
#include "game/flow/StartNextLevelSignal.h"
#include "game/levels/LevelVO.h"
#include "game/progression/CoinBalanceSaveData.h"
#include "game/progression/LevelProgressSaveData.h"
#include "game/progression/SkinSaveData.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsReporter.h"
#include "game/services/IRemoteConfig.h"

namespace clackway {

// The level is captured by value, but the config and the reporter as plain pointers, so those two
// must outlive the bindings.
void GameSignalInstaller::InstallBindings(engine::di::Container& container) {
    using engine::di::SignalBus;
    IRemoteConfig* remoteConfig = &container.Resolve<IRemoteConfig>();
    const LevelVO level = container.Resolve<LevelVO>();
    AnalyticsReporter* reporter = &container.Resolve<AnalyticsReporter>();

    container.BindSignal<StartLevelSignal>(
        [reporter, level](const StartLevelSignal&) { reporter->ReportStartLevel(level.number()); });
    container.BindSignal<LevelFailedSignal>(
        [reporter](const LevelFailedSignal& s) { reporter->ReportLevelFailed(s.level(), s.reason()); });
    container.BindSignal<LevelClearedSignal>(
        [reporter, level](const LevelClearedSignal&) { reporter->ReportAchieveLevel(level.number()); });
    container.BindSignal<LevelClearedSignal, LevelProgressSaveData>(
        [level](const LevelClearedSignal&, LevelProgressSaveData& progress) {
            // Progress takes the index, not the number: clearing level number 5 passes 4 here,
            // while the report above gets 5.
            progress.Update(level.index());
            progress.Save();
        });
    container.BindSignal<LevelClearedSignal, CoinBalanceSaveData>(
        [](const LevelClearedSignal& s, CoinBalanceSaveData& balance) {
            balance.Update(s.coin());
            balance.Save();
        });
    container.BindSignal<LevelClearedSignal, SkinSaveData>([](const LevelClearedSignal& s, SkinSaveData& skins) {
        // Replaces the saved count instead of adding to it, because the signal already carries the
        // running total.
        skins.setKeyCount(s.totalKeyCount());
        skins.Save();
    });
    container.BindSignal<StartNextLevelSignal>([remoteConfig, level](const StartNextLevelSignal&) {
        if (remoteConfig->interstitialAdTiming() == InterstitialAdTiming::AfterLoadLevel)
            AdManager::Instance().ShowInterstitial(level.number());
    });
    // With no level given, saved progress picks the next one, so the clear must have been fired
    // and saved before this signal.
    container.BindSignal<StartNextLevelSignal, SignalBus>(
        [](const StartNextLevelSignal& s, SignalBus& bus) { bus.Fire(LoadLevelSignal(std::nullopt, s.coin())); });
    container.BindSignal<ContinueSignal, SignalBus>([reporter, level](const ContinueSignal& s, SignalBus&) {
        // Other states of the continue offer go unreported.
        if (s.state() == ContinueSignal::State::Accepted) reporter->ReportRewardContinue(level.number());
    });
    container.BindSignal<FailedRetrySignal, SignalBus>(
        [remoteConfig, level](const FailedRetrySignal& s, SignalBus& bus) {
            // The advert belongs to this signal alone; a RetrySignal fired directly reloads
            // without one.
            if (remoteConfig->interstitialAdWhenRetry()) AdManager::Instance().ShowInterstitial(level.number());
            bus.Fire(RetrySignal(s.coin()));
        });
    // Names the level explicitly, so a retry replays it whatever saved progress says.
    container.BindSignal<RetrySignal, SignalBus>(
        [level](const RetrySignal& s, SignalBus& bus) { bus.Fire(LoadLevelSignal(level, s.coin())); });
}

}  // namespace clackway
