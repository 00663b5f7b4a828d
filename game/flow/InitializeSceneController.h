#pragma once
// Runs the initialisation scene once: frame pacing, the first-install record and analytics, the banner advert,
// the saved key count clamped to 3, then the first LoadLevelSignal with the saved coin balance.
#include <string>

#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/routine/Routine.h"

namespace engine::di {
class SignalBus;
}

namespace clackway {

class CoinBalanceSaveData;
class SkinSaveData;

class InitializeSceneController : public engine::Component,
                                  public engine::di::Injectable,
                                  public engine::di::IInitializable {
public:
    // Frames per second the game aims for once started.
    static constexpr int TARGET_FRAME_RATE = 60;
    // The most keys a player carries into a level.
    static constexpr int MAX_KEY_COUNT = 3;

    void Inject(engine::di::Container& container) override;
    void Initialize() override;

    // The UTC hour stamp "yyyyMMddHH" of a time given as seconds since the epoch.
    static std::string FormatInstallTime(long long secondsSinceEpoch);

private:
    engine::Routine RunCoroutine();

    engine::di::SignalBus* _signalBus = nullptr;
    SkinSaveData* _skinSaveData = nullptr;
    CoinBalanceSaveData* _coinBalanceSaveData = nullptr;
};

}  // namespace clackway
