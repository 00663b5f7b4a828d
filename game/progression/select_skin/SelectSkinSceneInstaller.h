#pragma once
// Bindings of the skin shop's container: the scene's coin text and coin effect, one factory per page kind and the
// cell factory, each over the template the layout made.
#include "engine/core/Prefab.h"
#include "engine/di/Installer.h"

namespace clackway {

class CoinEffect3D;
class CoinText;

class SelectSkinSceneInstaller final : public engine::di::Installer {
public:
    // What the layout made; every pointer is required.
    struct Setup {
        CoinText* coinText = nullptr;
        CoinEffect3D* coinEffect = nullptr;
        engine::Prefab coinPage;
        engine::Prefab rewardPage;
        engine::Prefab keyPage;
        engine::Prefab cell;
    };
    // A missing reference or an empty template throws ArgumentError naming it.
    explicit SelectSkinSceneInstaller(Setup setup);

    void InstallBindings(engine::di::Container& container) override;

private:
    Setup _setup;
};

}  // namespace clackway
