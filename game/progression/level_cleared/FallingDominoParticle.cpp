#include "game/progression/level_cleared/FallingDominoParticle.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Prefab.h"
#include "engine/di/Container.h"
#include "game/levels/LevelThemeMasterVO.h"
#include "game/player/DominoSkinModels.h"
#include "game/progression/SkinMasterVO.h"
#include "game/progression/level_cleared/ParticleColors.h"

namespace clackway {

void FallingDominoParticle::Inject(engine::di::Container& container) {
    const SkinMasterVO& skin = container.Resolve<SkinMasterVO>();
    const LevelThemeMasterVO& theme = container.Resolve<LevelThemeMasterVO>();
    DominoSkinModels* models = container.TryResolve<DominoSkinModels>();
    if (!models) models = &DominoSkinModels::Instance();

    // The model is a template: a short-lived copy gives its mesh and material.
    engine::GameObject& copy = engine::Instantiate(models->Load(skin.previewResourcesPath()), &transform());
    copy.SetActive(false);
    auto* filter = copy.GetComponentInChildren<engine::MeshFilter>(true);
    auto* modelRenderer = copy.GetComponentInChildren<engine::MeshRenderer>(true);
    std::shared_ptr<engine::Material> modelMaterial = modelRenderer ? modelRenderer->sharedMaterial() : nullptr;
    if (filter) _renderer.mesh = filter->sharedMesh();
    engine::Destroy(copy);
    if (!filter || !modelRenderer)
        engine::Log::Warning("FallingDominoParticle: the model {} has no mesh renderer", skin.previewResourcesPath());
    _renderer.enableGpuInstancing = false;

    std::shared_ptr<engine::Material> material;
    if (skin.code() == SkinMasterVO::DefaultSkinCode) {
        // A theme without a player material keeps the model's own look.
        material = theme.playerDomino() ? theme.playerDomino() : modelMaterial;
    } else if (skin.particleColors().size() > 1) {
        if (_particles) ParticleColors::CreateMinMaxGradient(*_particles, skin.particleColors());
        return;
    } else {
        material = modelMaterial;
    }
    _renderer.trailMaterial = material;
    _renderer.material = material;
}

void FallingDominoParticle::Play() {
    if (_particles) _particles->Play();
}

}  // namespace clackway
