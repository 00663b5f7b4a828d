#pragma once
// Fills the project-wide container that lives from start to exit: debug settings, the analytics reporter, the
// four save records, the level themes, the six settings records, the skin catalogue, the required skin points,
// remote configuration and the seven scene loaders. Initialize starts the back-key routine for the whole run.
#include "engine/core/Component.h"
#include "engine/di/MonoInstaller.h"
#include "engine/routine/Routine.h"

namespace engine::di {
class SceneLoading;
}

namespace clackway {

class ApplicationSettings;
class BackgroundCamera;
class IRemoteConfig;
class LevelThemeMastersAsset;
class RequiredSkinPointMasterAsset;
class SkinMastersAsset;

class ProjectInstaller : public engine::di::MonoInstaller {
public:
    // What an editor would have set on the installer.
    struct References {
        const ApplicationSettings* settings = nullptr;
        const LevelThemeMastersAsset* levelThemeMastersAsset = nullptr;
        const SkinMastersAsset* skinMastersAsset = nullptr;
        const RequiredSkinPointMasterAsset* requiredSkinPointMasterAsset = nullptr;
        // The scene-loading service and the loading background the scene loaders use.
        engine::di::SceneLoading* sceneLoading = nullptr;
        BackgroundCamera* backgroundCamera = nullptr;
        // The remote configuration to use instead of the built-in one (tests); null: a RemoteConfig.
        IRemoteConfig* remoteConfig = nullptr;
    };

    // Seconds of real time within which a second back press quits.
    static constexpr float BACK_AGAIN_SECONDS = 2.0f;

    void SetReferences(const References& references) { _refs = references; }
    void InstallBindings(engine::di::Container& container) override;

    // Once at application start, independent of any container: starts the back-key routine on this object.
    void Initialize();

private:
    void SubscribeBackButton();
    engine::Routine BackButtonRoutine();

    References _refs;
};

}  // namespace clackway
