// What a player sees, scene by scene: each scene is reached through the real game at a fixed seed, drawn once at
// the phone's size (540 × 960) by the renderer and the UI, and compared with a committed reference picture within a
// tolerance, so a broken renderer or layout fails here. CLACKWAY_UPDATE_SCREENSHOTS=1 writes the references anew
// (look at them before committing); a failing comparison leaves the picture it got next to the test's data folder.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/GlContext.h"
#include "engine/resources/Resources.h"
#include "engine/window/ScreenSync.h"
#include "game/app/FrameDrawer.h"
#include "game/flow/LevelFailedSignal.h"
#include "game/flow/SceneLoader.h"
#include "game/player/PlayerFacade.h"
#include "game/progression/LevelProgressSaveData.h"
#include "game/progression/SkinSaveData.h"
#include "game/scenes/ContinueScene.h"
#include "game/scenes/GameApplication.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SelectSkinScene.h"
#include "game/services/AdvertCard.h"
#include "game/services/NativeUtils.h"
#include "game/services/Toast.h"
#include "tests/support/GameHarness.h"

namespace clackway::testing {
namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
// A pixel differs when a channel is off by more than this; a picture matches while few pixels differ.
constexpr int CHANNEL_TOLERANCE = 24;
constexpr double DIFFERING_SHARE = 0.01;

std::filesystem::path ReferenceFolder() {
    return engine::resources::Resources::DefaultContentDir().parent_path() / "tests" / "screenshots";
}

// One scene's picture: an offscreen context made before the game (it must outlive it), the game, and the drawer
// installed only for the frames that are kept, so that reaching the scene costs no drawing.
class SceneShot {
public:
    explicit SceneShot(const std::string& name) : _name(name) {
        engine::render::GlContext::Options options;
        options.width = WIDTH;
        options.height = HEIGHT;
        options.visible = false;
        options.highDpi = false;
        // As the screenshot front end draws.
        options.softwareMsaaSamples = SOFTWARE_MSAA_SAMPLES;
        try {
            _context = engine::render::GlContext::Create(options);
        } catch (const engine::render::GlError& error) {
            _skip = error.what();
            return;
        }
        _game.emplace("screenshot_" + name);
    }

    // Why no picture can be taken here, or empty.
    const std::string& skipReason() const { return _skip; }
    GameHarness& game() { return *_game; }

    // Draws the scene as it is now (two frames, so the shadow and the UI settle) and compares it.
    void Compare() {
        GameApplication& app = _game->app();
        engine::window::ScreenSync::Install(app.engine()).SetSize(_context->drawableSize(), 1.0f);
        _drawer.emplace(app, *_context);
        for (int i = 0; i < 2; ++i) {
            _drawer->BeginFrame();
            _game->Step();
        }
        const std::vector<std::uint8_t> pixels = _drawer->ReadPixels();
        ASSERT_EQ(_drawer->frameSize(), glm::ivec2(WIDTH, HEIGHT));
        const std::filesystem::path reference = ReferenceFolder() / (_name + ".png");
        const char* update = std::getenv("CLACKWAY_UPDATE_SCREENSHOTS");
        if (update && std::string(update) == "1") {
            std::filesystem::create_directories(reference.parent_path());
            FrameDrawer::WritePng(reference, {WIDTH, HEIGHT}, pixels);
            return;
        }
        int width = 0, height = 0, channels = 0;
        std::unique_ptr<stbi_uc, void (*)(void*)> expected(
            stbi_load(reference.string().c_str(), &width, &height, &channels, 4), stbi_image_free);
        ASSERT_NE(expected, nullptr) << "no reference " << reference << " (CLACKWAY_UPDATE_SCREENSHOTS=1 writes it)";
        ASSERT_EQ(width, WIDTH);
        ASSERT_EQ(height, HEIGHT);
        std::size_t differing = 0;
        for (std::size_t p = 0; p < pixels.size(); p += 4) {
            int worst = 0;
            for (std::size_t c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(pixels[p + c]) - int(expected.get()[p + c])));
            if (worst > CHANNEL_TOLERANCE) ++differing;
        }
        const double share = static_cast<double>(differing) / (WIDTH * HEIGHT);
        if (share > DIFFERING_SHARE) {
            const std::filesystem::path got = _game->dataFolder().parent_path() / (_name + ".actual.png");
            FrameDrawer::WritePng(got, {WIDTH, HEIGHT}, pixels);
            ADD_FAILURE() << _name << ": " << share * 100.0 << " % of the pixels differ from " << reference
                          << "; the picture drawn is " << got;
        }
    }

private:
    std::string _name;
    std::string _skip;
    std::unique_ptr<engine::render::GlContext> _context;
    std::optional<GameHarness> _game;
    std::optional<FrameDrawer> _drawer;
};

#define SCENE_SHOT(shot, name) \
    SceneShot shot(name);      \
    if (!shot.skipReason().empty()) GTEST_SKIP() << shot.skipReason()

TEST(SceneScreenshotTest, Loading) {
    SCENE_SHOT(shot, "loading");
    shot.game().Launch();
    shot.game().Step(3);
    shot.Compare();
}

TEST(SceneScreenshotTest, GameInPlay) {
    SCENE_SHOT(shot, "game_in_play");
    GameHarness& game = shot.game();
    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    game.HoldRoute();
    game.Step(45);
    shot.Compare();
}

// The tutorial hint at the start of a run: the hand on its way across, the wording under it.
TEST(SceneScreenshotTest, Tutorial) {
    SCENE_SHOT(shot, "tutorial");
    GameHarness& game = shot.game();
    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    game.Step(20);
    shot.Compare();
}

// The phone's overlays as the game draws them: the review dialog over the game, a toast over everything.
TEST(SceneScreenshotTest, PhoneOverlays) {
    SCENE_SHOT(shot, "phone_overlays");
    GameHarness& game = shot.game();
    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    NativeUtils::OpenReviewDialog("Enjoying Clackway ?", "Take a moment and leave your feedback !", "Rate us",
                                  "Not now", {});
    NativeUtils::ShowToast("Thanks for playing!", Toast::LENGTH_LONG);
    game.Step(5);
    shot.Compare();
}

TEST(SceneScreenshotTest, GoalToppling) {
    SCENE_SHOT(shot, "goal_toppling");
    GameHarness& game = shot.game();
    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    ASSERT_TRUE(game.SteerToTapPrompt()) << game.DescribeScenes();
    ASSERT_TRUE(game.Tap(GameSceneLoader::SCENE_NAME, GameSceneObjects::TAP_TO_DEFEAT_AREA));
    game.Step(40);
    shot.Compare();
}

// Steers along the route for a while, then off the stage's side, until the continue offer is up.
void FallToContinue(GameHarness& game) {
    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    game.HoldRoute();
    ASSERT_TRUE(game.StepUntil([&] { return game.player()->dominoList().count() >= 8; }, 60 * 20));
    game.HoldDirection({-1.0f, 0.0f});
    ASSERT_TRUE(game.StepUntil([&] { return !game.signals<LevelFailedSignal>().empty(); }, 60 * 10));
    game.ReleaseSteering();
    ASSERT_TRUE(game.StepUntil([&] { return game.SceneOpen(ContinueSceneLoader::SCENE_NAME); }, 60 * 5));
}

TEST(SceneScreenshotTest, Continue) {
    SCENE_SHOT(shot, "continue");
    ASSERT_NO_FATAL_FAILURE(FallToContinue(shot.game()));
    shot.game().Step(30);
    shot.Compare();
}

TEST(SceneScreenshotTest, LevelFailed) {
    SCENE_SHOT(shot, "level_failed");
    GameHarness& game = shot.game();
    ASSERT_NO_FATAL_FAILURE(FallToContinue(game));
    ASSERT_TRUE(game.TapWhenReady(ContinueSceneLoader::SCENE_NAME, ContinueSceneObjects::NO_THANKS_TEXT, 60 * 10));
    ASSERT_TRUE(game.StepUntil([&] { return game.SceneOpen(LevelFailedSceneLoader::SCENE_NAME); }, 60 * 10))
        << game.DescribeScenes();
    game.Step(30);
    shot.Compare();
}

TEST(SceneScreenshotTest, LevelCleared) {
    SCENE_SHOT(shot, "level_cleared");
    GameHarness& game = shot.game();
    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    ASSERT_TRUE(game.ClearLevel()) << game.DescribeScenes();
    game.Step(90);
    shot.Compare();
}

TEST(SceneScreenshotTest, ChestRoom) {
    SCENE_SHOT(shot, "chest_room");
    GameHarness& game = shot.game();
    SkinSaveData::Instance().setKeyCount(3);
    SkinSaveData::Instance().Save();
    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    ASSERT_TRUE(game.SteerToTapPrompt()) << game.DescribeScenes();
    ASSERT_TRUE(game.Tap(GameSceneLoader::SCENE_NAME, GameSceneObjects::TAP_TO_DEFEAT_AREA));
    ASSERT_TRUE(game.StepUntil([&] { return game.SceneOpen(ScratchSceneLoader::SCENE_NAME); }, 60 * 30))
        << game.DescribeScenes();
    game.Step(60);
    shot.Compare();
}

TEST(SceneScreenshotTest, NewSkin) {
    SCENE_SHOT(shot, "new_skin");
    GameHarness& game = shot.game();
    game.remoteConfig().skinPointOverride = false;
    // Level 3 is the first level that grants a skin.
    LevelProgressSaveData::Instance().Update(1);
    LevelProgressSaveData::Instance().Save();
    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    ASSERT_TRUE(game.SteerToTapPrompt()) << game.DescribeScenes();
    ASSERT_TRUE(game.Tap(GameSceneLoader::SCENE_NAME, GameSceneObjects::TAP_TO_DEFEAT_AREA));
    ASSERT_TRUE(game.StepUntil([&] { return game.SceneOpen(NewSkinSceneLoader::SCENE_NAME); }, 60 * 30))
        << game.DescribeScenes();
    game.Step(60);
    shot.Compare();
}

TEST(SceneScreenshotTest, SkinShop) {
    SCENE_SHOT(shot, "skin_shop");
    GameHarness& game = shot.game();
    // Some skins owned, so that their cells show the thumbnails drawn at start-up.
    for (const char* code : {"Wood", "Marble", "Neon", "Brick", "Copper"}) SkinSaveData::Instance().AddSkinCode(code);
    SkinSaveData::Instance().Save();
    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    ASSERT_TRUE(game.TapWhenReady(GameSceneLoader::SCENE_NAME, GameSceneObjects::SKIN_BUTTON, 60 * 5));
    ASSERT_TRUE(game.StepUntil([&] { return game.SceneOpen(SelectSkinSceneLoader::SCENE_NAME); }, 60 * 10))
        << game.DescribeScenes();
    game.Step(30);
    shot.Compare();
}

// The simulated advert's own screen over the shop: the labelled card, its countdown and its close button.
TEST(SceneScreenshotTest, Advert) {
    SCENE_SHOT(shot, "advert");
    GameHarness& game = shot.game();
    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    ASSERT_TRUE(game.TapWhenReady(GameSceneLoader::SCENE_NAME, GameSceneObjects::SKIN_BUTTON, 60 * 5));
    ASSERT_TRUE(game.StepUntil([&] { return game.SceneOpen(SelectSkinSceneLoader::SCENE_NAME); }, 60 * 10))
        << game.DescribeScenes();
    // The shop's entrance holds the input for a moment.
    game.Step(30);
    ASSERT_TRUE(game.TapWhenReady(SelectSkinSceneLoader::SCENE_NAME, SelectSkinSceneObjects::COIN_AD_BUTTON, 60 * 5));
    ASSERT_TRUE(game.StepUntil([&] { return game.app().advertCard().isShown(); }, 60 * 5));
    game.Step(30);
    shot.Compare();
}

}  // namespace
}  // namespace clackway::testing
