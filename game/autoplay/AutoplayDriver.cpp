#include "game/autoplay/AutoplayDriver.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <glm/glm.hpp>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/SceneLoading.h"
#include "engine/di/SignalBus.h"
#include "engine/rx/CompositeSubscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/RouteGuide.h"
#include "game/flow/ContinueSignal.h"
#include "game/flow/GetCoinSignal.h"
#include "game/flow/GetKeySignal.h"
#include "game/flow/GoalSignal.h"
#include "game/flow/LevelClearedSignal.h"
#include "game/flow/LevelFailedSignal.h"
#include "game/flow/PlacedDominoSignal.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/SwitchItem.h"
#include "game/levels/LevelVO.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerFacade.h"
#include "game/progression/chest_room/ScratchItem.h"
#include "game/scenes/ContinueScene.h"
#include "game/scenes/GameApplication.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LevelClearedScene.h"
#include "game/scenes/LevelFailedScene.h"
#include "game/scenes/NewSkinScene.h"
#include "game/scenes/SceneBuilding.h"
#include "game/scenes/ScratchScene.h"
#include "game/services/NativeUtils.h"
#include "game/services/NativeUtilsPlugin_Desktop.h"
#include "platform/AdsKit.h"

namespace clackway {

namespace {

// How far ahead along the route the driver aims, in metres.
constexpr float LOOKAHEAD = 1.2f;
// Route segments searched ahead of the last known one (routes may cross themselves).
constexpr std::size_t SEARCH_WINDOW = 12;
// Farthest from the route, in metres, that the player still counts as on it (stages are about 3 m wide).
constexpr float ON_ROUTE_DISTANCE = 2.0f;
// Frames between two taps, so that every tap is a press and a release the UI can tell apart.
constexpr std::int64_t TAP_INTERVAL = 20;
// Frames a result scene is left alone after it appears (its entrance animations).
constexpr std::int64_t SCENE_SETTLE_FRAMES = 30;
// Frames a deliberate mistake is given to fail before the driver goes back to the route.
constexpr std::int64_t MISTAKE_FRAMES = 6 * 60;
// Frames the driver waits for an advert button before it takes the other way out.
constexpr std::int64_t ADVERT_PATIENCE_FRAMES = 3 * 60;

// A small, fully specified generator, so that runs repeat on every platform.
class Rng {
public:
    // The seed is mixed first: a plain multiple of the step would make seed n the stream of seed 1 moved on by
    // n - 1 draws, so neighbouring seeds would play nearly the same run.
    explicit Rng(std::uint64_t seed) : _state(Mix(seed + 0x632BE59BD9B4E019ull)) {}
    std::uint64_t Next() { return Mix(_state += 0x9E3779B97F4A7C15ull); }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    bool Chance(double p) { return Unit() < p; }
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

private:
    static std::uint64_t Mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::uint64_t _state;
};

using RouteGuide::Flat;

enum class MistakeKind { OffTheEdge, IntoOwnLine };

// Levels between two memory reports in the debug log, so that a long run shows whether memory stays flat.
constexpr std::int32_t MEMORY_REPORT_LEVELS = 50;

// The process's resident set size as the system reports it ("VmRSS: 123456 kB"), or "unknown".
std::string ResidentMemory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) {
            const std::size_t start = line.find_first_not_of(" \t", 6);
            return start == std::string::npos ? line : line.substr(start);
        }
    return "unknown";
}

}  // namespace

struct AutoplayDriver::State {
    GameApplication& app;
    Options options;
    LineSink print;
    Rng rng;
    engine::rx::CompositeSubscription signals;

    Result result;
    bool started = false;
    // The run has ended and printed its last line.
    bool over = false;
    std::int64_t frame = 0;
    std::int64_t lastProgressFrame = 0;

    // The current attempt.
    engine::di::Container* gameContainer = nullptr;
    // The loaded game scene's id: a reload makes a new one (its container may reuse the old one's address).
    std::uint64_t gameSceneId = 0;
    std::int32_t levelNumber = 0;
    int placed = 0;
    int coins = 0;
    int keys = 0;
    std::optional<std::string> failure;
    bool goalReached = false;
    bool clearedThisLoad = false;

    // Steering.
    bool pointerDown = false;
    glm::vec2 anchor{0.0f};
    std::size_t segment = 0;
    // The next search also looks behind the last segment (the player was stepped back).
    bool relocate = false;
    std::optional<MistakeKind> mistake;
    float mistakeAt = 1.0f;
    std::int64_t mistakeSince = -1;
    float mistakeSide = 1.0f;

    // Taps on the UI.
    std::optional<glm::vec2> tapRelease;
    std::int64_t lastTapFrame = -TAP_INTERVAL;
    std::string topScene;
    std::int64_t topSceneSince = 0;
    // Choices made once per scene appearance.
    bool wantsAdvert = false;
    bool advertTapped = false;
    std::vector<int> chestOrder;

    State(GameApplication& a, Options o, LineSink p) : app(a), options(o), print(std::move(p)), rng(o.seed) {}

    engine::Scene* TopScene() const {
        const std::vector<engine::Scene*> scenes = app.engine().sceneManager().loadedScenes();
        return scenes.empty() ? nullptr : scenes.back();
    }

    void Progress() { lastProgressFrame = frame; }

    void Subscribe() {
        engine::di::SignalBus& bus = app.project().Resolve<engine::di::SignalBus>();
        signals.Add(bus.GetStream<PlacedDominoSignal>().Subscribe([this](const PlacedDominoSignal&) {
            ++placed;
            Progress();
        }));
        signals.Add(bus.GetStream<GetCoinSignal>().Subscribe([this](const GetCoinSignal&) { ++coins; }));
        signals.Add(bus.GetStream<GetKeySignal>().Subscribe([this](const GetKeySignal&) { ++keys; }));
        signals.Add(bus.GetStream<GoalSignal>().Subscribe([this](const GoalSignal&) {
            goalReached = true;
            Progress();
        }));
        signals.Add(bus.GetStream<LevelFailedSignal>().Subscribe([this](const LevelFailedSignal& s) {
            failure = s.reason();
            Progress();
        }));
        signals.Add(bus.GetStream<ContinueSignal>().Subscribe([this](const ContinueSignal& s) {
            if (s.state() == ContinueSignal::State::None) return;
            const bool continued = s.state() == ContinueSignal::State::Accepted;
            ReportAttempt(
                fmt::format("failed {} ({})", failure.value_or("Unknown"), continued ? "continued" : "not continued"));
            failure.reset();
            // A continue steps the line back: the route is searched again around where the player restarts.
            relocate = true;
            mistake.reset();
            Progress();
        }));
        signals.Add(bus.GetStream<LevelClearedSignal>().Subscribe([this](const LevelClearedSignal&) {
            clearedThisLoad = true;
            ++result.cleared;
            ReportAttempt("cleared");
            if (result.cleared % MEMORY_REPORT_LEVELS == 0)
                engine::Log::Debug("autoplay: {} levels cleared; resident memory {}", result.cleared, ResidentMemory());
            Progress();
        }));
    }

    void ReportAttempt(const std::string& outcome) {
        ++result.attempts;
        print(fmt::format("level {}: {}, coins {}, keys {}, dominoes {}", levelNumber, outcome, coins, keys, placed));
        coins = 0;
        keys = 0;
        placed = 0;
    }

    void StartAttempt(engine::di::Container& container) {
        gameContainer = &container;
        levelNumber = container.Resolve<LevelVO>().number();
        placed = coins = keys = 0;
        failure.reset();
        goalReached = false;
        clearedThisLoad = false;
        pointerDown = false;
        segment = 0;
        relocate = false;
        mistake.reset();
        mistakeSince = -1;
        if (options.mistakes > 0.0f && rng.Chance(options.mistakes)) {
            mistake = rng.Chance(0.5) ? MistakeKind::OffTheEdge : MistakeKind::IntoOwnLine;
            mistakeAt = 0.25f + 0.5f * static_cast<float>(rng.Unit());
            mistakeSide = rng.Chance(0.5) ? 1.0f : -1.0f;
            engine::Log::Debug("autoplay: level {} will go {} at {:.0f}% of the route", levelNumber,
                               *mistake == MistakeKind::OffTheEdge ? "off the edge" : "into its own line",
                               mistakeAt * 100.0f);
        }
        Progress();
    }

    engine::ui::PointerSource& Pointer() { return app.ui().pointer(); }

    void Release() {
        if (!pointerDown) return;
        Pointer().Up(anchor + glm::vec2(0.0f, 1.0f));
        pointerDown = false;
    }

    // The steering direction on the ground (x, z) towards the route ahead, or a deliberate wrong one.
    glm::vec2 SteeringDirection(const PlayerFacade& facade, const LevelVO& level) {
        const std::span<const glm::vec3> route = level.linePoints();
        const glm::vec2 p = Flat(facade.dominoTransform().position());
        const glm::vec3 forward3 = facade.dominoTransform().forward();
        const glm::vec2 forward = glm::length(Flat(forward3)) > 0.0f ? glm::normalize(Flat(forward3)) : glm::vec2(0, 1);

        // The nearest segment within the window ahead of the last one.
        const std::size_t last = route.size() - 1;
        const std::size_t end = std::min(last, segment + SEARCH_WINDOW);
        // From the start on a long route would find a stretch near the restart pose that lies far behind it.
        const std::size_t from = !relocate ? segment : segment > SEARCH_WINDOW ? segment - SEARCH_WINDOW : 0;
        const RouteGuide::Nearest nearest = RouteGuide::FindNearest(route, p, from, end);
        const std::size_t best = nearest.segment;
        const float bestT = nearest.t;
        const float bestDistance = nearest.distance;
        // Only a player on the route moves the search on: off on a deliberate mistake, falling, or before a
        // continue puts it back, the nearest segment within the window creeps along a winding route frame by
        // frame. The segment it left stays the one a continue searches around.
        if (bestDistance <= ON_ROUTE_DISTANCE && !(mistake && mistakeSince >= 0)) {
            segment = best;
            relocate = false;
        }

        const float progress = (static_cast<float>(best) + bestT) / static_cast<float>(std::max<std::size_t>(last, 1));
        if (mistake && progress >= mistakeAt && mistakeSince < 0) {
            mistakeSince = frame;
            engine::Log::Debug("autoplay: level {} makes its mistake at {:.0f}% of the route", levelNumber,
                               progress * 100.0f);
        }
        if (mistake && mistakeSince >= 0) {
            if (frame - mistakeSince > MISTAKE_FRAMES) {
                mistake.reset();
            } else if (*mistake == MistakeKind::OffTheEdge) {
                return glm::vec2(-forward.y, forward.x) * mistakeSide;
            } else {
                return -forward;
            }
        }

        // Aim LOOKAHEAD metres along the route from the nearest point.
        const glm::vec2 target = RouteGuide::PointAhead(route, nearest, LOOKAHEAD, forward);
        const glm::vec2 toTarget = target - p;
        return glm::length(toTarget) > 1e-4f ? glm::normalize(toTarget) : forward;
    }

    void Steer() {
        engine::di::Container& c = *gameContainer;
        PlayerFacade* facade = c.TryResolve<PlayerFacade>();
        const LevelVO* level = c.TryResolve<LevelVO>();
        if (!facade || !level || level->linePoints().size() < 2) return;
        const float reach = facade->settings().maxInputDistanceBetweenStartAndCurrent() * engine::ui::Screen::scale();
        const glm::vec2 dir = SteeringDirection(*facade, *level);
        if (frame % 30 == 0) {
            const glm::vec3 at = facade->dominoTransform().position();
            engine::Log::Debug(
                "autoplay: level {} at ({:.2f}, {:.2f}, {:.2f}) segment {} of {} steering ({:.2f}, {:.2f}) ts {} speed "
                "{} grounded {} crash {} fall {}",
                levelNumber, at.x, at.y, at.z, segment, level->linePoints().size() - 1, dir.x, dir.y,
                engine::Time::timeScale(), facade->controller().speed(), facade->controller().isGrounded(),
                facade->isCrashing(), facade->isAboutToFalling());
        }
        if (!pointerDown) {
            anchor = engine::ui::Screen::size() * glm::vec2(0.5f, 0.4f);
            Pointer().Down(anchor);
            pointerDown = true;
            return;
        }
        // The finger stays on a circle of the steering reach around where it went down, so the start point
        // never needs to be dragged and the axis points exactly along `dir`. Like a real finger it never holds
        // perfectly still: the input reports only moves, and control that resumes (after a continue) under a
        // finger already down starts from the next move.
        const float radius = (frame % 2 == 0) ? 0.98f : 0.96f;
        Pointer().Move(anchor + dir * reach * radius);
    }

    bool Tappable(engine::GameObject* object) const {
        if (!object || !object->activeInHierarchy()) return false;
        if (const auto* button = object->GetComponent<engine::ui::Button>())
            return button->interactable() && button->isActiveAndEnabled();
        return true;
    }

    bool TryTap(engine::Scene& scene, std::string_view name) {
        engine::GameObject* object = scenes::FindObject(scene, std::string(name));
        if (!Tappable(object)) return false;
        const glm::vec2 at = engine::ui::RectTransform::On(*object).worldRect().center();
        engine::Log::Debug("autoplay: taps {} in {} at ({:.0f}, {:.0f})", name, scene.name(), at.x, at.y);
        Pointer().Down(at);
        tapRelease = at;
        lastTapFrame = frame;
        return true;
    }

    void OnSceneAppeared() {
        wantsAdvert = rng.Chance(0.5);
        advertTapped = false;
        chestOrder.clear();
        for (int i = 0; i < 9; ++i) chestOrder.push_back(i);
        for (int i = 8; i > 0; --i)
            std::swap(chestOrder[static_cast<std::size_t>(i)], chestOrder[static_cast<std::size_t>(rng.Below(i + 1))]);
    }

    // Taps the first of the scene's choices that can be tapped now.
    void AnswerScene(engine::Scene& scene) {
        const std::int64_t shown = frame - topSceneSince;
        if (shown < SCENE_SETTLE_FRAMES || frame - lastTapFrame < TAP_INTERVAL) return;
        const std::string& name = scene.name();
        const bool patient = shown < ADVERT_PATIENCE_FRAMES;
        const auto advert = [&](std::string_view button) {
            if (!wantsAdvert || advertTapped) return false;
            if (TryTap(scene, button)) {
                advertTapped = true;
                return true;
            }
            // Waits a while for the advert to be ready before taking the other way out.
            return patient;
        };
        if (name == ContinueSceneLoader::SCENE_NAME) {
            if (advert(ContinueSceneObjects::CONTINUE_BUTTON)) return;
            TryTap(scene, ContinueSceneObjects::NO_THANKS_TEXT);
        } else if (name == LevelFailedSceneLoader::SCENE_NAME) {
            TryTap(scene, LevelFailedSceneObjects::RESTART_BUTTON);
        } else if (name == NewSkinSceneLoader::SCENE_NAME) {
            if (advert(NewSkinSceneObjects::AD_BUTTON)) return;
            TryTap(scene, NewSkinSceneObjects::NO_THANKS_TEXT);
        } else if (name == LevelClearedSceneLoader::SCENE_NAME) {
            if (advert(LevelClearedSceneObjects::CLAIM_BUTTON)) return;
            TryTap(scene, LevelClearedSceneObjects::TAP_TO_NEXT_TEXT);
        } else if (name == ScratchSceneLoader::SCENE_NAME) {
            if (TryTap(scene, ScratchSceneObjects::DIALOG_CLOSE_BUTTON)) return;
            // Chests open only while there are keys to choose with.
            engine::GameObject* controls = scenes::FindObject(scene, "Controls");
            const ControlSwitchItem* control = controls ? controls->GetComponent<ControlSwitchItem>() : nullptr;
            const bool choosing = !control || control->value() == ControlSwitchItem::Value::ChooseKey;
            for (int chest : chestOrder) {
                if (!choosing) break;
                engine::GameObject* object = scenes::FindObject(scene, ScratchSceneObjects::Chest(chest));
                const ScratchItem* item = object ? object->GetComponent<ScratchItem>() : nullptr;
                if (item && item->IsOpened()) continue;
                if (TryTap(scene, ScratchSceneObjects::Chest(chest))) return;
            }
            if (advert(ScratchSceneObjects::REWARD_BUTTON)) return;
            if (TryTap(scene, ScratchSceneObjects::NEXT_BUTTON)) return;
            TryTap(scene, ScratchSceneObjects::CANCEL_BUTTON);
        }
    }

    void AnswerReviewDialog() {
        auto* desktop = dynamic_cast<NativeUtilsPlugin_Desktop*>(&NativeUtils::plugin());
        if (desktop && desktop->hasReviewDialog()) desktop->AnswerReviewDialog(rng.Chance(0.5));
    }

    // One frame of the driver's hands, before the engine steps.
    void Act() {
        if (tapRelease) {
            Pointer().Up(*tapRelease);
            tapRelease.reset();
            return;
        }
        AnswerReviewDialog();

        engine::di::Container* game = app.sceneLoading().SceneContainer(GameSceneLoader::SCENE_NAME);
        const engine::Scene* gameScene = app.engine().sceneManager().GetSceneByName(GameSceneLoader::SCENE_NAME);
        if (game && gameScene && gameScene->id() != gameSceneId) {
            gameSceneId = gameScene->id();
            StartAttempt(*game);
        }
        if (!game) gameContainer = nullptr;

        engine::Scene* top = TopScene();
        const std::string topName = top ? top->name() : std::string();
        if (topName != topScene) {
            topScene = topName;
            topSceneSince = frame;
            OnSceneAppeared();
            Progress();
        }
        if (!top) return;
        // A player waits for an advert on screen to end before touching anything else.
        if (platform::AdsKit::Instance().isShowing()) return;
        if (topName != GameSceneLoader::SCENE_NAME) {
            Release();
            AnswerScene(*top);
            return;
        }
        if (!gameContainer || clearedThisLoad) return;
        if (goalReached) {
            Release();
            if (frame - lastTapFrame >= TAP_INTERVAL) TryTap(*top, GameSceneObjects::TAP_TO_DEFEAT_AREA);
            return;
        }
        if (failure) {
            Release();
            return;
        }
        Steer();
    }
};

AutoplayDriver::AutoplayDriver(GameApplication& application, Options options, LineSink print)
    : _state(std::make_unique<State>(application, options, std::move(print))) {
    if (_state->options.maxAttempts <= 0) _state->options.maxAttempts = 5 * options.levels + 20;
}

AutoplayDriver::~AutoplayDriver() {
    _state->signals.Dispose();
}

void AutoplayDriver::Start() {
    State& s = *_state;
    if (s.started) throw std::logic_error("the autoplay has started already");
    s.started = true;
    s.app.Start();
    s.Subscribe();
}

bool AutoplayDriver::Step() {
    State& s = *_state;
    if (!s.started) throw std::logic_error("the autoplay has not started");
    if (s.over) return false;
    std::optional<std::string> end;
    if (s.result.cleared >= s.options.levels || s.app.quitRequested()) {
        end.emplace();
    } else if (s.result.attempts >= s.options.maxAttempts) {
        s.result.gaveUp = true;
        end.emplace();
    } else if (s.frame - s.lastProgressFrame > STALL_FRAMES) {
        s.result.gaveUp = true;
        std::string open;
        for (engine::Scene* scene : s.app.engine().sceneManager().loadedScenes()) open += " " + scene->name();
        s.result.stall = fmt::format("nothing happened for {} frames; open scenes:{}", STALL_FRAMES, open);
        engine::Log::Error("Autoplay stalled: {}", s.result.stall);
        end.emplace();
    }
    if (end) {
        s.over = true;
        s.Release();
        s.print(fmt::format("cleared {} of {} attempts", s.result.cleared, s.result.attempts));
        return false;
    }
    s.Act();
    s.app.Step();
    ++s.frame;
    return true;
}

const AutoplayDriver::Result& AutoplayDriver::result() const {
    return _state->result;
}

AutoplayDriver::Result AutoplayDriver::Run() {
    Start();
    while (Step()) {
    }
    return _state->result;
}

}  // namespace clackway
