#pragma once
// A game scene's worth of stage building for tests: the headless game and player, a throwaway content folder with
// the stage palette and the stages a test writes, and a scene container holding what Environments takes.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/PrefabInstantiation.h"
#include "engine/resources/Resources.h"
#include "game/levels/DefaultLevelThemeMasterVO.h"
#include "game/levels/EnableKeyVO.h"
#include "game/levels/Environments.h"
#include "game/levels/Goal.h"
#include "game/levels/GoalTemplate.h"
#include "game/levels/IPathLine.h"
#include "game/levels/IStagePickupFactory.h"
#include "game/levels/KeyObject.h"
#include "game/levels/LevelThemeMasterVO.h"
#include "game/levels/LevelVO.h"
#include "game/levels/Tag.h"
#include "game/player/DominoPrefabs.h"
#include "game/player/DominoTemplateSettings.h"
#include "game/player/PlayerFacade.h"
#include "game/services/RemoteConfigDefaults.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TestPlayer.h"

namespace clackway::testing {

// The built-in configuration with the stage switches a test flips.
class StageRemoteConfig final : public IRemoteConfig {
public:
    // Read on each call, so a change takes effect the next time the configuration is asked; to
    // affect a stage, set these before Build. The settings without a field here forward to
    // RemoteConfigDefaults.
    bool bumperValue = true;
    bool lineValue = true;
    bool coinValue = true;

    bool bumper() const override { return bumperValue; }
    bool crash() const override { return _defaults.crash(); }
    std::string playerSettings() const override { return _defaults.playerSettings(); }
    bool line() const override { return lineValue; }
    bool coin() const override { return coinValue; }
    std::int32_t levelMastersIndex() const override { return _defaults.levelMastersIndex(); }
    bool skinPoint() const override { return _defaults.skinPoint(); }
    std::vector<std::int32_t> keyLevels() const override { return _defaults.keyLevels(); }
    bool doubleKeyReward() const override { return _defaults.doubleKeyReward(); }
    InterstitialAdTiming interstitialAdTiming() const override { return _defaults.interstitialAdTiming(); }
    bool interstitialAdWhenRetry() const override { return _defaults.interstitialAdWhenRetry(); }

private:
    RemoteConfigDefaults _defaults;
};

// Remembers what the stage builder gave the path line.
class RecordingLine final : public IPathLine {
public:
    void AddPoints(std::span<const glm::vec3> added) override {
        // Copies the points, because a span doesn't own what it shows. They are appended, so a
        // second Build on the same fixture adds to those of the first.
        points.insert(points.end(), added.begin(), added.end());
    }
    void setColor(const engine::Color& value) override { color = value; }

    std::vector<glm::vec3> points;
    // Stays clear until setColor is called, so a test can tell whether a colour was handed over;
    // of several calls the last one counts.
    engine::Color color = engine::Color::Clear();
};

// Coins as tagged boxes with a mesh, keys as injected KeyObjects.
class TestPickups final : public IStagePickupFactory {
public:
    explicit TestPickups(engine::di::Container& container) : _container(container) {}

    // The unnamed number is ignored: each call makes one coin, whatever is passed.
    engine::GameObject* CreateCoin(engine::Transform& parent, glm::vec3 position, std::int32_t) override {
        engine::GameObject& coin = engine::GameObject::Create("Coin", &parent);
        coin.setTag(Tag::Coin);
        coin.transform().setLocalPosition(position);
        coin.AddComponent<engine::MeshFilter>(engine::Mesh::Box(glm::vec3(0.3f), "Coin"));
        return &coin;
    }
    engine::GameObject* CreateKey(engine::Transform& parent, glm::vec3 position) override {
        engine::GameObject& key = engine::GameObject::Create("Key", &parent);
        key.setTag(Tag::Key);
        key.transform().setLocalPosition(position);
        key.AddComponent<KeyObject>();
        // Comes after AddComponent, since injection can only reach a KeyObject that already exists
        // on the object.
        engine::di::InjectGameObject(_container, key);
        return &key;
    }

private:
    // Not owned. Build makes a new factory for each scene container, so keys are injected from the
    // scene they belong to.
    engine::di::Container& _container;
};

class StageFixture {
public:
    static constexpr const char* PALETTE = R"({
        "floor": {"material": {"name": "Stage", "shader": "Standard"}, "friction": 1.6},
        "wall": {"material": {"name": "Wall", "shader": "Standard"}, "friction": 0.6},
        "bumper": {"material": {"name": "Bumper", "shader": "Standard"}, "friction": 0.6},
        "line": {"material": {"name": "Line", "shader": "Unlit/Color"}, "friction": 0}
    })";

    // The name becomes part of the folder's path, so fixtures alive at the same time need
    // different names: the constructor empties the folder it finds. The player is built from the
    // game, which relies on game being declared before it.
    explicit StageFixture(const std::string& name)
        : game(name),
          dir(std::filesystem::temp_directory_path() / ("clackway-stage-" + name)),
          shape(DominoTemplateSettings::Load(engine::resources::Resources::Instance())),
          player(game) {
        // Clears what an aborted run may have left, so no old stage file can be picked up.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "stages");
        Write("stages/StageMaterials", PALETTE);
        resources = std::make_unique<engine::resources::Resources>(dir);
        // The stage material has the same name and shader as the palette's floor entry, the same
        // match the shipped content keeps between its floor and default theme.
        defaultTheme = DefaultLevelThemeMasterVO(
            LevelThemeMasterVO(std::make_shared<engine::Material>("Stage", "Standard"), nullptr, nullptr,
                               std::make_shared<engine::Material>("Sky", "Unlit/Color")));
    }
    ~StageFixture() {
        // Drops the container while the folder and the members it refers to still exist; the other
        // members follow in reverse order of declaration.
        scene.reset();
        std::filesystem::remove_all(dir);
    }

    // The path has no extension: "stages/A" ends up as stages/A.json in the folder. Directories
    // aren't created here, and the constructor makes only "stages". The temporary stream closes at
    // the end of the statement, so the file can be read as soon as this returns.
    void Write(const std::string& path, const std::string& text) { std::ofstream(dir / (path + ".json")) << text; }

    // Builds the stage of "stages/<stage>" for a level along points, in a fresh scene container.
    Environments& Build(const std::string& stage, std::vector<glm::vec3> points, bool keys = false,
                        float goalWidth = 2.0f) {
        // Replaces the container of an earlier Build, so references resolved from that one end
        // here. What isn't bound below is looked up in the player's container.
        scene = std::make_unique<engine::di::Container>(&player.container());
        scene->BindInstance(content ? *content : *resources);
        scene->Bind<IRemoteConfig>().FromInstance(remoteConfig);
        // Binds the facade only if the lookup finds none yet, which avoids a second binding for
        // the same type.
        if (!scene->HasBinding<PlayerFacade>()) scene->BindInstance(player.facade());
        // The level always has index 0, so its number is 1. The container takes ownership of it,
        // while the configuration and both themes remain members of the fixture.
        scene->Bind<LevelVO>().FromInstance(
            std::make_unique<LevelVO>(LevelMasterVO(points, "stages/" + stage, goalWidth), 0));
        scene->Bind<DefaultLevelThemeMasterVO>().FromInstance(defaultTheme);
        scene->Bind<LevelThemeMasterVO>().FromInstance(theme);
        // With keys off there is no EnableKeyVO binding at all, so its presence is the signal and
        // not a value inside it.
        if (keys) scene->Bind<EnableKeyVO>().FromInstance(std::make_unique<EnableKeyVO>());
        pickups = std::make_unique<TestPickups>(*scene);
        scene->Bind<IStagePickupFactory>().FromInstance(*pickups);
        // Instantiated through the container once the level and themes are bound, so they are
        // available to its injection, and before Environments, which gets the goal from the same
        // container.
        goal = engine::di::InstantiatePrefab(*scene, goalTemplate.MakePrefab()).GetComponent<Goal>();
        scene->BindInstance(*goal);

        engine::GameObject& root = engine::GameObject::Create("Environments");
        stageParent = &engine::GameObject::Create("Stage", &root.transform()).transform();
        auto& environments = root.AddComponent<Environments>();
        environments.Setup(*stageParent, &line, DominoPrefabs::Piece(shape));
        // All bindings have to be in place by now, because injection takes them from the scene.
        // Initialize comes last, when the component has both its Setup arguments and its injected
        // parts.
        environments.Inject(*scene);
        environments.Initialize();
        return environments;
    }

    HeadlessGame game;
    std::filesystem::path dir;
    const DominoTemplateSettings& shape;
    TestPlayer player;
    std::unique_ptr<engine::resources::Resources> resources;
    // Where stages are loaded from: the throwaway folder unless a test points it at the shipped content.
    engine::resources::Resources* content = nullptr;
    StageRemoteConfig remoteConfig;
    DefaultLevelThemeMasterVO defaultTheme;
    LevelThemeMasterVO theme;
    GoalTemplate goalTemplate;
    RecordingLine line;
    std::unique_ptr<TestPickups> pickups;
    std::unique_ptr<engine::di::Container> scene;
    // Null until the first Build; each Build points both at the new scene's objects, which the
    // fixture doesn't own.
    Goal* goal = nullptr;
    engine::Transform* stageParent = nullptr;
};

}  // namespace clackway::testing
