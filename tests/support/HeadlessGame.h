#pragma once
// The headless game for tests: an engine stepped at a fixed 1/60 s with physics (the pieces' world from content and
// the game's layer rules), animation and UI, a fresh data folder with every cached save record dropped, fixed random
// seeds, and the project container with what the player needs (remote configuration, debug settings, the settings
// records from content, the signal bus with the game's signals).
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/di/Container.h"
#include "tests/support/TestRemoteConfig.h"

namespace engine::physics {
class PhysicsSystem;
}
namespace engine::ui {
class UiSystem;
}

namespace clackway {
class ApplicationSettings;
class DebugSettings;
}  // namespace clackway

namespace clackway::testing {

class HeadlessGame {
public:
    static constexpr float FRAME_SECONDS = 1.0f / 60.0f;
    static constexpr int RANDOM_SEED = 12345;

    // The data folder is <CLACKWAY_DATA_DIR or the temp dir>/headless/<name>, emptied first.
    explicit HeadlessGame(const std::string& name);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    engine::Engine& engine() { return *_engine; }
    engine::physics::PhysicsSystem& physics() { return *_physics; }
    engine::ui::UiSystem& ui() { return *_ui; }
    engine::di::Container& project() { return *_project; }
    TestRemoteConfig& remoteConfig() { return _remoteConfig; }
    DebugSettings& debugSettings() { return *_debugSettings; }
    const ApplicationSettings& applicationSettings() const { return *_applicationSettings; }
    const std::filesystem::path& dataFolder() const { return _dataFolder; }

    // Steps frames of FRAME_SECONDS.
    void Step(int frames = 1);
    // Steps until the predicate holds or maxFrames have passed; true when it held.
    template <typename Pred>
    bool StepUntil(Pred pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }
    float time() const;

    // Synthetic pointer input (screen pixels, y up), applied at the input stage of the next frame.
    void PointerDown(glm::vec2 position);
    void PointerMove(glm::vec2 position);
    void PointerUp(glm::vec2 position);

private:
    std::filesystem::path _dataFolder;
    std::unique_ptr<engine::Engine> _engine;
    engine::physics::PhysicsSystem* _physics = nullptr;
    engine::ui::UiSystem* _ui = nullptr;
    TestRemoteConfig _remoteConfig;
    std::unique_ptr<DebugSettings> _debugSettings;
    const ApplicationSettings* _applicationSettings = nullptr;
    std::unique_ptr<engine::di::Container> _project;
};

}  // namespace clackway::testing
