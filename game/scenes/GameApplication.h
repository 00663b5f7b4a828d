#pragma once
// The whole game as one object: the engine with physics, animation, UI and the ads kit's clock, the project-wide
// container that lives from start to exit, the scene-loading service with every scene of the game registered,
// and the start through the loading scene. The desktop and headless front ends and the end-to-end tests drive it
// by stepping frames.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/rx/Subscription.h"

namespace engine {
class Engine;
}
namespace engine::di {
class Container;
class Context;
class SceneLoading;
}  // namespace engine::di
namespace engine::physics {
class PhysicsSystem;
}
namespace engine::ui {
class UiSystem;
}

namespace clackway {

class AdvertCard;
class IRemoteConfig;
class PhoneOverlays;

class GameApplication {
public:
    // Frame length of headless runs: the engine steps at this fixed rate.
    static constexpr float HEADLESS_FRAME_SECONDS = 1.0f / 60.0f;
    // Scene names of the two start-up scenes.
    static constexpr const char* LOADING_SCENE = "Loading";
    static constexpr const char* INITIALIZE_SCENE = "Initialize";

    // What differs between runs: the seed of the engine's random numbers, for tests a remote configuration
    // of their own (it must outlive the application), and where the sound goes: a WAV file of the whole run
    // and/or the sound card (off headless). With neither, no sound is made at all.
    struct Options {
        std::uint32_t seed = 1;
        IRemoteConfig* remoteConfig = nullptr;
        std::optional<std::filesystem::path> audioOut = std::nullopt;
        bool audioDevice = false;
    };

    // Builds the engine and the project container; nothing is loaded yet. The data folder must be set first.
    explicit GameApplication(Options options);
    ~GameApplication();
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    // Opens the loading scene, which leads to the initialisation scene and the first level.
    void Start();
    // One frame of the given length.
    void Step(float seconds = HEADLESS_FRAME_SECONDS);
    // Puts the process-wide services (cached records, the ads kit, analytics, the phone plugin, the input and
    // application switches, the time scale) back to their start, so that a run in a process that ran another one
    // (a recording, a replay, a test) starts alike. No application may be alive.
    static void ResetProcessWideServices();

    // True once the game asked to quit (the back key pressed twice).
    bool quitRequested() const;

    engine::Engine& engine() { return *_engine; }
    engine::di::Container& project();
    engine::di::SceneLoading& sceneLoading() { return *_sceneLoading; }
    engine::physics::PhysicsSystem& physics() { return *_physics; }
    engine::ui::UiSystem& ui() { return *_ui; }
    // The simulated advert's screen, above every scene.
    AdvertCard& advertCard() { return *_advertCard; }
    // The toast and the review dialog as the game draws them, above every scene.
    PhoneOverlays& phoneOverlays() { return *_phoneOverlays; }

private:
    void RegisterScenes();

    std::unique_ptr<engine::Engine> _engine;
    engine::physics::PhysicsSystem* _physics = nullptr;
    engine::ui::UiSystem* _ui = nullptr;
    AdvertCard* _advertCard = nullptr;
    PhoneOverlays* _phoneOverlays = nullptr;
    // Outlive the engine's scenes, whose containers sit under the project container (see the destructor).
    std::unique_ptr<engine::di::Context> _project;
    std::unique_ptr<engine::di::SceneLoading> _sceneLoading;
    engine::rx::Subscription _startLoad;
};

}  // namespace clackway
