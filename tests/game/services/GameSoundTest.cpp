/*
 * Judges the game's sound by listening to it: tests run the engine with an audio system that
 * writes a WAV, read the file back and measure peaks and onsets, or compare files byte for byte.
 * GameSound's own counters show what was asked for, the recording what was heard. The audio system
 * has to be installed before GameSound, which plays through it, and the recording has to be
 * finished before it is read. Topples, haptics, bursts, pick-ups, buttons and a whole autoplayed
 * level are covered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/di/SignalBus.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/flow/GetCoinSignal.h"
#include "game/flow/GetKeySignal.h"
#include "game/levels/Coin.h"
#include "game/levels/KeyObject.h"
#include "game/scenes/GameApplication.h"
#include "game/services/TapticEngine.h"
#include "game/sound/GameSound.h"
#include "game/sound/GameSoundSettings.h"
#include "tests/game/player/DominoRig.h"
#include "tests/support/GameHarness.h"

namespace clackway {
namespace {

using engine::audio::AudioSystem;
using engine::audio::ReadWav;
using engine::audio::WavData;
using Feedback = TapticEngine::FeedbackType;

std::filesystem::path Folder(const std::string& name) {
    const char* base = std::getenv("CLACKWAY_DATA_DIR");
    auto dir = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) / "sound" / name;
    // Leftovers from an earlier run are deleted, so a test cannot read an old recording by
    // mistake.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::vector<char> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const GameSoundSettings& Settings() {
    return GameSoundSettings::Load(engine::resources::Resources::Instance());
}

float Peak(const WavData& wav, std::size_t fromFrame = 0, std::size_t toFrame = SIZE_MAX) {
    float peak = 0.0f;
    // Two interleaved channels make sample index = frame * 2. The end is clamped to the recording
    // before it is doubled, so the SIZE_MAX default cannot overflow, and a start past the end
    // gives 0.
    for (std::size_t i = fromFrame * 2; i < std::min(toFrame, wav.frames()) * 2; ++i)
        peak = std::max(peak, std::abs(wav.samples[i]));
    return peak;
}

// Sounds that start in the recording: 4 ms blocks whose peak jumps well above the block before.
int Onsets(const WavData& wav, std::size_t fromFrame = 0) {
    // A 250th of a second is 4 ms; at a rate of 48000 that would be 192 frames.
    constexpr std::size_t BLOCK = engine::audio::SAMPLE_RATE / 250;
    int onsets = 0;
    float previous = 0.0f;
    for (std::size_t start = fromFrame; start < wav.frames(); start += BLOCK) {
        const float peak = Peak(wav, start, start + BLOCK);
        // After a block peaking at 0.10 the next must pass 0.18 to count as a new sound. The 0.01
        // floor keeps near-silent tails from counting.
        if (peak > 0.01f && peak > previous * 1.8f) ++onsets;
        // Updated even when nothing was counted, so a slow swell such as 0.10, 0.15, 0.20 adds no
        // onset.
        previous = peak;
    }
    return onsets;
}

// Haptics back on for the next test, whatever this one did.
struct HapticsSwitch {
    explicit HapticsSwitch(bool on) { TapticEngine::setEnabled(on); }
    // Runs however the scope is left, also when a failed ASSERT returns early.
    ~HapticsSwitch() { TapticEngine::Reset(); }
};

// A straight chain of `count` pieces laid with the game's spacing and recorded from the first put: poked after it
// has come to rest, then run until it lies still.
struct ChainRecording {
    WavData wav;
    // Audio frame at which the first piece was pushed; what lies before it is the laying and the
    // rest.
    std::size_t pokeFrame = 0;
    int fallen = 0;
    GameSound::Counts counts;
};

ChainRecording RecordChain(const std::filesystem::path& path, int count, bool hapticClicks) {
    testing::DominoRig rig(count);
    AudioSystem::Options options;
    options.wavPath = path;
    options.maxVoices = Settings().maxVoices;
    // Installed before any piece is laid, so a sound made while laying would be in the file.
    AudioSystem& audio = AudioSystem::Install(rig.engine, options);
    GameSound::Sources sources;
    sources.physics = rig.physics;
    sources.hapticClicks = hapticClicks;
    GameSound& sound = GameSound::Install(rig.engine, audio, Settings(), sources);
    DominoPutter& putter = rig.MakePutter();
    const float spacing = rig.app.playerSettings().distanceBetweenDominoes();
    std::vector<Domino*> chain = rig.Lay(putter, testing::Trail(count, spacing, 1000));
    // Lets the pieces settle, so movement left over from laying is not mistaken for the push.
    rig.Frames(100);
    ChainRecording out;
    out.pokeFrame = static_cast<std::size_t>(audio.renderedFrames());
    chain.front()->PokeForward();
    // Running time grows with the chain: 60 pieces get 1.5 + 3 = 4.5 seconds, about 225 steps of
    // 0.02.
    rig.Frames(static_cast<int>((1.5f + 0.05f * static_cast<float>(count)) / 0.02f));
    for (const Domino* d : chain) out.fallen += d->isToppling() ? 1 : 0;
    out.counts = sound.counts();
    // Ends the recording before the same path is read back.
    EXPECT_TRUE(audio.Finish());
    out.wav = ReadWav(path);
    return out;
}

TEST(GameSoundTest, AToppledChainIsARunOfClacksNoneClippedAndSilentUntilThePush) {
    for (const int count : {12, 60}) {
        SCOPED_TRACE(::testing::Message() << count << " pieces");
        const ChainRecording r = RecordChain(Folder("chain") / "chain.wav", count, false);
        // The bounds below assume a complete run, so a chain that stopped halfway ends the test
        // here.
        ASSERT_EQ(r.fallen, count);
        EXPECT_EQ(Peak(r.wav, 0, r.pokeFrame), 0.0f);
        const float peak = Peak(r.wav, r.pokeFrame);
        EXPECT_GT(peak, 0.05f);
        EXPECT_LT(peak, 1.0f);
        const int onsets = Onsets(r.wav, r.pokeFrame);
        // Measured onsets may differ from the piece count, as close clacks can merge and one piece
        // can sound twice. The range is 9 to 17 for 12 pieces and 48 to 80 for 60.
        EXPECT_GE(onsets, count * 8 / 10);
        EXPECT_LE(onsets, count * 13 / 10 + 2);
        // A chain has one contact fewer than pieces, so at least 11 and 59 clacks.
        EXPECT_GE(r.counts.clacks, static_cast<std::uint64_t>(count - 1));
        EXPECT_EQ(r.counts.hapticClicks, 0u);
    }
}

TEST(GameSoundTest, TheHapticsSwitchSilencesTheClicksThatStandInForVibration) {
    const auto dir = Folder("haptics");
    const ChainRecording without = RecordChain(dir / "without.wav", 20, false);
    ChainRecording off;
    {
        // The inner scope switches haptics off for this recording alone; they are back on before
        // the next one.
        HapticsSwitch haptics(false);
        off = RecordChain(dir / "off.wav", 20, true);
    }
    const ChainRecording on = RecordChain(dir / "on.wav", 20, true);
    // Switched off, the run sounds exactly as one that never had clicks; on, each piece's first topple clicks.
    EXPECT_EQ(Bytes(dir / "off.wav"), Bytes(dir / "without.wav"));
    EXPECT_EQ(off.counts.hapticClicks, 0u);
    EXPECT_EQ(on.counts.hapticClicks, 20u);
    EXPECT_NE(Bytes(dir / "on.wav"), Bytes(dir / "without.wav"));
    EXPECT_LT(Peak(on.wav), 1.0f);
}

TEST(GameSoundTest, EachHapticKindClicksLikeItsVibration) {
    struct Case {
        Feedback type;
        int clicks;
    };
    const auto dir = Folder("kinds");
    float lightPeak = 0.0f;
    float heavyPeak = 0.0f;
    // The last kind has no enumerator and must stay silent.
    for (const Case c : {Case{Feedback::ImpactLight, 1}, Case{Feedback::Selection, 1}, Case{Feedback::ImpactHeavy, 1},
                         Case{Feedback::NotificationSuccess, 2}, Case{Feedback::NotificationError, 3},
                         Case{static_cast<Feedback>(42), 0}}) {
        SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(c.type));
        const auto path = dir / "kind.wav";
        {
            // The engine lives in its own scope, so it is gone before the recording is read.
            engine::Engine engine;
            AudioSystem::Options options;
            options.wavPath = path;
            AudioSystem& audio = AudioSystem::Install(engine, options);
            GameSound::Sources sources;
            sources.hapticClicks = true;
            GameSound::Install(engine, audio, Settings(), sources);
            TapticEngine::Feedback(c.type);
            // Half a second, enough room for the three clicks of the error kind.
            engine.StepFrames(30, 1.0f / 60.0f);
        }
        const WavData wav = ReadWav(path);
        EXPECT_EQ(Onsets(wav), c.clicks);
        if (c.type == Feedback::ImpactLight) lightPeak = Peak(wav);
        if (c.type == Feedback::ImpactHeavy) heavyPeak = Peak(wav);
    }
    EXPECT_LT(lightPeak, heavyPeak);
}

TEST(GameSoundTest, ABurstOfImpactsStaysWithinTheVoiceCapAndUnclipped) {
    const auto path = Folder("burst") / "burst.wav";
    {
        engine::Engine engine;
        AudioSystem::Options options;
        options.wavPath = path;
        options.maxVoices = Settings().maxVoices;
        AudioSystem& audio = AudioSystem::Install(engine, options);
        GameSound& sound = GameSound::Install(engine, audio, Settings(), {});
        for (int frame = 0; frame < 10; ++frame) {
            // A hundred impacts with no step between them, at speeds from 0.5 to 10.4, ask for far
            // more sounds than one frame could normally bring.
            for (int i = 0; i < 100; ++i) sound.PlayImpact(0.5f + 0.1f * static_cast<float>(i));
            EXPECT_LE(audio.mixer().activeVoices(), Settings().maxVoices);
            engine.Step(1.0f / 60.0f);
        }
        // Equality shows that the burst really reached the cap; staying below it would prove
        // nothing about the limit.
        EXPECT_EQ(audio.mixer().peakVoices(), Settings().maxVoices);
        // Below the slowest heard impact nothing starts.
        const auto before = sound.counts().clacks;
        sound.PlayImpact(Settings().clack.minSpeed * 0.5f);
        EXPECT_EQ(sound.counts().clacks, before);
    }
    const WavData wav = ReadWav(path);
    EXPECT_LT(Peak(wav), 1.0f);
    // Guards against avoiding clipping by making everything nearly silent.
    EXPECT_GT(Peak(wav), 0.3f);
}

TEST(GameSoundTest, PickUpsChimeOncePerFrameAndButtonsTickOnlyWhenTheyTakeTheClick) {
    engine::Engine engine;
    engine::ui::UiSystem& ui = engine::ui::UiSystem::Install(engine);
    AudioSystem& audio = AudioSystem::Install(engine, {});
    engine::di::SignalBus bus;
    bus.DeclareSignal<GetCoinSignal>();
    bus.DeclareSignal<GetKeySignal>();
    GameSound::Sources sources;
    sources.signalBus = &bus;
    sources.ui = &ui;
    sources.hapticClicks = false;
    GameSound& sound = GameSound::Install(engine, audio, Settings(), sources);

    engine::GameObject& items = engine::GameObject::Create("Items");
    Coin& coin = items.AddComponent<Coin>();
    KeyObject& key = items.AddComponent<KeyObject>();
    // Three coins in one frame count once and the fourth, a frame later, once more, which gives 2.
    // The two keys share a frame and both count.
    for (int i = 0; i < 3; ++i) bus.Fire(GetCoinSignal(coin));
    engine.Step(1.0f / 60.0f);
    bus.Fire(GetCoinSignal(coin));
    bus.Fire(GetKeySignal(key));
    bus.Fire(GetKeySignal(key));
    EXPECT_EQ(sound.counts().coins, 2u);
    EXPECT_EQ(sound.counts().keys, 2u);

    engine::ui::Screen::SetResolution(1000, 2000);
    engine::GameObject::Create("EventSystem").AddComponent<engine::ui::EventSystem>();
    auto& canvas = engine::GameObject::Create("Canvas").AddComponent<engine::ui::Canvas>();
    // Places a 100 by 100 square with its lower left corner at the given point, so a tap 50
    // further in each direction lands in its middle.
    const auto element = [&](const char* name, glm::vec2 at) -> engine::GameObject& {
        engine::GameObject& go = engine::GameObject::Create(name, &canvas.transform());
        auto& rect = go.AddComponent<engine::ui::Image>().rectTransform();
        rect.setAnchorMin({0, 0});
        rect.setAnchorMax({0, 0});
        rect.setPivot({0, 0});
        rect.setSizeDelta({100, 100});
        rect.setAnchoredPosition(at);
        return go;
    };
    auto& enabled = element("enabled", {0, 0}).AddComponent<engine::ui::Button>();
    auto& disabled = element("disabled", {200, 0}).AddComponent<engine::ui::Button>();
    disabled.setInteractable(false);
    // An image without a button, to show that being hit is not enough to make a tick.
    element("bare", {400, 0});
    const auto tap = [&](glm::vec2 at) {
        ui.pointer().Down(at);
        ui.pointer().Up(at);
        // Press and release are both handed in before this step, which lets the event system turn
        // them into a click.
        engine.Step(1.0f / 60.0f);
    };
    tap({50, 50});
    tap({250, 50});
    tap({450, 50});
    // Hits empty canvas. Of the four taps, the one on the enabled button is alone in being
    // counted.
    tap({650, 50});
    EXPECT_TRUE(enabled.interactable());
    EXPECT_EQ(sound.counts().taps, 1u);
}

// The whole game through its options: an autoplayed level written to a WAV twice gives the same file, heard
// from the first put to the end, and never clipped.
TEST(GameSoundTest, AHeadlessRunWritesTheSameSoundEveryTime) {
    const auto dir = Folder("app");
    for (const char* name : {"a.wav", "b.wav"}) {
        // Built anew for each pass, so the second run starts from the same point as the first.
        testing::GameHarness harness("sound_app");
        GameApplication::Options options;
        // The same seed for both runs is a condition for equal files.
        options.seed = testing::GameHarness::SEED;
        options.audioOut = dir / name;
        GameApplication application(options);
        AutoplayDriver::Options play;
        play.levels = 1;
        AutoplayDriver driver(application, play, [](std::string_view) {});
        ASSERT_EQ(driver.Run().cleared, 1);
    }
    EXPECT_EQ(Bytes(dir / "a.wav"), Bytes(dir / "b.wav"));
    const WavData wav = ReadWav(dir / "a.wav");
    // More than one second of sound, so two equal but empty recordings would not pass.
    EXPECT_GT(wav.frames(), static_cast<std::size_t>(engine::audio::SAMPLE_RATE));
    EXPECT_GT(Peak(wav), 0.05f);
    EXPECT_LT(Peak(wav), 1.0f);
    EXPECT_GT(Onsets(wav), 10);
}

}  // namespace
}  // namespace clackway
