#pragma once
// Builds the chosen level's stage when the game scene starts: the stage template under the stage parent, the outline
// the final zoom frames, the path line, the goal at the end of the path, the stage's own dominoes and keys, the
// switches of remote configuration (coins, keys, bumpers), and the theme's materials on stage, player and dominoes.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"

namespace engine::resources {
class Resources;
}

namespace clackway {

class DefaultLevelThemeMasterVO;
class Domino;
class Goal;
class IPathLine;
class IRemoteConfig;
class IStagePickupFactory;
class KeyObject;
class LevelThemeMasterVO;
class LevelVO;
class PlayerFacade;

class Environments : public engine::Component, public engine::di::Injectable, public engine::di::IInitializable {
public:
    // Authored wiring: where the stage is built, the path line (may be null) and the template of the stage's own
    // dominoes (the game's domino template).
    void Setup(engine::Transform& stageParent, IPathLine* line, engine::Prefab dominoTemplate);

    // Takes PlayerFacade, LevelVO, Goal, IRemoteConfig, DefaultLevelThemeMasterVO, LevelThemeMasterVO and the
    // container itself; EnableKeyVO, IStagePickupFactory and Resources when bound (else Resources::Instance()).
    void Inject(engine::di::Container& container) override;
    // Builds the stage; runs once.
    void Initialize() override;

    // The stage's own dominoes, which join the placed line when it topples.
    const std::vector<Domino*>& dominoes() const { return _dominoes; }
    // The stage's keys; empty on a level without keys.
    const std::vector<KeyObject*>& keys() const { return _keys; }
    // World positions of every vertex of the stage's meshes, for the final camera zoom.
    const std::vector<glm::vec3>& stageVertices() const { return _stageVertices; }
    // The built stage's root, or null before Initialize.
    engine::GameObject* stage() const { return _stage; }
    engine::Transform* stageParent() const { return _stageParent; }

private:
    void RecordOutline();
    void PlaceGoal();
    void ApplyTheme();

    engine::Transform* _stageParent = nullptr;
    IPathLine* _line = nullptr;
    engine::Prefab _dominoTemplate;

    engine::di::Container* _container = nullptr;
    PlayerFacade* _player = nullptr;
    const LevelVO* _level = nullptr;
    Goal* _goal = nullptr;
    const IRemoteConfig* _remoteConfig = nullptr;
    bool _keysEnabled = false;
    const DefaultLevelThemeMasterVO* _defaultTheme = nullptr;
    const LevelThemeMasterVO* _theme = nullptr;
    IStagePickupFactory* _pickups = nullptr;
    engine::resources::Resources* _resources = nullptr;

    engine::GameObject* _stage = nullptr;
    std::vector<Domino*> _dominoes;
    std::vector<KeyObject*> _keys;
    std::vector<glm::vec3> _stageVertices;
    bool _initialized = false;
};

}  // namespace clackway
