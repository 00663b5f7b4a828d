#include "game/autoplay/AutoplayDriver.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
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
#include "game/autoplay/AttemptReporter.h"
#include "game/autoplay/AutoplayRng.h"
#include "game/autoplay/RouteGuide.h"
#include "game/autoplay/ShopVisit.h"
#include "game/flow/ContinueSignal.h"
#include "game/flow/GoalSignal.h"
#include "game/flow/LevelClearedSignal.h"
#include "game/flow/LevelFailedSignal.h"
#include "game/flow/PlacedDominoSignal.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/SwitchItem.h"
#include "game/levels/LevelVO.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerFacade.h"
#include "game/progression/SkinSaveData.h"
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
// Chance of a shop visit at the start of an attempt when nothing there is affordable (with an affordable coin skin
// the driver always goes).
constexpr double SHOP_VISIT_CHANCE = 1.0 / 6.0;
// Frames the driver waits for the shop to open after tapping the skin button before it plays on instead.
constexpr std::int64_t SHOP_OPEN_FRAMES = 5 * 60;
// Mixed into the seed of the shop's stream of choices.
constexpr std::uint64_t SHOP_STREAM = 0x53484F5000000000ull;

using Rng = AutoplayRng;

using RouteGuide::Flat;

enum class MistakeKind { OffTheEdge, IntoOwnLine };

// Where the current attempt stands with the skin shop; at most one visit per attempt.
enum class ShopPlan {
    // No visit (not chosen, the button was not there, or the visit is over).
    Skip,
    // About to tap the skin button: steering waits, since the button hides at the first steer.
    Tap,
    // The button was tapped; the shop is on its way.
    Opening,
    // The shop is open, or the game scene it went back to is on its way.
    Visiting,
};

}  // namespace

struct AutoplayDriver::State final : AutoplayHands {
    GameApplication& app;
    Options options;
    // Watches the game and prints the attempt lines; the hands below only play.
    AttemptReporter reporter;
    FrameHook beforeStep;
    ReviewSink reviewAnswered;
    Rng rng;
    // The shop's choices come from a stream of their own, so that visiting the shop leaves the rest of the run's
    // choices as they were.
    Rng shopRng;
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
    // The attempt failed and waits for its result scene's answer.
    bool failed = false;
    bool goalReached = false;
    bool clearedThisLoad = false;
    // Attempts that have rotated the advert mode so far.
    std::size_t adsTurn = 0;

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

    // The skin shop.
    ShopPlan shopPlan = ShopPlan::Skip;
    std::int64_t shopTapFrame = 0;
    std::optional<ShopVisit> shopVisit;

    State(GameApplication& a, Options o, LineSink p)
        : app(a), options(o), reporter(a, std::move(p), o.stats), rng(o.seed), shopRng(o.seed ^ SHOP_STREAM) {}

    engine::Scene* TopScene() const {
        const std::vector<engine::Scene*> scenes = app.engine().sceneManager().loadedScenes();
        return scenes.empty() ? nullptr : scenes.back();
    }

    void Progress() { lastProgressFrame = frame; }

    // The hands' own watch: what the game did that changes what they do next.
    void Subscribe() {
        engine::di::SignalBus& bus = app.project().Resolve<engine::di::SignalBus>();
        signals.Add(bus.GetStream<PlacedDominoSignal>().Subscribe([this](const PlacedDominoSignal&) { Progress(); }));
        signals.Add(bus.GetStream<GoalSignal>().Subscribe([this](const GoalSignal&) {
            goalReached = true;
            Progress();
        }));
        signals.Add(bus.GetStream<LevelFailedSignal>().Subscribe([this](const LevelFailedSignal&) {
            failed = true;
            Progress();
        }));
        signals.Add(bus.GetStream<ContinueSignal>().Subscribe([this](const ContinueSignal& s) {
            if (s.state() == ContinueSignal::State::None) return;
            failed = false;
            // A continue steps the line back: the route is searched again around where the player restarts.
            relocate = true;
            mistake.reset();
            Progress();
        }));
        signals.Add(bus.GetStream<LevelClearedSignal>().Subscribe([this](const LevelClearedSignal&) {
            clearedThisLoad = true;
            Progress();
        }));
    }

    // The next advert mode in turn; the first attempt gets the first.
    void RotateAdsMode() {
        using Mode = platform::AdsKit::Mode;
        static constexpr std::array<Mode, 4> ROTATION{Mode::Ready, Mode::Skip, Mode::Fail, Mode::Never};
        platform::AdsKit::Instance().SetMode(ROTATION[adsTurn++ % ROTATION.size()]);
    }

    // A game scene after a shop visit goes on with the same attempt: the visit is not an attempt of its own.
    void StartAttempt(engine::di::Container& container, engine::Scene& scene) {
        const bool backFromShop = shopPlan == ShopPlan::Visiting;
        if (backFromShop) EndShopVisit();
        gameContainer = &container;
        levelNumber = container.Resolve<LevelVO>().number();
        failed = false;
        goalReached = false;
        clearedThisLoad = false;
        pointerDown = false;
        segment = 0;
        relocate = false;
        mistakeSince = -1;
        if (backFromShop) {
            shopPlan = ShopPlan::Skip;
            Progress();
            return;
        }
        mistake.reset();
        if (options.rotateAds) RotateAdsMode();
        if (options.mistakes > 0.0f && rng.Chance(options.mistakes)) {
            mistake = rng.Chance(0.5) ? MistakeKind::OffTheEdge : MistakeKind::IntoOwnLine;
            mistakeAt = 0.25f + 0.5f * static_cast<float>(rng.Unit());
            mistakeSide = rng.Chance(0.5) ? 1.0f : -1.0f;
            engine::Log::Debug("autoplay: level {} will go {} at {:.0f}% of the route", levelNumber,
                               *mistake == MistakeKind::OffTheEdge ? "off the edge" : "into its own line",
                               mistakeAt * 100.0f);
        }
        shopPlan = DecideShopVisit(scene);
        Progress();
    }

    engine::ui::PointerSource& Pointer() { return app.ui().pointer(); }
    engine::ui::PointerSource& pointer() override { return Pointer(); }

    ShopPlan DecideShopVisit(engine::Scene& scene) {
        engine::GameObject* button = scenes::FindObject(scene, std::string(GameSceneObjects::SKIN_BUTTON));
        if (!Tappable(button)) return ShopPlan::Skip;
        const engine::Transform* mark = button->transform().Find("ExclamationMark");
        const bool affordable = mark && mark->gameObject().activeInHierarchy();
        const bool visit = affordable || shopRng.Chance(SHOP_VISIT_CHANCE);
        if (visit)
            engine::Log::Debug("autoplay: level {} visits the skin shop{}", levelNumber,
                               affordable ? " (a coin skin is affordable)" : "");
        return visit ? ShopPlan::Tap : ShopPlan::Skip;
    }

    void EndShopVisit() {
        if (!shopVisit) return;
        shopVisit.reset();
    }

    // On the game scene before the first steer: the skin button is tapped, or the shop is on its way. True while
    // the hands must stay off the steering input.
    bool GoingToShop(engine::Scene& scene) {
        if (shopPlan == ShopPlan::Tap) {
            Release();
            if (frame - topSceneSince < SCENE_SETTLE_FRAMES || frame - lastTapFrame < TAP_INTERVAL) return true;
            if (TryTap(scene, GameSceneObjects::SKIN_BUTTON)) {
                shopPlan = ShopPlan::Opening;
                shopTapFrame = frame;
                Progress();
                return true;
            }
            shopPlan = ShopPlan::Skip;
            return false;
        }
        if (shopPlan == ShopPlan::Opening) {
            if (frame - shopTapFrame <= SHOP_OPEN_FRAMES) return true;
            engine::Log::Warning("Autoplay: the skin shop did not open; level {} is played on", levelNumber);
            shopPlan = ShopPlan::Skip;
        }
        return false;
    }

    void VisitShop(engine::Scene& scene) {
        Release();
        if (!shopVisit) {
            const ShopVisit::Pace pace{TAP_INTERVAL, SCENE_SETTLE_FRAMES, ADVERT_PATIENCE_FRAMES};
            shopVisit.emplace(shopRng, shopRng.Chance(0.5), pace, frame, app.project().Resolve<SkinSaveData>());
            shopPlan = ShopPlan::Visiting;
        }
        if (shopVisit->Act(scene, *this, frame)) Progress();
    }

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

    bool TryTap(engine::Scene& scene, std::string_view name) override {
        engine::GameObject* object = scenes::FindObject(scene, std::string(name));
        if (!Tappable(object)) return false;
        const glm::vec2 at = engine::ui::RectTransform::On(*object).worldRect().center();
        engine::Log::Debug("autoplay: taps {} in {} at ({:.0f}, {:.0f})", name, scene.name(), at.x, at.y);
        Pointer().Down(at);
        tapRelease = at;
        lastTapFrame = frame;
        return true;
    }

    void TapAt(glm::vec2 at) override {
        Pointer().Down(at);
        tapRelease = at;
        lastTapFrame = frame;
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
        if (!desktop || !desktop->hasReviewDialog()) return;
        const bool positive = rng.Chance(0.5);
        if (reviewAnswered) reviewAnswered(positive);
        desktop->AnswerReviewDialog(positive);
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
        engine::Scene* gameScene = app.engine().sceneManager().GetSceneByName(GameSceneLoader::SCENE_NAME);
        if (game && gameScene && gameScene->id() != gameSceneId) {
            gameSceneId = gameScene->id();
            StartAttempt(*game, *gameScene);
        }
        if (!game) gameContainer = nullptr;

        engine::Scene* top = TopScene();
        const std::string topName = top ? top->name() : std::string();
        if (topName != topScene) {
            // The way into the shop and back draws nothing from the run's stream (the visit has its own).
            const bool shopDoor =
                topName == SelectSkinSceneLoader::SCENE_NAME || topScene == SelectSkinSceneLoader::SCENE_NAME;
            topScene = topName;
            topSceneSince = frame;
            if (!shopDoor) OnSceneAppeared();
            Progress();
        }
        if (!top) return;
        // The visit keeps its own watch on adverts and locked input.
        if (topName == SelectSkinSceneLoader::SCENE_NAME) {
            VisitShop(*top);
            return;
        }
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
        if (failed) {
            Release();
            return;
        }
        if (GoingToShop(*top)) return;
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
    s.reporter.Start();
    s.Subscribe();
}

bool AutoplayDriver::Step() {
    State& s = *_state;
    if (!s.started) throw std::logic_error("the autoplay has not started");
    if (s.over) return false;
    s.result.cleared = s.reporter.cleared();
    s.result.attempts = s.reporter.attempts();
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
        s.reporter.Finish();
        return false;
    }
    s.Act();
    s.reporter.Observe();
    if (s.beforeStep) s.beforeStep();
    s.app.Step();
    ++s.frame;
    return true;
}

const AutoplayDriver::Result& AutoplayDriver::result() const {
    return _state->result;
}

const AttemptReporter& AutoplayDriver::reporter() const {
    return _state->reporter;
}

AttemptReporter& AutoplayDriver::reporter() {
    return _state->reporter;
}

void AutoplayDriver::setBeforeStep(FrameHook hook) {
    _state->beforeStep = std::move(hook);
}

void AutoplayDriver::setReviewAnswered(ReviewSink sink) {
    _state->reviewAnswered = std::move(sink);
}

AutoplayDriver::Result AutoplayDriver::Run() {
    Start();
    while (Step()) {
    }
    return _state->result;
}

}  // namespace clackway
