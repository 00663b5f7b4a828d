#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/flow/HapticToggleButton.h"
#include "game/services/TapticEngine.h"
#include "tests/game/flow/HudFixture.h"

namespace clackway {
namespace {

struct HapticToggleFixture : ::testing::Test {
    HapticToggleFixture() {
        engine::GameObject& object = hud.Child("Haptic");
        onButton = &MakeButton("On", object);
        offButton = &MakeButton("Off", object);
        toggle = &object.AddComponent<HapticToggleButton>();
        toggle->setOnButton(*onButton);
        toggle->setOffButton(*offButton);
    }
    ~HapticToggleFixture() override { TapticEngine::Reset(); }

    engine::ui::Button& MakeButton(const char* name, engine::GameObject& parent) {
        engine::GameObject& object = hud.Child(name, &parent);
        object.AddComponent<engine::ui::Image>();
        return object.AddComponent<engine::ui::Button>();
    }
    void ExpectState(bool on) {
        EXPECT_EQ(toggle->isOn(), on);
        EXPECT_EQ(onButton->gameObject().activeSelf(), on);
        EXPECT_EQ(offButton->gameObject().activeSelf(), !on);
        EXPECT_EQ(TapticEngine::enabled(), on);
    }

    testing::HudFixture hud{"HapticToggleButton"};
    engine::ui::Button* onButton = nullptr;
    engine::ui::Button* offButton = nullptr;
    HapticToggleButton* toggle = nullptr;
};

TEST_F(HapticToggleFixture, AppliesItsStartingValueThroughTheSetter) {
    for (bool startsOn : {false, true}) {
        toggle->setStartsOn(startsOn);
        hud.Start(*toggle);
        ExpectState(startsOn);
    }
}

TEST_F(HapticToggleFixture, ClicksInvertTheSwitchOncePerFrameWhateverTheirNumber) {
    toggle->setStartsOn(false);
    hud.Start(*toggle);

    offButton->Click();
    offButton->Click();  // the same frame
    hud.game.Step();
    ExpectState(true);

    hud.game.Step();  // no click, no change
    ExpectState(true);

    onButton->Click();
    hud.game.Step();
    ExpectState(false);
}

TEST_F(HapticToggleFixture, TheSetterDrivesTheButtonsAndTheHapticsSwitch) {
    hud.Start(*toggle);
    toggle->setIsOn(false);
    ExpectState(false);
    toggle->setIsOn(true);
    ExpectState(true);
}

}  // namespace
}  // namespace clackway
