// The game in its real desktop window, played with the mouse alone: every press, drag and release is an SDL mouse
// event in window coordinates that goes through SDL's queue and the window's event pump, as a player's would.
// From the splash it visits the skin shop, clears a level into the chest room and the level-cleared scene, fails
// the next one off the stage's edge and restarts it from the level-failed scene, never touching the keyboard.
// The window opens on a virtual X display of its own (Xvfb), else on SDL's offscreen driver; the test skips, with
// the reason, where no GL context comes up.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
#include "engine/di/SignalBus.h"
#include "engine/rx/CompositeSubscription.h"
#include "engine/save/DataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/DesktopWindow.h"
#include "engine/window/ScreenSync.h"
#include "engine/window/VirtualDisplay.h"
#include "game/app/FrameDrawer.h"
#include "game/autoplay/RouteGuide.h"
#include "game/flow/ContinueSignal.h"
#include "game/flow/GoalSignal.h"
#include "game/flow/LevelClearedSignal.h"
#include "game/flow/LevelFailedSignal.h"
#include "game/flow/SceneLoader.h"
#include "game/levels/LevelVO.h"
#include "game/player/PlayerFacade.h"
#include "game/progression/SaveDataInstances.h"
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
#include "game/scenes/SelectSkinScene.h"
#include "game/services/AdvertCard.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/NativeUtils.h"
#include "platform/AdsKit.h"
#include "platform/AnalyticsSdk.h"

namespace clackway {
namespace {

namespace fs = std::filesystem;
using engine::window::DesktopWindow;

constexpr std::uint32_t SEED = 4242;
constexpr float FRAME_SECONDS = GameApplication::HEADLESS_FRAME_SECONDS;
constexpr int START_FRAMES = 60 * 10;
constexpr int SCENE_FRAMES = 60 * 15;
constexpr int LEVEL_FRAMES = 60 * 60;
// How far ahead along the route the hand aims, in metres, and the route segments searched ahead of the last.
constexpr float LOOKAHEAD = 1.2f;
constexpr std::size_t SEARCH_WINDOW = 12;
// Where the steering press goes down, as a share of the window: on the input, clear of the HUD's buttons.
constexpr glm::vec2 STEER_ANCHOR{0.5f, 0.4f};

// The virtual display of this process, started on first use; nothing when Xvfb cannot start.
const std::optional<std::string>& VirtualDisplayName() {
    static const engine::window::VirtualDisplay display;
    return display.name();
}

// A tap: pressed and released a frame apart, or (as a quick click at a low frame rate does) within one frame.
enum class Click { Held, Quick };

class WindowPlaythrough : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"DISPLAY", "SDL_VIDEODRIVER"})
            if (const char* value = std::getenv(name))
                savedEnv.emplace_back(name, value);
            else
                savedEnv.emplace_back(name, std::nullopt);
        if (const auto& display = VirtualDisplayName()) {
            ::setenv("DISPLAY", display->c_str(), 1);
            ::unsetenv("SDL_VIDEODRIVER");
            onDisplay = true;
        } else {
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        const char* base = std::getenv("CLACKWAY_DATA_DIR");
        const fs::path folder = fs::path(base ? base : fs::temp_directory_path().string()) / "window-playthrough";
        fs::remove_all(folder);
        engine::save::DataFolder::Set(folder);
        GameApplication::ResetProcessWideServices();

        DesktopWindow::Options options;
        options.sizeFile = folder / DesktopWindow::SIZE_FILE_NAME;
        // A quarter of the default area without multisampling: the same shape and the same mouse path, drawn
        // four times faster by a software GL.
        options.width = DesktopWindow::DEFAULT_WIDTH / 2;
        options.height = DesktopWindow::DEFAULT_HEIGHT / 2;
        options.msaaSamples = 1;
        try {
            window = std::make_unique<DesktopWindow>(options);
        } catch (const engine::render::GlError& error) {
            GTEST_SKIP() << "no window here: " << error.what();
        }
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

        GameApplication::Options applicationOptions;
        applicationOptions.seed = SEED;
        app = std::make_unique<GameApplication>(applicationOptions);
        screen = &engine::window::ScreenSync::Install(app->engine());
        drawer = std::make_unique<FrameDrawer>(*app, window->context());
    }

    void TearDown() override {
        signals.Dispose();
        drawer.reset();
        app.reset();
        window.reset();
        GameApplication::ResetProcessWideServices();
        engine::Time::setTimeScale(1.0f);
        for (const auto& [name, value] : savedEnv)
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
    }

    void Start() {
        engine::di::SignalBus& bus = app->project().Resolve<engine::di::SignalBus>();
        signals.Add(bus.GetStream<GoalSignal>().Subscribe([this](const GoalSignal&) { ++goals; }));
        signals.Add(bus.GetStream<LevelClearedSignal>().Subscribe([this](const LevelClearedSignal&) { ++cleared; }));
        signals.Add(bus.GetStream<LevelFailedSignal>().Subscribe([this](const LevelFailedSignal&) { ++failed; }));
        signals.Add(bus.GetStream<ContinueSignal>().Subscribe([this](const ContinueSignal& s) {
            if (s.state() == ContinueSignal::State::Rejected) ++rejected;
        }));
        app->Start();
    }

    // One frame of the desktop loop: the window's events into the game, the screen at the drawable size, a step
    // at the fixed rate, the frame drawn and shown.
    void Frame() {
        window->PumpEvents(app->ui().pointer());
        ASSERT_FALSE(window->closeRequested());
        screen->SetSize(window->drawableSize(), window->pixelScale());
        drawer->BeginFrame();
        app->Step(FRAME_SECONDS);
        window->context().SwapBuffers();
        ++frame;
        for (engine::Scene* scene : app->engine().sceneManager().loadedScenes()) visited.insert(scene->name());
    }

    [[nodiscard]] bool FramesUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
            if (::testing::Test::HasFatalFailure()) return false;
        }
        return done();
    }

    engine::Scene* FindScene(std::string_view name) const {
        for (engine::Scene* scene : app->engine().sceneManager().loadedScenes())
            if (scene->name() == name) return scene;
        return nullptr;
    }
    bool Open(std::string_view name) const { return FindScene(name) != nullptr; }
    std::string OpenScenes() const {
        std::string names;
        for (engine::Scene* scene : app->engine().sceneManager().loadedScenes()) names += " " + scene->name();
        return names.empty() ? " (none)" : names;
    }
    engine::GameObject* Find(std::string_view scene, std::string_view object) const {
        engine::Scene* s = FindScene(scene);
        return s ? scenes::FindObject(*s, std::string(object)) : nullptr;
    }
    bool Tappable(std::string_view scene, std::string_view object) const {
        engine::GameObject* o = Find(scene, object);
        if (!o || !o->activeInHierarchy()) return false;
        const auto* button = o->GetComponent<engine::ui::Button>();
        if (!button) button = o->GetComponentInChildren<engine::ui::Button>(true);
        return !button || (button->interactable() && button->isActiveAndEnabled());
    }
    engine::di::Container* GameContainer() const {
        return app->sceneLoading().SceneContainer(GameSceneLoader::SCENE_NAME);
    }
    std::uint64_t GameSceneId() const {
        const engine::Scene* scene = GameContainer() ? FindScene(GameSceneLoader::SCENE_NAME) : nullptr;
        return scene ? scene->id() : 0;
    }
    PlayerFacade* Player() const {
        engine::di::Container* c = GameContainer();
        return c ? c->TryResolve<PlayerFacade>() : nullptr;
    }

    // A screen point (pixels, y up) in window coordinates (screen units, y down), as the mouse reports it.
    glm::ivec2 ToWindow(glm::vec2 screenPoint) const {
        const glm::vec2 windowSize = window->windowSize();
        const glm::vec2 drawable = window->drawableSize();
        return {static_cast<int>(std::lround(screenPoint.x * windowSize.x / drawable.x)),
                static_cast<int>(std::lround((drawable.y - screenPoint.y) * windowSize.y / drawable.y))};
    }

    void PushMouse(Uint32 type, glm::vec2 screenPoint) {
        const glm::ivec2 at = ToWindow(screenPoint);
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = SDL_GetWindowID(window->context().window());
            event.motion.state = mouseHeld ? SDL_BUTTON_LMASK : 0;
            event.motion.x = at.x;
            event.motion.y = at.y;
            event.motion.xrel = at.x - mouseAt.x;
            event.motion.yrel = at.y - mouseAt.y;
        } else {
            event.button.windowID = SDL_GetWindowID(window->context().window());
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = at.x;
            event.button.y = at.y;
        }
        mouseAt = at;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    void MouseDown(glm::vec2 at) {
        mouseHeld = true;
        PushMouse(SDL_MOUSEBUTTONDOWN, at);
    }
    void MouseMove(glm::vec2 at) { PushMouse(SDL_MOUSEMOTION, at); }
    void MouseUp(glm::vec2 at) {
        mouseHeld = false;
        PushMouse(SDL_MOUSEBUTTONUP, at);
    }

    // Clicks the object's centre; false, and no click, when it cannot be tapped now.
    bool ClickOn(std::string_view scene, std::string_view object, Click click = Click::Held) {
        if (!Tappable(scene, object)) return false;
        const glm::vec2 at = engine::ui::RectTransform::On(*Find(scene, object)).worldRect().center();
        MouseDown(at);
        if (click == Click::Held) Frame();
        MouseUp(at);
        Frame();
        return true;
    }
    [[nodiscard]] bool ClickWhenReady(std::string_view scene, std::string_view object, Click click = Click::Held,
                                      int maxFrames = SCENE_FRAMES) {
        if (!FramesUntil([&] { return Tappable(scene, object); }, maxFrames)) return false;
        return ClickOn(scene, object, click);
    }

    // The ground direction (x, z) toward the route a little ahead of the player.
    glm::vec2 RouteDirection() {
        const PlayerFacade* facade = Player();
        const LevelVO* level = GameContainer() ? GameContainer()->TryResolve<LevelVO>() : nullptr;
        if (!facade || !level || level->linePoints().size() < 2) return {0.0f, 1.0f};
        if (GameSceneId() != routeScene) {
            routeScene = GameSceneId();
            routeSegment = 0;
        }
        const std::span<const glm::vec3> route = level->linePoints();
        const glm::vec2 p = RouteGuide::Flat(facade->dominoTransform().position());
        const std::size_t end = std::min(route.size() - 1, routeSegment + SEARCH_WINDOW);
        const RouteGuide::Nearest nearest = RouteGuide::FindNearest(route, p, 0, end, 1e-4f);
        routeSegment = nearest.segment;
        const glm::vec2 toTarget = RouteGuide::PointAhead(route, nearest, LOOKAHEAD, {0.0f, 1.0f}) - p;
        return glm::length(toTarget) > 1e-4f ? glm::normalize(toTarget) : glm::vec2(0.0f, 1.0f);
    }

    // Holds the mouse down on the steering input and drags it, each frame, to full reach in the direction the
    // steerer answers (ground x, z on the screen's x, y), until `done` holds; then releases it.
    [[nodiscard]] bool DragSteering(const std::function<glm::vec2()>& steerer, const std::function<bool()>& done,
                                    int maxFrames) {
        const glm::vec2 anchor = engine::ui::Screen::size() * STEER_ANCHOR;
        MouseDown(anchor);
        Frame();
        glm::vec2 at = anchor;
        bool wobble = false;
        const bool reached = FramesUntil(
            [&] {
                if (done()) return true;
                const PlayerFacade* facade = Player();
                if (!facade) return false;
                const float reach =
                    facade->settings().maxInputDistanceBetweenStartAndCurrent() * engine::ui::Screen::scale();
                glm::vec2 dir = steerer();
                dir = glm::length(dir) > 1e-6f ? glm::normalize(dir) : glm::vec2(0.0f, 1.0f);
                // A held hand is never quite still, and the steering only hears moves.
                wobble = !wobble;
                at = anchor + dir * reach * (wobble ? 0.98f : 0.96f);
                MouseMove(at);
                return false;
            },
            maxFrames);
        MouseUp(at);
        Frame();
        return reached;
    }

    // The environment the test changes, put back after it.
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnv;
    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<GameApplication> app;
    engine::window::ScreenSync* screen = nullptr;
    std::unique_ptr<FrameDrawer> drawer;
    engine::rx::CompositeSubscription signals;
    bool onDisplay = false;
    std::int64_t frame = 0;
    std::set<std::string> visited;
    int goals = 0;
    int cleared = 0;
    int failed = 0;
    int rejected = 0;
    bool mouseHeld = false;
    glm::ivec2 mouseAt{0};
    std::uint64_t routeScene = 0;
    std::size_t routeSegment = 0;
};

TEST_F(WindowPlaythrough, EveryScenePlaysWithTheMouseAlone) {
    // Three keys saved: the first clear opens the chest room.
    SkinSaveData::Instance().setKeyCount(3);
    SkinSaveData::Instance().Save();
    Start();
    ASSERT_TRUE(FramesUntil([&] { return GameSceneId() != 0; }, START_FRAMES)) << OpenScenes();
    EXPECT_TRUE(visited.contains(GameApplication::LOADING_SCENE));
    RecordProperty("display", onDisplay ? "Xvfb" : "offscreen");

    // The skin shop and back, by a held click in and a quick one out.
    ASSERT_TRUE(ClickWhenReady(GameSceneLoader::SCENE_NAME, GameSceneObjects::SKIN_BUTTON));
    ASSERT_TRUE(FramesUntil(
        [&] { return Open(SelectSkinSceneLoader::SCENE_NAME) && !Open(GameSceneLoader::SCENE_NAME); }, SCENE_FRAMES))
        << OpenScenes();
    // The coin advert, once the shop's entrance has let go of the input, closed early by a quick click on the
    // advert card's close button: unpaid.
    int unlocked = 0;
    ASSERT_TRUE(FramesUntil([&] { return (engine::ui::EventSystem::current() ? ++unlocked : unlocked = 0) > 10; },
                            SCENE_FRAMES));
    ASSERT_TRUE(ClickWhenReady(SelectSkinSceneLoader::SCENE_NAME, SelectSkinSceneObjects::COIN_AD_BUTTON));
    platform::AdsKit& ads = platform::AdsKit::Instance();
    ASSERT_TRUE(FramesUntil([&] { return ads.isShowing() && app->advertCard().isShown(); }, SCENE_FRAMES));
    const engine::Transform* card = app->advertCard().transform().Find("AdvertCard");
    const engine::Transform* close = card ? card->Find("AdvertCloseButton") : nullptr;
    ASSERT_NE(close, nullptr);
    const glm::vec2 closeAt = engine::ui::RectTransform::On(close->gameObject()).worldRect().center();
    MouseDown(closeAt);
    MouseUp(closeAt);
    // Pressed and released within one frame: the window holds the release back to the next frame, and the card
    // goes in the frame that hears it.
    ASSERT_TRUE(FramesUntil([&] { return !ads.isShowing() && !app->advertCard().isShown(); }, 3));
    ASSERT_FALSE(ads.history().empty());
    EXPECT_FALSE(ads.history().back().rewarded);
    ASSERT_TRUE(ClickWhenReady(SelectSkinSceneLoader::SCENE_NAME, SelectSkinSceneObjects::BACK_BUTTON, Click::Quick));
    ASSERT_TRUE(FramesUntil([&] { return GameSceneId() != 0; }, SCENE_FRAMES)) << OpenScenes();

    // A clear: the drag along the route to the goal, a quick click to topple.
    const std::uint64_t firstAttempt = GameSceneId();
    ASSERT_TRUE(DragSteering([&] { return RouteDirection(); }, [&] { return goals > 0; }, LEVEL_FRAMES))
        << "the goal was not reached; scenes:" << OpenScenes();
    ASSERT_TRUE(ClickWhenReady(GameSceneLoader::SCENE_NAME, GameSceneObjects::TAP_TO_DEFEAT_AREA, Click::Quick));
    ASSERT_TRUE(FramesUntil([&] { return cleared > 0 && Open(ScratchSceneLoader::SCENE_NAME); }, LEVEL_FRAMES))
        << OpenScenes();

    // The chest room: three chests opened by clicks (the prize dialog closed whenever a skin is won), then out.
    for (int chest = 0; chest < 3; ++chest) {
        const std::string name = ScratchSceneObjects::Chest(chest);
        ASSERT_TRUE(FramesUntil(
            [&] {
                ClickOn(ScratchSceneLoader::SCENE_NAME, ScratchSceneObjects::DIALOG_CLOSE_BUTTON);
                engine::GameObject* object = Find(ScratchSceneLoader::SCENE_NAME, name);
                if (object && object->GetComponent<ScratchItem>()->IsOpened()) return true;
                ClickOn(ScratchSceneLoader::SCENE_NAME, name, chest % 2 == 0 ? Click::Held : Click::Quick);
                return false;
            },
            SCENE_FRAMES))
            << name;
    }
    EXPECT_EQ(SkinSaveData::Instance().keyCount(), 0);
    ASSERT_TRUE(FramesUntil(
        [&] {
            ClickOn(ScratchSceneLoader::SCENE_NAME, ScratchSceneObjects::DIALOG_CLOSE_BUTTON);
            return Tappable(ScratchSceneLoader::SCENE_NAME, ScratchSceneObjects::CANCEL_BUTTON);
        },
        SCENE_FRAMES));
    ASSERT_TRUE(ClickOn(ScratchSceneLoader::SCENE_NAME, ScratchSceneObjects::CANCEL_BUTTON));

    // Whatever follows the clear is answered by the way on: the level-cleared scene, and a new skin's offer if the
    // level brought one, until the next level is up.
    ASSERT_TRUE(FramesUntil(
        [&] {
            if (GameSceneId() != 0 && GameSceneId() != firstAttempt && !Open(LevelClearedSceneLoader::SCENE_NAME))
                return true;
            if (platform::AdsKit::Instance().isShowing()) return false;
            ClickOn(LevelClearedSceneLoader::SCENE_NAME, LevelClearedSceneObjects::TAP_TO_NEXT_TEXT, Click::Quick);
            ClickOn(NewSkinSceneLoader::SCENE_NAME, NewSkinSceneObjects::NO_THANKS_TEXT);
            return false;
        },
        LEVEL_FRAMES))
        << OpenScenes();
    EXPECT_TRUE(visited.contains(std::string(LevelClearedSceneLoader::SCENE_NAME)));
    ASSERT_TRUE(FramesUntil([&] { return !ads.isShowing(); }, SCENE_FRAMES));

    // A failure: along the route for a while, then off the stage's edge; the offer declined, the level restarted.
    const std::uint64_t secondAttempt = GameSceneId();
    int steered = 0;
    ASSERT_TRUE(DragSteering([&] { return ++steered < 90 ? RouteDirection() : glm::vec2(-1.0f, 0.0f); },
                             [&] { return failed > 0; }, LEVEL_FRAMES))
        << "the level did not fail; scenes:" << OpenScenes();
    ASSERT_TRUE(FramesUntil([&] { return Open(ContinueSceneLoader::SCENE_NAME); }, SCENE_FRAMES)) << OpenScenes();
    ASSERT_TRUE(ClickWhenReady(ContinueSceneLoader::SCENE_NAME, ContinueSceneObjects::NO_THANKS_TEXT, Click::Quick));
    ASSERT_TRUE(FramesUntil([&] { return Open(LevelFailedSceneLoader::SCENE_NAME); }, SCENE_FRAMES)) << OpenScenes();
    EXPECT_EQ(rejected, 1);
    ASSERT_TRUE(ClickWhenReady(LevelFailedSceneLoader::SCENE_NAME, LevelFailedSceneObjects::RESTART_BUTTON));
    ASSERT_TRUE(FramesUntil([&] { return GameSceneId() != 0 && GameSceneId() != secondAttempt; }, SCENE_FRAMES))
        << OpenScenes();

    for (const std::string_view scene :
         {GameSceneLoader::SCENE_NAME, SelectSkinSceneLoader::SCENE_NAME, ScratchSceneLoader::SCENE_NAME,
          LevelClearedSceneLoader::SCENE_NAME, ContinueSceneLoader::SCENE_NAME, LevelFailedSceneLoader::SCENE_NAME})
        EXPECT_TRUE(visited.contains(std::string(scene))) << scene;
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(failed, 1);
    // The keyboard never came into it: no back key was ever pressed.
    EXPECT_FALSE(app->quitRequested());
    EXPECT_FALSE(window->closeRequested());
}

}  // namespace
}  // namespace clackway
