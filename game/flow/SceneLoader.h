#pragma once
// Opens, closes and watches one named scene of the game. The loaders are shared instances of the project
// container, so any scene can open any other. Scenes added on top of the game scene get its container as parent.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/SceneManager.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace engine::di {
class Container;
class SceneLoading;
}  // namespace engine::di

namespace clackway {

class BackgroundCamera;
class CoinBalanceVO;
class LevelVO;

class SceneLoader {
public:
    // How the new scene's container relates to the loader's: always none here (kept for the call shape).
    enum class ContainerMode : std::int32_t { None = 0 };
    // Adds bindings to the new scene's container before its objects are built.
    using ExtraBindings = std::function<void(engine::di::Container&)>;

    SceneLoader(engine::di::SceneLoading& sceneLoader, BackgroundCamera* camera);
    virtual ~SceneLoader() = default;
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    virtual std::string_view sceneName() const = 0;

    // Lazy: subscribing shows the background camera, waits for the end of the frame, loads the scene and hides
    // the camera; emits once and completes when the scene has loaded. Disposing before that stops it.
    [[nodiscard]] engine::rx::Observable<engine::rx::Unit> LoadAsync(engine::LoadSceneMode loadMode,
                                                                     ExtraBindings extraBindings = {},
                                                                     ContainerMode containerMode = ContainerMode::None,
                                                                     ExtraBindings extraBindingsLate = {});
    // Subscribing asks for the unload; emits once and completes when it is done.
    [[nodiscard]] engine::rx::Observable<engine::rx::Unit> UnloadAsync();
    // Emits every time a scene of this name was unloaded; never completes.
    [[nodiscard]] engine::rx::Observable<engine::rx::Unit> UnloadedAsObservable();

protected:
    // The container that scenes added on top take as parent: the loaded game scene's, else none (the project's).
    virtual engine::di::Container* ParentContainer() const;

    engine::di::SceneLoading& _sceneLoader;
    BackgroundCamera* _camera;
};

// The game scene, replacing every open scene.
class GameSceneLoader final : public SceneLoader {
public:
    using SceneLoader::SceneLoader;
    static constexpr std::string_view SCENE_NAME = "Game";
    std::string_view sceneName() const override { return SCENE_NAME; }
    // Binds `level` when present (else the level installer picks it) and `coin`, or a zero balance.
    [[nodiscard]] engine::rx::Observable<engine::rx::Unit> LoadAsync(std::optional<LevelVO> level,
                                                                     std::optional<CoinBalanceVO> coin);
    using SceneLoader::LoadAsync;

protected:
    engine::di::Container* ParentContainer() const override { return nullptr; }
};

// The skin shop, replacing every open scene.
class SelectSkinSceneLoader final : public SceneLoader {
public:
    using SceneLoader::SceneLoader;
    static constexpr std::string_view SCENE_NAME = "SelectSkin";
    std::string_view sceneName() const override { return SCENE_NAME; }

protected:
    engine::di::Container* ParentContainer() const override { return nullptr; }
};

// The continue offer, added on top of the game scene.
class ContinueSceneLoader final : public SceneLoader {
public:
    using SceneLoader::SceneLoader;
    static constexpr std::string_view SCENE_NAME = "Continue";
    std::string_view sceneName() const override { return SCENE_NAME; }
};

// The level-failed scene, added on top of the game scene.
class LevelFailedSceneLoader final : public SceneLoader {
public:
    using SceneLoader::SceneLoader;
    static constexpr std::string_view SCENE_NAME = "LevelFailed";
    std::string_view sceneName() const override { return SCENE_NAME; }
};

// The chest room, added on top of the game scene.
class ScratchSceneLoader final : public SceneLoader {
public:
    using SceneLoader::SceneLoader;
    static constexpr std::string_view SCENE_NAME = "Scratch";
    std::string_view sceneName() const override { return SCENE_NAME; }
};

// The new-skin scene, added on top of the game scene; the caller binds the SkinMasterVO to present.
class NewSkinSceneLoader final : public SceneLoader {
public:
    using SceneLoader::SceneLoader;
    static constexpr std::string_view SCENE_NAME = "NewSkin";
    std::string_view sceneName() const override { return SCENE_NAME; }
};

// The level-cleared scene, added on top of the game scene.
class LevelClearedSceneLoader final : public SceneLoader {
public:
    using SceneLoader::SceneLoader;
    static constexpr std::string_view SCENE_NAME = "LevelCleared";
    std::string_view sceneName() const override { return SCENE_NAME; }
};

}  // namespace clackway
