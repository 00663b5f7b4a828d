#pragma once
// Installer of the new-skin scene: binds the skin to present and the model shown for it. The offered skin comes
// from the loader's extra bindings; without one, the scene shows its default model; an override model (a testing
// hook) replaces both.
#include "engine/di/MonoInstaller.h"

namespace engine {
struct Prefab;
class Transform;
}  // namespace engine

namespace clackway {

class NewSkinSceneInstaller : public engine::di::MonoInstaller {
public:
    // The scene's wiring: the model shown without an offered skin, where the shown model goes, and the optional
    // override model. The templates must outlive the scene.
    void Setup(const engine::Prefab& defaultSkinModel, engine::Transform& skinParent,
               const engine::Prefab* overrideSkinModel = nullptr);

    // Binds SkinMasterVO (unless the extra bindings did) and DominoSkin, the model made at once under the parent.
    void InstallBindings(engine::di::Container& container) override;

private:
    const engine::Prefab* _defaultSkinModel = nullptr;
    const engine::Prefab* _overrideSkinModel = nullptr;
    engine::Transform* _skinParent = nullptr;
};

}  // namespace clackway
