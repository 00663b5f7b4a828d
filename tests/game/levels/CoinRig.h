#pragma once
// A headless game with a scene container under the project container (the signal bus with the game's signals),
// the authored coin settings, recorders of the coin and key signals, and picker bodies: kinematic boxes on the
// player layer that a test moves into a coin's or key's trigger. BuildStage lays out a real stage through
// Environments, with the game's coin and key templates and coin switches a test can flip.
#include <filesystem>
#include <fstream>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/PrefabInstantiation.h"
#include "engine/di/SignalBus.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "game/flow/GetCoinSignal.h"
#include "game/flow/GetKeySignal.h"
#include "game/levels/CoinPickerTag.h"
#include "game/levels/CoinPrefabs.h"
#include "game/levels/CoinTemplateSettings.h"
#include "game/levels/DefaultLevelThemeMasterVO.h"
#include "game/levels/EnableKeyVO.h"
#include "game/levels/Environments.h"
#include "game/levels/Goal.h"
#include "game/levels/KeyPickerTag.h"
#include "game/levels/Layer.h"
#include "game/levels/LevelThemeMasterVO.h"
#include "game/levels/LevelVO.h"
#include "game/levels/StagePickupFactory.h"
#include "game/player/DominoPrefabs.h"
#include "game/player/DominoTemplateSettings.h"
#include "game/player/PlayerFacade.h"
#include "game/progression/CoinBalanceVO.h"
#include "game/services/RemoteConfig.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TestStage.h"

namespace clackway::testing {

// Remote configuration with the coin switches under the test's control; the rest are the defaults.
class CoinSwitches final : public IRemoteConfig {
public:
    bool coinOn = true;
    bool skinPointOn = true;

    bool bumper() const override { return _defaults.bumper(); }
    bool crash() const override { return _defaults.crash(); }
    std::string playerSettings() const override { return _defaults.playerSettings(); }
    bool line() const override { return false; }
    bool coin() const override { return coinOn; }
    std::int32_t levelMastersIndex() const override { return _defaults.levelMastersIndex(); }
    bool skinPoint() const override { return skinPointOn; }
    std::vector<std::int32_t> keyLevels() const override { return _defaults.keyLevels(); }
    bool doubleKeyReward() const override { return _defaults.doubleKeyReward(); }
    InterstitialAdTiming interstitialAdTiming() const override { return _defaults.interstitialAdTiming(); }
    bool interstitialAdWhenRetry() const override { return _defaults.interstitialAdWhenRetry(); }

private:
    RemoteConfig _defaults;
};

class CoinRig {
public:
    explicit CoinRig(const std::string& name)
        : game(name),
          scene(game.project().CreateSubContainer()),
          bus(scene.Resolve<engine::di::SignalBus>()),
          settings(CoinTemplateSettings::Load(engine::resources::Resources::Instance())) {
        _subs.push_back(bus.Subscribe<GetCoinSignal>([this](const GetCoinSignal& s) { coins.push_back(&s.coin()); }));
        _subs.push_back(bus.Subscribe<GetKeySignal>([this](const GetKeySignal& s) { keys.push_back(&s.key()); }));
    }

    // A copy of the template injected from the scene container, with its pivot at the position.
    engine::GameObject& Place(const engine::Prefab& prefab, glm::vec3 position) {
        engine::GameObject& object = engine::di::InstantiatePrefab(scene, prefab);
        object.transform().setPosition(position);
        return object;
    }

    enum Picks { NOTHING = 0, COINS = 1, KEYS = 2 };

    // A 0.4 m kinematic box on the player layer carrying the picker markers asked for.
    engine::GameObject& Picker(glm::vec3 position, int picks) {
        engine::GameObject& object = engine::GameObject::Create("Picker");
        object.setLayer(Layer::Player);
        object.transform().setPosition(position);
        object.AddComponent<engine::physics::Rigidbody>().setIsKinematic(true);
        object.AddComponent<engine::physics::BoxCollider>().setSize(glm::vec3(0.4f));
        if (picks & COINS) object.AddComponent<CoinPickerTag>();
        if (picks & KEYS) object.AddComponent<KeyPickerTag>();
        return object;
    }

    // What a stage holds beyond its 40 x 40 m floor with its top at y = 0.
    struct StageLayout {
        std::vector<glm::vec3> dominoes;  // stage dominoes facing +z
        std::vector<glm::vec3> coins;
        std::vector<glm::vec3> keys;
        bool keysEnabled = true;
    };

    // Binds the coin switches, the starting balance, the player, the level and its stage content into the scene
    // container, then builds the stage through Environments (which stays bound there).
    Environments& BuildStage(const StageLayout& layout, PlayerFacade& player, CoinBalanceVO startBalance) {
        const std::filesystem::path content = game.dataFolder() / "content";
        std::filesystem::create_directories(content / "stages");
        std::ofstream(content / "stages" / "StageMaterials.json") << R"({
            "floor": {"material": {"name": "Floor", "shader": "Standard"}, "friction": 1.6},
            "wall": {"material": {"name": "Wall", "shader": "Standard"}, "friction": 0.5},
            "bumper": {"material": {"name": "Bumper", "shader": "Standard"}, "friction": 0.5},
            "line": {"material": {"name": "Line", "shader": "Standard"}, "friction": 0.5}})";
        std::ofstream stage(content / "stages" / "CoinStage.json");
        stage << R"({"floors": [{"center": [0, -0.5, 10], "size": [40, 1, 40]}], "dominoes": [)";
        for (std::size_t i = 0; i < layout.dominoes.size(); ++i)
            stage << (i ? "," : "") << "{\"position\": " << Json(layout.dominoes[i]) << ", \"rotationY\": 0}";
        stage << R"(], "coins": [)";
        for (std::size_t i = 0; i < layout.coins.size(); ++i)
            stage << (i ? "," : "") << "{\"position\": " << Json(layout.coins[i]) << ", \"value\": 1}";
        stage << R"(], "keys": [)";
        for (std::size_t i = 0; i < layout.keys.size(); ++i)
            stage << (i ? "," : "") << "{\"position\": " << Json(layout.keys[i]) << "}";
        stage << "]}";
        stage.close();

        _resources = std::make_unique<engine::resources::Resources>(content);
        scene.BindInstance(*_resources);
        scene.Bind<IRemoteConfig>().FromInstance(switches);
        scene.Bind<CoinBalanceVO>().FromInstance(std::make_unique<CoinBalanceVO>(startBalance));
        scene.BindInstance(player);
        const std::vector<glm::vec3> path{{0, 0, 0}, {0, 0, 30}};
        scene.Bind<LevelVO>().FromInstance(std::make_unique<LevelVO>(LevelMasterVO(path, "stages/CoinStage", 2.0f), 0));
        scene.BindInstance(TestStage::GoalVolume({0, 0.5f, 30}, {2, 1, 1}));
        scene.Bind<DefaultLevelThemeMasterVO>().FromInstance(std::make_unique<DefaultLevelThemeMasterVO>());
        scene.Bind<LevelThemeMasterVO>().FromInstance(std::make_unique<LevelThemeMasterVO>());
        if (layout.keysEnabled) scene.Bind<EnableKeyVO>().FromInstance(std::make_unique<EnableKeyVO>());
        _coinFactory = std::make_unique<Coin::Factory>(scene, CoinPrefabs::Coin(settings));
        scene.BindInstance(*_coinFactory);
        _pickups = std::make_unique<StagePickupFactory>(scene, _coinFactory.get(), CoinPrefabs::Key(settings));
        scene.Bind<IStagePickupFactory>().FromInstance(*_pickups);

        engine::GameObject& object = engine::GameObject::Create("Environments");
        auto& environments = object.AddComponent<Environments>();
        const DominoTemplateSettings& shape = DominoTemplateSettings::Load(engine::resources::Resources::Instance());
        environments.Setup(object.transform(), nullptr, DominoPrefabs::Piece(shape));
        scene.BindInstance(environments);
        environments.Inject(scene);
        environments.Initialize();
        return environments;
    }

    HeadlessGame game;
    CoinSwitches switches;
    engine::di::Container& scene;
    engine::di::SignalBus& bus;
    const CoinTemplateSettings& settings;
    std::vector<Coin*> coins;
    std::vector<KeyObject*> keys;

private:
    static std::string Json(glm::vec3 v) {
        return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
    }

    std::vector<engine::rx::Subscription> _subs;
    std::unique_ptr<engine::resources::Resources> _resources;
    std::unique_ptr<Coin::Factory> _coinFactory;
    std::unique_ptr<StagePickupFactory> _pickups;
};

}  // namespace clackway::testing
