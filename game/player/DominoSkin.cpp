/*
 * The factory walks one skin's model paths in a circle and instantiates copies of the model it
 * stands on. MoveNext selects and Create copies without stepping, so repeated Create calls give
 * the same model until MoveNext runs again.
 */
#include "game/player/DominoSkin.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/MeshRenderer.h"
#include "engine/di/Container.h"
#include "engine/di/PrefabInstantiation.h"
#include "game/player/DominoSkinModels.h"
#include "game/progression/SkinMasterVO.h"

namespace clackway {

void DominoSkin::setMaterial(std::shared_ptr<engine::Material> material) {
    if (_meshRenderer) _meshRenderer->setSharedMaterial(std::move(material));
}

void DominoSkin::Show() {
    gameObject().SetActive(true);
}

void DominoSkin::Hide() {
    gameObject().SetActive(false);
}

namespace {
DominoSkinModels& ModelsOf(engine::di::Container& container) {
    if (DominoSkinModels* models = container.TryResolve<DominoSkinModels>()) return *models;
    return DominoSkinModels::Instance();
}
}  // namespace

// The model store is chosen once, at construction; a DominoSkinModels bound later does not reach
// this factory.
DominoSkin::Factory::Factory(engine::di::Container& container, const SkinMasterVO& master)
    : _container(container), _master(master), _models(ModelsOf(container)) {}

DominoSkin::Factory::Factory(engine::di::Container& container)
    : Factory(container, container.Resolve<SkinMasterVO>()) {}

bool DominoSkin::Factory::MoveNext() {
    const auto& paths = _master.skinResourcesPaths();
    _current = &_models.Load(paths[_next]);
    // _next runs one ahead of the current model: with three paths, successive calls load 0, 1, 2,
    // then 0 again. The list needs at least one path for both the index and the remainder.
    _next = (_next + 1) % paths.size();
    return true;
}

DominoSkin& DominoSkin::Factory::Create() {
    if (_current == nullptr)
        throw engine::InvalidOperationError("DominoSkin.Factory: no current model before the first MoveNext");
    engine::GameObject& copy = engine::di::InstantiatePrefab(_container, *_current);
    DominoSkin* skin = copy.GetComponentInChildren<DominoSkin>(true);
    if (skin == nullptr) {
        // The copy already exists here, so it is destroyed before the throw rather than left
        // behind.
        engine::Destroy(copy);
        throw engine::InvalidOperationError("Skin model '" + _current->name + "' has no DominoSkin");
    }
    return *skin;
}

}  // namespace clackway
