#pragma once
// The application's tuning asset (content/settings/application.json): the settings records that project
// composition binds, each as its own instance. Read only; never saved.
#include <string_view>
#include <utility>

#include "game/player/Domino.h"
#include "game/player/FixedUpdateTimestepVO.h"
#include "game/player/GameCamera.h"
#include "game/player/PlayerFacade.h"
#include "game/player/TopplingDetector.h"
#include "game/progression/continue/ContinueSettings.h"

namespace engine::resources {
class Resources;
}

namespace clackway {

class ApplicationSettings {
public:
    static constexpr std::string_view RESOURCE_PATH = "settings/application";

    ApplicationSettings() = default;
    ApplicationSettings(PlayerFacade::Settings playerSettings, ContinueSettings continueSettings,
                        FixedUpdateTimestepVO fixedUpdateTimestep)
        : _playerSettings(playerSettings),
          _continueSettings(std::move(continueSettings)),
          _fixedUpdateTimestep(fixedUpdateTimestep) {}

    // The asset at a resource path; cached by the resources. A missing file or a missing or malformed field
    // throws engine::resources::ContentError naming the file and the field ("continueSettings.limitTimeSec").
    static const ApplicationSettings& Load(engine::resources::Resources& resources,
                                           std::string_view path = RESOURCE_PATH);

    const PlayerFacade::Settings& playerSettings() const { return _playerSettings; }
    const ContinueSettings& continueSettings() const { return _continueSettings; }
    const FixedUpdateTimestepVO& fixedUpdateTimestep() const { return _fixedUpdateTimestep; }
    const Domino::Settings& dominoSettings() const { return _dominoSettings; }
    const TopplingDetector::Settings& topplingSettings() const { return _topplingSettings; }
    const GameCamera::Settings& gameCameraSettings() const { return _gameCameraSettings; }

private:
    friend struct ApplicationSettingsJson;

    PlayerFacade::Settings _playerSettings;
    ContinueSettings _continueSettings;
    FixedUpdateTimestepVO _fixedUpdateTimestep;
    Domino::Settings _dominoSettings;
    TopplingDetector::Settings _topplingSettings;
    GameCamera::Settings _gameCameraSettings;
};

}  // namespace clackway
