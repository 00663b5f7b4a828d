/*
 * Starts, steps and steers the game for the tests, with Step() as the one place where frames pass.
 * In each frame the steering hand first sends its pointer event, then the application advances,
 * then the frame counter rises. The waits repeat Step() through StepUntil(), and taps, drags and
 * level runs are built from those two. Scene and object lookups ask the running application, so
 * they need Launch() first, while the Stored functions read the save store without it. Teardown
 * and restart drop the signal recorders before the application whose bus they listen to.
 */
#include "tests/support/GameHarness.h"

#include <algorithm>
#include <cstdlib>
#include <glm/glm.hpp>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/SceneLoading.h"
#include "engine/save/DataFolder.h"
#include "engine/save/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/RouteGuide.h"
#include "game/flow/ContinueSignal.h"
#include "game/flow/FailedRetrySignal.h"
#include "game/flow/GetCoinSignal.h"
#include "game/flow/GetKeySignal.h"
#include "game/flow/GoalSignal.h"
#include "game/flow/LevelClearedSignal.h"
#include "game/flow/LevelFailedSignal.h"
#include "game/flow/LoadLevelSignal.h"
#include "game/flow/PlacedDominoSignal.h"
#include "game/flow/ReadyToToppleSignal.h"
#include "game/flow/RetrySignal.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/StartLevelSignal.h"
#include "game/flow/StartNextLevelSignal.h"
#include "game/flow/StartTopplingSignal.h"
#include "game/levels/LevelVO.h"
#include "game/player/PlayerFacade.h"
#include "game/progression/SaveDataInstances.h"
#include "game/scenes/GameApplication.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SceneBuilding.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/NativeUtils.h"
#include "game/services/NativeUtilsPlugin_Desktop.h"
#include "platform/AdsKit.h"
#include "platform/AnalyticsSdk.h"

namespace clackway::testing {

namespace {

// How far ahead along the route the hand aims, in metres.
constexpr float LOOKAHEAD = 1.2f;
// Route segments searched ahead of the last one found (routes may pass near themselves).
constexpr std::size_t SEARCH_WINDOW = 12;
// Where the steering finger goes down, as a fraction of the screen: on the input, clear of the HUD's buttons.
constexpr glm::vec2 STEER_ANCHOR{0.5f, 0.4f};

using RouteGuide::Flat;

}  // namespace

// The folder is emptied and selected before any application exists, so records prepared ahead of
// Launch() are written where the game will read them. Two harnesses with the same name share a
// folder, and the later one deletes what the earlier one saved.
GameHarness::GameHarness(const std::string& name, std::uint32_t seed) : _seed(seed) {
    // The result is null when the variable is unset, and a path must not be built from a null
    // pointer, hence the choice below.
    const char* base = std::getenv("CLACKWAY_DATA_DIR");
    _dataFolder = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) / "e2e" / name;
    std::filesystem::remove_all(_dataFolder);
    engine::save::DataFolder::Set(_dataFolder);
    GameApplication::ResetProcessWideServices();
}

GameHarness::~GameHarness() {
    // The recorders hold subscriptions on the application's bus, so they go while that bus still
    // exists.
    _recorders.clear();
    _app.reset();
    GameApplication::ResetProcessWideServices();
}

platform::AdsKit& GameHarness::ads() {
    return platform::AdsKit::Instance();
}

NativeUtilsPlugin_Desktop& GameHarness::native() {
    // The cast goes through a pointer so that another plugin type gives null and the clear error
    // below, not a bad_cast.
    auto* desktop = dynamic_cast<NativeUtilsPlugin_Desktop*>(&NativeUtils::plugin());
    if (!desktop) throw std::logic_error("the desktop phone plugin is not in use");
    return *desktop;
}

void GameHarness::Launch() {
    if (_app) throw std::logic_error("the game is launched already");
    // The application gets the address of the remote config, not a copy. The member is declared
    // before _app and therefore outlives it.
    _app = std::make_unique<GameApplication>(GameApplication::Options{_seed, &_remoteConfig});
    // Recording has to sit between these two steps: the bus exists only once the application is
    // built, and signals fired during Start() would be missed if it came later.
    RecordAll();
    _app->Start();
}

bool GameHarness::LaunchToGame(int maxFrames) {
    Launch();
    // The previous id 0 stands for no scene, so the first game scene to be ready ends the wait.
    return WaitForNewGameScene(0, maxFrames);
}

bool GameHarness::RestartToGame(int maxFrames) {
    // Lifting the finger goes through the application's pointer, so it must happen before the
    // application is destroyed.
    if (_app) ReleaseSteering();
    // Makes the next run search the route from its beginning even if its game scene happens to get
    // the same id as the old one.
    _routeScene = 0;
    _recorders.clear();
    _app.reset();
    GameApplication::ResetProcessWideServices();
    // Set back before launching, so signals fired during the new start are logged with frame 0.
    _frame = 0;
    return LaunchToGame(maxFrames);
}

engine::di::SignalBus& GameHarness::bus() {
    return _app->project().Resolve<engine::di::SignalBus>();
}

// A signal type missing from this list makes signals() throw for it, so a new signal must be added
// here before a test can read it.
void GameHarness::RecordAll() {
    Record<LoadLevelSignal>();
    Record<StartLevelSignal>();
    Record<PlacedDominoSignal>();
    Record<GetCoinSignal>();
    Record<GetKeySignal>();
    Record<GoalSignal>();
    Record<ReadyToToppleSignal>();
    Record<StartTopplingSignal>();
    Record<LevelClearedSignal>();
    Record<LevelFailedSignal>();
    Record<StartNextLevelSignal>();
    Record<ContinueSignal>();
    Record<FailedRetrySignal>();
    Record<RetrySignal>();
}

void GameHarness::ClearSignals() {
    // Only the entries go. The recorders and their subscriptions stay, so recording continues and
    // references obtained from signals() remain valid.
    for (auto& [type, recorder] : _recorders) recorder->Clear();
}

void GameHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        MoveHand();
        _app->Step();
        // Counted after the application's step, so a signal fired during the very first step
        // carries frame 0.
        ++_frame;
    }
}

// The predicate is tested before each step and once more after the last. With maxFrames 3 that is
// up to four tests and three steps; a condition that already holds costs no frame, and 0 just
// tests it.
bool GameHarness::StepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Step();
    }
    return pred();
}

std::vector<std::string> GameHarness::OpenScenes() const {
    std::vector<std::string> names;
    for (engine::Scene* scene : _app->engine().sceneManager().loadedScenes()) names.push_back(scene->name());
    return names;
}

std::string GameHarness::DescribeScenes() const {
    std::string text;
    for (const std::string& name : OpenScenes()) text += (text.empty() ? "" : " ") + name;
    return text.empty() ? "(none)" : text;
}

bool GameHarness::SceneOpen(std::string_view name) const {
    return FindScene(name) != nullptr;
}

engine::Scene* GameHarness::FindScene(std::string_view name) const {
    for (engine::Scene* scene : _app->engine().sceneManager().loadedScenes())
        if (scene->name() == name) return scene;
    return nullptr;
}

std::uint64_t GameHarness::gameSceneId() const {
    // Only a game scene whose container is built counts: its objects are live and injected.
    if (!gameContainer()) return 0;
    const engine::Scene* scene = FindScene(GameSceneLoader::SCENE_NAME);
    return scene ? scene->id() : 0;
}

bool GameHarness::WaitForNewGameScene(std::uint64_t previousId, int maxFrames) {
    return StepUntil(
        [&] {
            const std::uint64_t id = gameSceneId();
            // While a reload is under way the old scene still gives previousId, and a gap with no
            // built game scene gives 0; neither may end the wait.
            return id != 0 && id != previousId;
        },
        maxFrames);
}

engine::di::Container* GameHarness::gameContainer() const {
    return _app->sceneLoading().SceneContainer(GameSceneLoader::SCENE_NAME);
}

engine::di::Container* GameHarness::sceneContainer(std::string_view name) const {
    return _app->sceneLoading().SceneContainer(name);
}

const LevelVO* GameHarness::level() const {
    engine::di::Container* c = gameContainer();
    return c ? c->TryResolve<LevelVO>() : nullptr;
}

PlayerFacade* GameHarness::player() const {
    engine::di::Container* c = gameContainer();
    return c ? c->TryResolve<PlayerFacade>() : nullptr;
}

engine::GameObject* GameHarness::Find(std::string_view scene, std::string_view object) const {
    engine::Scene* s = FindScene(scene);
    return s ? scenes::FindObject(*s, std::string(object)) : nullptr;
}

bool GameHarness::Tappable(std::string_view scene, std::string_view object) const {
    engine::GameObject* o = Find(scene, object);
    if (!o || !o->activeInHierarchy()) return false;
    // A composite control (an advert button with its ring and indicator) carries its button below it.
    const auto* button = o->GetComponent<engine::ui::Button>();
    if (!button) button = o->GetComponentInChildren<engine::ui::Button>(true);
    // The check above covered only the outer object. A button found below it can be inactive or
    // disabled by itself, so its own state is tested too.
    if (button) return button->interactable() && button->isActiveAndEnabled();
    // An object without a button counts as tappable just by being active, which does not show that
    // anything will react to the tap.
    return true;
}

bool GameHarness::Tap(std::string_view scene, std::string_view object) {
    if (!Tappable(scene, object)) return false;
    // The centre is taken once, before the press, so press and release land on the same point even
    // if the object moves in the frame between them.
    const glm::vec2 at = engine::ui::RectTransform::On(*Find(scene, object)).worldRect().center();
    PointerDown(at);
    Step();
    PointerUp(at);
    Step();
    // True means the press and release were sent, not that the game responded; callers wait for
    // the effect themselves.
    return true;
}

bool GameHarness::TapWhenReady(std::string_view scene, std::string_view object, int maxFrames) {
    if (!StepUntil([&] { return Tappable(scene, object); }, maxFrames)) return false;
    // No frame passes between the wait and the tap, so Tap() sees the same state. Its two frames
    // come on top of maxFrames.
    return Tap(scene, object);
}

void GameHarness::PointerDown(glm::vec2 position) {
    _app->ui().pointer().Down(position);
}

void GameHarness::PointerMove(glm::vec2 position) {
    _app->ui().pointer().Move(position);
}

void GameHarness::PointerUp(glm::vec2 position) {
    _app->ui().pointer().Up(position);
}

void GameHarness::Drag(glm::vec2 from, glm::vec2 to, int frames) {
    PointerDown(from);
    Step();
    // At least one move is made, which also keeps the division below from dividing by zero when
    // frames is 0 or negative.
    const int steps = std::max(frames, 1);
    for (int i = 1; i <= steps; ++i) {
        // Counting from 1 makes the last move land exactly on the target: from x 0 to 100 in 4
        // frames gives 25, 50, 75 and 100. With the press and release frames that drag takes 6
        // frames.
        PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Step();
    }
    PointerUp(to);
    Step();
}

void GameHarness::HoldSteering(Steerer steerer) {
    // A finger that is already down stays down, so a new steerer changes direction in mid-hold
    // from the next step on.
    _steerer = std::move(steerer);
}

void GameHarness::HoldDirection(glm::vec2 direction) {
    // A zero vector cannot be normalised without producing NaN, so it is replaced by straight
    // ahead, (0, 1).
    const glm::vec2 dir = glm::length(direction) > 0.0f ? glm::normalize(direction) : glm::vec2(0.0f, 1.0f);
    HoldSteering([dir] { return dir; });
}

void GameHarness::HoldRoute() {
    HoldSteering([this] { return RouteDirection(); });
}

void GameHarness::ReleaseSteering() {
    // Cleared first, so that later steps do not press again. The release is sent only if a press
    // was, since a steerer may be dropped before any player existed.
    _steerer = nullptr;
    if (_fingerDown) {
        PointerUp(_anchor);
        _fingerDown = false;
    }
}

void GameHarness::MoveHand() {
    if (!_steerer) return;
    PlayerFacade* facade = player();
    // Without a player the hand pauses and keeps its state; a finger already down is not lifted
    // while scenes change.
    if (!facade) return;
    if (!_fingerDown) {
        _anchor = engine::ui::Screen::size() * STEER_ANCHOR;
        PointerDown(_anchor);
        _fingerDown = true;
        // The press gets a frame to itself and the first move follows in the next one, so the
        // input sees a starting point before any distance from it.
        return;
    }
    // The setting is multiplied by the screen scale to give a reach in pixels, matching the
    // anchor.
    const float reach = facade->settings().maxInputDistanceBetweenStartAndCurrent() * engine::ui::Screen::scale();
    glm::vec2 dir = _steerer();
    dir = glm::length(dir) > 1e-6f ? glm::normalize(dir) : glm::vec2(0.0f, 1.0f);
    // A held finger is never quite still: the small wobble keeps the input reporting while the game waits for
    // it (a steering that starts after the finger went down still hears it).
    _wobble = !_wobble;
    // The distance alternates between 98% and 97% of the reach: at a reach of 200 pixels the
    // finger sits 196, then 194 pixels from the anchor. The direction is unaffected and the finger
    // stays just inside the limit.
    PointerMove(_anchor + dir * reach * (_wobble ? 0.98f : 0.97f));
}

glm::vec2 GameHarness::RouteDirection() {
    const PlayerFacade* facade = player();
    const LevelVO* lv = level();
    // A route needs two points to form a segment. This also guards the size() - 1 below, which
    // would wrap around for an empty route.
    if (!facade || !lv || lv->linePoints().size() < 2) return {0.0f, 1.0f};
    // A segment index belongs to one loaded scene. Kept across a reload, it would stretch the
    // search window far along the new route from the first frame.
    if (gameSceneId() != _routeScene) {
        _routeScene = gameSceneId();
        _routeSegment = 0;
    }
    const std::span<const glm::vec3> route = lv->linePoints();
    const glm::vec2 p = Flat(facade->dominoTransform().position());
    const std::size_t last = route.size() - 1;

    // Searched from the route's start, since a step-back may put the player behind the last segment found;
    // the earlier of two equally near segments wins.
    const std::size_t end = std::min(last, _routeSegment + SEARCH_WINDOW);
    const RouteGuide::Nearest nearest = RouteGuide::FindNearest(route, p, 0, end, 1e-4f);
    _routeSegment = nearest.segment;
    const glm::vec2 target = RouteGuide::PointAhead(route, nearest, LOOKAHEAD, glm::vec2(0.0f, 1.0f));
    const glm::vec2 toTarget = target - p;
    // When the target practically coincides with the player there is no direction to normalise, so
    // the hand steers straight ahead.
    return glm::length(toTarget) > 1e-4f ? glm::normalize(toTarget) : glm::vec2(0.0f, 1.0f);
}

bool GameHarness::SteerToTapPrompt(int maxFrames) {
    // Both counts are taken before steering, so goals and prompts logged in earlier levels do not
    // satisfy the waits below.
    const std::size_t goals = signals<GoalSignal>().count();
    const std::size_t ready = signals<ReadyToToppleSignal>().count();
    HoldRoute();
    const bool reached = StepUntil([&] { return signals<GoalSignal>().count() > goals; }, maxFrames);
    // The finger is lifted on a timeout as well, so a failed run does not leave the hand steering.
    ReleaseSteering();
    if (!reached) return false;
    return StepUntil(
        [&] {
            // The signal alone is not enough, because the tap that follows needs the area to be
            // active. maxFrames applies to each of the two waits, so the whole call can take twice
            // that.
            return signals<ReadyToToppleSignal>().count() > ready &&
                   Tappable(GameSceneLoader::SCENE_NAME, GameSceneObjects::TAP_TO_DEFEAT_AREA);
        },
        maxFrames);
}

bool GameHarness::ToppleToLevelCleared(int maxFrames) {
    // Fails at once if the prompt is not up; it does not wait for it, so SteerToTapPrompt() has to
    // succeed first.
    if (!Tap(GameSceneLoader::SCENE_NAME, GameSceneObjects::TAP_TO_DEFEAT_AREA)) return false;
    return StepUntil([&] { return SceneOpen(LevelClearedSceneLoader::SCENE_NAME); }, maxFrames);
}

bool GameHarness::ClearLevel(int maxFrames) {
    // The second half runs only if the first succeeds. Each wait inside has its own maxFrames, so
    // a clear can take up to three times that plus the tap.
    return SteerToTapPrompt(maxFrames) && ToppleToLevelCleared(maxFrames);
}

std::optional<std::int64_t> GameHarness::StoredNumber(std::string_view recordKey, std::string_view field) const {
    const std::optional<nlohmann::json> record = engine::save::SaveStore().Load(recordKey);
    if (!record || !record->is_object()) return std::nullopt;
    const auto it = record->find(std::string(field));
    // Checked by stored type, not by value: a number saved as 3.0 is floating point and gives
    // nothing, while 3 gives 3.
    if (it == record->end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
}

std::optional<std::string> GameHarness::StoredText(std::string_view recordKey, std::string_view field) const {
    const std::optional<nlohmann::json> record = engine::save::SaveStore().Load(recordKey);
    if (!record || !record->is_object()) return std::nullopt;
    const auto it = record->find(std::string(field));
    // Reading a number or null as a string would throw, so such a field is reported as nothing
    // instead.
    if (it == record->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<std::size_t> GameHarness::StoredArraySize(std::string_view recordKey, std::string_view field) const {
    const std::optional<nlohmann::json> record = engine::save::SaveStore().Load(recordKey);
    if (!record || !record->is_object()) return std::nullopt;
    const auto it = record->find(std::string(field));
    if (it == record->end() || !it->is_array()) return std::nullopt;
    // An empty array gives 0, which differs from nothing: the latter means the record or field is
    // missing or is not an array.
    return it->size();
}

}  // namespace clackway::testing
