/*
 * Chooses the skin the scene presents and builds its model under one parent, in a fixed order of
 * preference: the override model, then a skin already bound in this container, then the default
 * model. Setup only stores pointers and must run before InstallBindings, which throws without a
 * default model and a parent. Each branch binds DominoSkin through a cached, non-lazy factory, so
 * the model is made once without waiting for somebody to ask for it.
 */
#include "game/progression/new_skin/NewSkinSceneInstaller.h"

#include <memory>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/Injectable.h"
#include "game/player/DominoSkin.h"
#include "game/player/DominoSkinModels.h"
#include "game/progression/SkinMasterVO.h"
#include "game/progression/SkinMastersVO.h"

namespace clackway {
namespace {

// A copy of the model under the parent; its DominoSkin, which must exist.
DominoSkin& MakeModel(const engine::Prefab& model, engine::Transform* parent) {
    engine::GameObject& copy = engine::Instantiate(model, parent);
    auto* skin = copy.GetComponentInChildren<DominoSkin>(true);
    if (!skin) {
        // The copy already hangs under the parent, so it is destroyed before the throw; otherwise
        // a failed attempt would leave a stray model in the scene.
        engine::Destroy(copy);
        throw engine::InvalidOperationError("the skin model '" + model.name + "' has no DominoSkin");
    }
    return *skin;
}

// A skin known only by its model's name: no preview path, no colours.
std::unique_ptr<SkinMasterVO> NamedSkin(const std::string& code) {
    return std::make_unique<SkinMasterVO>(code, std::string());
}

}  // namespace

void NewSkinSceneInstaller::Setup(const engine::Prefab& defaultSkinModel, engine::Transform& skinParent,
                                  const engine::Prefab* overrideSkinModel) {
    _defaultSkinModel = &defaultSkinModel;
    _skinParent = &skinParent;
    _overrideSkinModel = overrideSkinModel;
}

void NewSkinSceneInstaller::InstallBindings(engine::di::Container& container) {
    if (!_defaultSkinModel || !_skinParent) throw engine::InvalidOperationError("NewSkinSceneInstaller is not set up");
    engine::Transform* parent = _skinParent;

    if (_overrideSkinModel) {
        const engine::Prefab* model = _overrideSkinModel;
        // An offered skin may already be bound here. It is removed first so that the override's
        // binding is the one that resolves.
        container.Unbind<SkinMasterVO>();
        const SkinMasterVO* master = container.Resolve<SkinMastersVO>()[model->name];
        if (master) {
            // The binding owns a copy of the catalogue entry, so the catalogue keeps its own.
            container.Bind<SkinMasterVO>().FromInstance(std::make_unique<SkinMasterVO>(*master));
        } else {
            engine::Log::Warning("NewSkinSceneInstaller: the override model {} is not in the catalogue", model->name);
            container.Bind<SkinMasterVO>().FromInstance(NamedSkin(model->name));
        }
        container.Bind<DominoSkin>()
            .FromMethod([model, parent](engine::di::Container& c) -> DominoSkin& {
                DominoSkin& skin = MakeModel(*model, parent);
                skin.gameObject().setName(c.Resolve<SkinMasterVO>().code());
                return skin;
            })
            .AsCached()
            .NonLazy();
        // Leaving here keeps the branches below from binding DominoSkin a second time.
        return;
    }

    // The offered skin's binding stays as it is; this branch adds only the model, loaded from that
    // skin's preview path.
    if (container.HasLocalBinding<SkinMasterVO>()) {
        container.Bind<DominoSkin>()
            .FromMethod([parent](engine::di::Container& c) -> DominoSkin& {
                const SkinMasterVO& offered = c.Resolve<SkinMasterVO>();
                // A DominoSkinModels bound in the container takes precedence over the shared
                // instance.
                DominoSkinModels* models = c.TryResolve<DominoSkinModels>();
                if (!models) models = &DominoSkinModels::Instance();
                DominoSkin& skin = MakeModel(models->Load(offered.previewResourcesPath()), parent);
                // The skin may sit deeper in the model; it goes under the parent with its local pose kept.
                if (skin.transform().parent() != parent) skin.transform().SetParent(parent, false);
                // The model was made by a plain Instantiate call, so its injectables are given the
                // container here, after the move to the final parent. The search starts at the
                // skin's own object, so components higher up in the model are not reached.
                for (engine::di::Injectable* injectable :
                     skin.gameObject().GetComponentsInChildren<engine::di::Injectable>(true))
                    injectable->Inject(c);
                return skin;
            })
            .AsCached()
            .NonLazy();
        return;
    }

    const engine::Prefab* model = _defaultSkinModel;
    container.Bind<SkinMasterVO>().FromInstance(NamedSkin(model->name));
    container.Bind<DominoSkin>()
        .FromMethod([model, parent](engine::di::Container&) -> DominoSkin& { return MakeModel(*model, parent); })
        .AsCached()
        .NonLazy();
}

}  // namespace clackway
