/*
 * Assembles a level's stage and fits it to the level, the remote config and the theme. Setup
 * supplies the scene's pieces and Inject the collaborators; Initialize needs both done first, then
 * builds the stage and finds coins, dominoes, keys and bumpers by tag. The config decides on line,
 * coins and bumpers, while a bound EnableKeyVO keeps the keys. The theme goes on last because it
 * works on the renderers and dominoes gathered before it.
 */
#include "game/levels/Environments.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/resources/Resources.h"
#include "game/common/MaterialExtensions.h"
#include "game/common/MeshFilterExtensions.h"
#include "game/levels/DefaultLevelThemeMasterVO.h"
#include "game/levels/EnableKeyVO.h"
#include "game/levels/Goal.h"
#include "game/levels/IPathLine.h"
#include "game/levels/IStagePickupFactory.h"
#include "game/levels/KeyObject.h"
#include "game/levels/Layer.h"
#include "game/levels/LevelThemeMasterVO.h"
#include "game/levels/LevelVO.h"
#include "game/levels/StageBuilder.h"
#include "game/levels/StageTemplate.h"
#include "game/levels/Tag.h"
#include "game/player/Domino.h"
#include "game/player/IgnoreCrashTag.h"
#include "game/player/PlayerFacade.h"
#include "game/services/IRemoteConfig.h"

namespace clackway {
namespace {

// The goal sits just above the path's end so its strip never fights with the floor.
constexpr float GOAL_LIFT = 0.001f;

}  // namespace

// Call before Initialize, which reads these. `line` may be null, and then no line is drawn.
void Environments::Setup(engine::Transform& stageParent, IPathLine* line, engine::Prefab dominoTemplate) {
    _stageParent = &stageParent;
    _line = line;
    _dominoTemplate = std::move(dominoTemplate);
}

void Environments::Inject(engine::di::Container& container) {
    _container = &container;
    _player = &container.Resolve<PlayerFacade>();
    _level = &container.Resolve<LevelVO>();
    _goal = &container.Resolve<Goal>();
    _remoteConfig = &container.Resolve<IRemoteConfig>();
    // Only the presence of the binding counts; the object carries no data.
    _keysEnabled = container.TryResolve<EnableKeyVO>() != nullptr;
    _defaultTheme = &container.Resolve<DefaultLevelThemeMasterVO>();
    _theme = &container.Resolve<LevelThemeMasterVO>();
    _pickups = container.TryResolve<IStagePickupFactory>();
    _resources = container.TryResolve<engine::resources::Resources>();
    // Without a binding, the shared instance is used.
    if (_resources == nullptr) _resources = &engine::resources::Resources::Instance();
}

void Environments::Initialize() {
    // A second call would build a second stage. A call before Inject returns without setting the
    // flag, so a later one can still do the work.
    if (_initialized || _container == nullptr) return;
    _initialized = true;
    if (_stageParent == nullptr) _stageParent = &transform();

    const StageTemplate& stage = StageTemplate::Load(*_resources, _level->master().stageTemplate());
    _stage = &StageBuilder::Build(*_container, stage, _stageParent, _dominoTemplate, _pickups);
    // Runs before the removals below, so it records the stage as it was built.
    RecordOutline();

    if (_remoteConfig->line() && _line != nullptr) {
        _line->AddPoints(_level->linePoints());
        _line->setColor(_theme->lineColor());
    }

    if (!_remoteConfig->coin()) {
        for (engine::GameObject* coin : engine::GameObject::FindGameObjectsWithTag(Tag::Coin.name()))
            engine::Destroy(*coin);
    }

    PlaceGoal();

    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(Tag::Domino.name())) {
        if (Domino* domino = go->GetComponent<Domino>())
            _dominoes.push_back(domino);
        else
            engine::Log::Error("'{}' is tagged Domino but has no Domino", go->name());
    }
    std::vector<engine::GameObject*> keyObjects = engine::GameObject::FindGameObjectsWithTag(Tag::Key.name());
    for (engine::GameObject* go : keyObjects) {
        if (KeyObject* key = go->GetComponentInChildren<KeyObject>())
            _keys.push_back(key);
        else
            engine::Log::Error("'{}' is tagged Key but has no KeyObject", go->name());
    }
    // Destroys the objects and empties the list together, so _keys keeps no pointer to a destroyed
    // key.
    if (!_keysEnabled) {
        for (engine::GameObject* go : keyObjects) engine::Destroy(*go);
        _keys.clear();
    }

    const bool bumpers = _remoteConfig->bumper();
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(Tag::Bumper.name())) {
        if (!bumpers) {
            engine::Destroy(*go);
            continue;
        }
        // A bumper that stays is felt but not seen: touching it is no crash, its renderer is
        // switched off and it moves to its own layer.
        go->AddComponent<IgnoreCrashTag>();
        if (auto* renderer = go->GetComponentInChildren<engine::MeshRenderer>())
            renderer->setEnabled(false);
        else
            engine::Log::Error("Bumper '{}' has no mesh renderer to hide", go->name());
        go->setLayer(Layer::Bumper);
    }

    ApplyTheme();
}

void Environments::RecordOutline() {
    // Cleared first, so recording again replaces the points instead of adding to them. They are
    // world positions at this moment and do not follow later movement.
    _stageVertices.clear();
    for (const engine::MeshFilter* filter : _stage->GetComponentsInChildren<engine::MeshFilter>()) {
        if (filter == nullptr) continue;
        for (const glm::vec3& v : MeshFilterExtensions::GetWorldVertices(*filter)) _stageVertices.push_back(v);
    }
}

void Environments::PlaceGoal() {
    engine::Transform& goal = _goal->transform();
    // Parented before it is placed: the world rotation and position set afterwards then hold
    // whatever the parent's transform is. A goal point at y = 0 ends up at 0.001.
    goal.SetParent(&transform());
    goal.setRotation(_level->goalRotation());
    goal.setPosition(_level->goalPoint() + glm::vec3(0.0f, GOAL_LIFT, 0.0f));
    _goal->setWidth(_level->goalWidth());
}

// Each of the three materials is optional; a null one leaves the current look alone.
void Environments::ApplyTheme() {
    if (const auto& stageMaterial = _theme->stage()) {
        // Only renderers whose material is an instance of the default theme's stage material are
        // switched, so parts with another material keep it.
        const engine::Material* reference = _defaultTheme->stage().get();
        for (engine::MeshRenderer* renderer :
             _stageParent->gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
            if (MaterialExtensions::IsInstanceOf(&renderer->material(), reference))
                renderer->setSharedMaterial(stageMaterial);
        }
    }
    if (const auto& playerMaterial = _theme->playerDomino()) _player->setMaterial(playerMaterial);
    if (const auto& dominoMaterial = _theme->environmentsDomino()) {
        // Covers the dominoes collected in Initialize, so that list must be filled first.
        for (Domino* domino : _dominoes) domino->setMaterial(dominoMaterial);
    }
}

}  // namespace clackway
