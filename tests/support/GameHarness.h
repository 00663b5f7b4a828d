#pragma once
// The whole game for end-to-end tests: the real GameApplication over a fresh data folder, fixed seeds, a
// TestRemoteConfig, a freshly reset ads kit, analytics SDK and desktop phone plugin, stepped at the headless
// frame rate. Save records can be prepared before Launch(); after it, every signal of the game is recorded with
// the frame it was fired in, and helpers find scenes and objects, tap them through the real pointer and steer
// the player along a level's route or in a chosen direction.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/di/SignalBus.h"
#include "engine/rx/Subscription.h"
#include "tests/support/TestRemoteConfig.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::di {
class Container;
}
namespace platform {
class AdsKit;
}

namespace clackway {
class GameApplication;
class LevelVO;
class NativeUtilsPlugin_Desktop;
class PlayerFacade;
}  // namespace clackway

namespace clackway::testing {

// Every signal of one type fired on the project bus since Launch(), with the harness frame it came in.
template <typename TSignal>
class SignalLog {
public:
    struct Entry {
        TSignal signal;
        std::int64_t frame;
    };

    std::size_t count() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    const std::vector<Entry>& entries() const { return _entries; }
    const TSignal& last() const { return _entries.back().signal; }
    const TSignal& operator[](std::size_t i) const { return _entries[i].signal; }
    void Clear() { _entries.clear(); }

    void Add(const TSignal& signal, std::int64_t frame) { _entries.push_back(Entry{signal, frame}); }

private:
    std::vector<Entry> _entries;
};

class GameHarness {
public:
    // Seed of the engine's random numbers.
    static constexpr std::uint32_t SEED = 12345;
    // Frames a level may take from its load to the tap prompt when steered along its route.
    static constexpr int LEVEL_FRAMES = 60 * 60;
    // Frames the start-up scenes may take until the first game scene can be steered.
    static constexpr int START_FRAMES = 60 * 10;

    // The data folder is <CLACKWAY_DATA_DIR or the temp dir>/e2e/<name>, emptied first; nothing runs yet.
    explicit GameHarness(const std::string& name, std::uint32_t seed = SEED);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    const std::filesystem::path& dataFolder() const { return _dataFolder; }
    // Read live by the game: switches may be flipped before or after Launch().
    TestRemoteConfig& remoteConfig() { return _remoteConfig; }
    platform::AdsKit& ads();
    // The desktop phone plugin the game talks to (toasts, review dialogs).
    NativeUtilsPlugin_Desktop& native();

    // Builds the application, starts recording every signal and opens the loading scene.
    void Launch();
    // Launch() and steps until the first game scene is loaded; false when it did not come.
    [[nodiscard]] bool LaunchToGame(int maxFrames = START_FRAMES);
    bool launched() const { return _app != nullptr; }
    // Ends the application and starts the game again over the same data folder, as a player reopening it:
    // cached save records, the ads kit, the analytics SDK, the phone plugin and the signal logs start afresh.
    [[nodiscard]] bool RestartToGame(int maxFrames = START_FRAMES);
    GameApplication& app() { return *_app; }
    engine::di::SignalBus& bus();

    // One headless frame; the steering hand (if held) moves first.
    void Step(int frames = 1);
    // Steps until the predicate holds or maxFrames have passed; true when it held.
    [[nodiscard]] bool StepUntil(const std::function<bool()>& pred, int maxFrames);
    // Frames stepped since Launch().
    std::int64_t frame() const { return _frame; }

    // Scenes.
    std::vector<std::string> OpenScenes() const;
    // The scenes open now, as "A B C" for failure messages.
    std::string DescribeScenes() const;
    bool SceneOpen(std::string_view name) const;
    engine::Scene* FindScene(std::string_view name) const;
    // The loaded game scene's id (0 when none): a reload gives a new one.
    std::uint64_t gameSceneId() const;
    // Steps until a game scene other than the one with that id is loaded.
    [[nodiscard]] bool WaitForNewGameScene(std::uint64_t previousId, int maxFrames = START_FRAMES);
    // The game scene's container and what it binds; null while no game scene is loaded.
    engine::di::Container* gameContainer() const;
    // The container of any open scene by name, or null.
    engine::di::Container* sceneContainer(std::string_view name) const;
    const LevelVO* level() const;
    PlayerFacade* player() const;

    // Objects and taps through the real pointer (a press, one frame, a release, one frame).
    engine::GameObject* Find(std::string_view scene, std::string_view object) const;
    // Active in the hierarchy and, for a button, interactable.
    bool Tappable(std::string_view scene, std::string_view object) const;
    // Taps the object's centre; false (and no tap) when it is missing or not tappable.
    bool Tap(std::string_view scene, std::string_view object);
    // Steps until the object is tappable, then taps it; false when it never was.
    [[nodiscard]] bool TapWhenReady(std::string_view scene, std::string_view object, int maxFrames);

    // Raw pointer, in screen pixels (y up); applied at the input stage of the next frame.
    void PointerDown(glm::vec2 position);
    void PointerMove(glm::vec2 position);
    void PointerUp(glm::vec2 position);
    // Presses at `from`, moves to `to` in even steps over `frames` frames, releases there.
    void Drag(glm::vec2 from, glm::vec2 to, int frames);

    // Steering. The hand holds a finger on the steering input and, each frame, keeps it at full reach in the
    // direction the steerer answers (ground x, z; screen x, y), so the player heads that way.
    using Steerer = std::function<glm::vec2()>;
    void HoldSteering(Steerer steerer);
    // Holds a fixed direction on the ground (x, z).
    void HoldDirection(glm::vec2 direction);
    // Follows the current level's route, then on into the goal.
    void HoldRoute();
    // Lifts the finger.
    void ReleaseSteering();
    bool steering() const { return static_cast<bool>(_steerer); }
    // The ground direction (x, z) toward the route a little ahead of the player.
    glm::vec2 RouteDirection();

    // Steers along the route until the goal is reached and the tap prompt is up; releases the finger.
    [[nodiscard]] bool SteerToTapPrompt(int maxFrames = LEVEL_FRAMES);
    // Taps the tap-to-topple prompt and steps until the level-cleared scene is open.
    [[nodiscard]] bool ToppleToLevelCleared(int maxFrames = LEVEL_FRAMES);
    // Both: a clear of the current level, ending with the level-cleared scene open.
    [[nodiscard]] bool ClearLevel(int maxFrames = LEVEL_FRAMES);

    // A whole-number field of a save record as it is stored on disk now (not the cached record), or nothing.
    std::optional<std::int64_t> StoredNumber(std::string_view recordKey, std::string_view field) const;
    // A text field of a stored save record, or nothing.
    std::optional<std::string> StoredText(std::string_view recordKey, std::string_view field) const;
    // The number of entries of an array field of a stored save record, or nothing.
    std::optional<std::size_t> StoredArraySize(std::string_view recordKey, std::string_view field) const;

    // The signals fired since Launch() (every signal type of the game is recorded).
    template <typename TSignal>
    SignalLog<TSignal>& signals();
    // Forgets every recorded signal.
    void ClearSignals();

private:
    struct RecorderBase {
        virtual ~RecorderBase() = default;
        virtual void Clear() = 0;
    };
    template <typename TSignal>
    struct Recorder final : RecorderBase {
        SignalLog<TSignal> log;
        engine::rx::Subscription subscription;
        void Clear() override { log.Clear(); }
    };
    template <typename TSignal>
    void Record();
    void RecordAll();
    void MoveHand();

    std::filesystem::path _dataFolder;
    std::uint32_t _seed;
    TestRemoteConfig _remoteConfig;
    std::unique_ptr<GameApplication> _app;
    std::int64_t _frame = 0;
    std::map<std::type_index, std::unique_ptr<RecorderBase>> _recorders;

    Steerer _steerer;
    bool _fingerDown = false;
    bool _wobble = false;
    glm::vec2 _anchor{0.0f};
    std::size_t _routeSegment = 0;
    std::uint64_t _routeScene = 0;
};

template <typename TSignal>
void GameHarness::Record() {
    auto recorder = std::make_unique<Recorder<TSignal>>();
    SignalLog<TSignal>* log = &recorder->log;
    const std::int64_t* frame = &_frame;
    recorder->subscription =
        bus().GetStream<TSignal>().Subscribe([log, frame](const TSignal& signal) { log->Add(signal, *frame); });
    _recorders[std::type_index(typeid(TSignal))] = std::move(recorder);
}

template <typename TSignal>
SignalLog<TSignal>& GameHarness::signals() {
    auto it = _recorders.find(std::type_index(typeid(TSignal)));
    if (it == _recorders.end()) throw std::logic_error("signals are recorded from Launch() on");
    return static_cast<Recorder<TSignal>&>(*it->second).log;
}

}  // namespace clackway::testing
