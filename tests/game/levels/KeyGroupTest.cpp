/*
 * Checks the row of key slots shown during a level: it starts from the saved key count, fills one
 * slot for each key picked up, stops at the number of slots, and hides when the level offers no
 * keys. The fixture joins a coin rig, a test player and a fake phone bridge that records vibration
 * calls. A stage must be built before the group is made, since the group is injected from the
 * rig's scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/levels/KeyGroup.h"
#include "game/levels/KeyObject.h"
#include "game/progression/SkinSaveData.h"
#include "game/services/NativeUtils.h"
#include "game/services/NativeUtilsPlugin_Android.h"
#include "game/services/TapticEngine.h"
#include "tests/game/levels/CoinRig.h"
#include "tests/game/services/FakePhoneBridge.h"
#include "tests/support/TestPlayer.h"

namespace clackway {
namespace {

using testing::CoinRig;
using testing::TestPlayer;

class KeyGroupTest : public ::testing::Test {
protected:
    // The save data has to be bound before MakeGroup injects from the same scene. The Android
    // plugin is installed over the fake bridge so that vibrations can be counted.
    KeyGroupTest() {
        rig.scene.BindInstance(SkinSaveData::Instance());
        NativeUtils::SetPlugin(std::make_unique<NativeUtilsPlugin_Android>(bridge, [](std::string_view) {}));
    }
    // The plugin is static state built on bridge. This body runs before the members are destroyed,
    // so the plugin is reset while bridge still exists.
    ~KeyGroupTest() override {
        NativeUtils::ResetPlugin();
        TapticEngine::Reset();
    }
    // A running total since the fixture was built, which is why a second key is expected to give 2
    // and not 1.
    std::size_t Vibrations() const { return bridge.CallsStartingWith({"vibrator.vibrate"}).size(); }

    KeyGroup& MakeGroup() {
        engine::GameObject& object = engine::GameObject::Create("KeyGroup");
        std::vector<engine::ui::Button*> slots;
        for (int i = 0; i < 3; ++i)
            slots.push_back(
                &engine::GameObject::Create("Slot", &object.transform()).AddComponent<engine::ui::Button>());
        auto& group = object.AddComponent<KeyGroup>();
        // Slots go in before Initialize, which has to fill them from the saved count.
        group.SetSlots(slots);
        group.Inject(rig.scene);
        group.Initialize();
        return group;
    }
    static std::vector<bool> Filled(const KeyGroup& group) {
        std::vector<bool> out;
        // A filled slot is one whose button is interactable.
        for (const engine::ui::Button* slot : group.slots()) out.push_back(slot->interactable());
        return out;
    }

    // bridge comes first so that it outlives the others; player needs rig.game, so it follows rig.
    testing::FakePhoneBridge bridge;
    CoinRig rig{"KeyGroup"};
    TestPlayer player{rig.game};
};

TEST_F(KeyGroupTest, SavedKeysShowFilledAndEachPickedKeyFillsOneMoreUpToTheSlots) {
    SkinSaveData::Instance().setKeyCount(2);
    rig.BuildStage({{}, {}, {{0, 0, 3}, {3, 0, 3}, {6, 0, 3}}}, player.facade(), 0);
    KeyGroup& group = MakeGroup();
    EXPECT_TRUE(group.gameObject().activeSelf());
    EXPECT_EQ(group.count(), 2);
    EXPECT_EQ(Filled(group), (std::vector<bool>{true, true, false}));

    rig.Picker({0, 0.5f, 3}, CoinRig::KEYS);
    rig.game.Step(4);
    ASSERT_EQ(rig.keys.size(), 1u);
    EXPECT_EQ(group.count(), 3);
    EXPECT_EQ(Filled(group), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Vibrations(), 1u);  // one heavy tap per key

    // The row is already full, so this key leaves the count at 3, yet it is still picked up and
    // still vibrates.
    rig.Picker({3, 0.5f, 3}, CoinRig::KEYS);
    rig.game.Step(4);
    ASSERT_EQ(rig.keys.size(), 2u);
    EXPECT_EQ(group.count(), 3);
    EXPECT_EQ(Vibrations(), 2u);
}

TEST_F(KeyGroupTest, TheCountIsClampedToTheSlots) {
    rig.BuildStage({{}, {}, {{0, 0, 3}}}, player.facade(), 0);
    KeyGroup& group = MakeGroup();
    group.setCount(-2);
    EXPECT_EQ(Filled(group), (std::vector<bool>{false, false, false}));
    group.setCount(9);
    EXPECT_EQ(group.count(), 3);
}

TEST(KeyGroup, ALevelWithoutKeysHidesTheSlots) {
    // Two ways to have no keys: no key positions with keys enabled, or one position with keys
    // disabled. No slots are set here, so hiding must also work with an empty row.
    const struct {
        std::vector<glm::vec3> keys;
        bool keysEnabled;
    } cases[] = {{{}, true}, {{{0, 0, 3}}, false}};
    for (const auto& c : cases) {
        CoinRig rig("KeyGroupHidden");
        TestPlayer player(rig.game);
        rig.scene.BindInstance(SkinSaveData::Instance());
        rig.BuildStage({{}, {}, c.keys, c.keysEnabled}, player.facade(), 0);
        engine::GameObject& object = engine::GameObject::Create("KeyGroup");
        auto& group = object.AddComponent<KeyGroup>();
        group.Inject(rig.scene);
        group.Initialize();
        EXPECT_FALSE(object.activeSelf()) << "keys " << c.keys.size() << " enabled " << c.keysEnabled;
    }
}

}  // namespace
}  // namespace clackway
