/*
 * Checks a switch made of two buttons, of which only the one for the current state is shown,
 * together with the haptics setting it controls. The rig builds the objects, sets the starting
 * value and initializes the component. Tests then click or call the setter, and ExpectState
 * compares the component, both buttons and the setting.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/flow/HapticToggleButton.h"
#include "game/services/TapticEngine.h"
#include "tests/game/flow/HudFixture.h"

namespace clackway {
namespace {

struct HapticRig {
    explicit HapticRig(bool startsOn) {
        engine::GameObject& object = hud.Child("Haptic");
        onButton = &MakeButton("On", object);
        offButton = &MakeButton("Off", object);
        toggle = &object.AddComponent<HapticToggleButton>();
        toggle->setOnButton(*onButton);
        toggle->setOffButton(*offButton);
        toggle->setStartsOn(startsOn);
        // The buttons and the starting value must be set first, because starting the component
        // runs Initialize, which applies them.
        hud.Start(*toggle);
    }
    // The haptics setting is static and would otherwise carry over into the next test.
    ~HapticRig() { TapticEngine::Reset(); }

    engine::ui::Button& MakeButton(const char* name, engine::GameObject& parent) {
        engine::GameObject& object = hud.Child(name, &parent);
        object.AddComponent<engine::ui::Image>();
        return object.AddComponent<engine::ui::Button>();
    }
    void ExpectState(bool on) {
        EXPECT_EQ(toggle->isOn(), on);
        // The button named for a state is visible in that state, and clicking it leaves that
        // state.
        EXPECT_EQ(onButton->gameObject().activeSelf(), on);
        EXPECT_EQ(offButton->gameObject().activeSelf(), !on);
        EXPECT_EQ(TapticEngine::enabled(), on);
    }

    testing::HudFixture hud{"HapticToggleButton"};
    engine::ui::Button* onButton = nullptr;
    engine::ui::Button* offButton = nullptr;
    HapticToggleButton* toggle = nullptr;
};

TEST(HapticToggleButton, AppliesItsStartingValueThroughTheSetter) {
    for (bool startsOn : {false, true}) {
        // The switch starts the other way, so that only the setter can have put it right.
        TapticEngine::setEnabled(!startsOn);
        HapticRig rig(startsOn);
        rig.ExpectState(startsOn);
    }
}

TEST(HapticToggleButton, ClicksInvertTheSwitchOncePerFrameWhateverTheirNumber) {
    HapticRig rig(false);
    rig.offButton->Click();
    // Two inversions would end at off again, so finding the switch on after the step shows that
    // the clicks of one frame count as one.
    rig.offButton->Click();  // the same frame
    rig.hud.game.Step();
    rig.ExpectState(true);

    rig.hud.game.Step();  // no click, no change
    rig.ExpectState(true);

    rig.onButton->Click();
    rig.hud.game.Step();
    rig.ExpectState(false);
}

TEST(HapticToggleButton, TheSetterDrivesTheButtonsAndTheHapticsSwitch) {
    HapticRig rig(true);
    // The setter acts at once, without the step that clicks need.
    rig.toggle->setIsOn(false);
    rig.ExpectState(false);
    rig.toggle->setIsOn(true);
    rig.ExpectState(true);
}

}  // namespace
}  // namespace clackway
