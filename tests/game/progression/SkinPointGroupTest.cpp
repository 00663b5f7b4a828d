/*
 * Checks the group that shows skin point progress: one percentage driving gauge, fill image and
 * text, one skin shown on several images, and an animator flag raised during a charge. GroupRig
 * wires a complete group from real components, while the skin test sets up a bare one. Charging is
 * followed through its three ways of ending, by time, by disposal and by destruction of the
 * object.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/level_cleared/Gauge.h"
#include "game/progression/level_cleared/SkinPointGroup.h"
#include "tests/support/HeadlessGame.h"

namespace clackway {
namespace {

using testing::HeadlessGame;

// Members are initialised in the order they are declared, and the order matters: the object comes
// first because the others are attached to it, and the fill precedes the gauge that takes its
// address.
struct GroupRig {
    engine::GameObject& object = engine::GameObject::Create("SkinPointGroup");
    engine::ui::Image& fill = engine::GameObject::Create("Fill", &object.transform()).AddComponent<engine::ui::Image>();
    Gauge& gauge = engine::GameObject::Create("Gauge", &object.transform()).AddComponent<Gauge>(&fill);
    engine::ui::Text& text = engine::GameObject::Create("Text", &object.transform()).AddComponent<engine::ui::Text>();
    engine::anim::Animator& animator = object.AddComponent<engine::anim::Animator>();
    SkinPointGroup& group = object.AddComponent<SkinPointGroup>();

    GroupRig() {
        animator.AddState("Idle", nullptr);
        group.Setup({.skinImages = {}, .gauge = &gauge, .percentageText = &text, .animator = &animator});
    }
    bool charging() const { return animator.GetBool(SkinPointGroup::PropertyCharging); }
};

TEST(SkinPointGroup, PercentageClampsAndShowsTheFloorOfTheWholePercent) {
    HeadlessGame game("SkinPointGroup.Percentage");
    GroupRig rig;
    struct Case {
        float value;
        float stored;
        const char* text;
    };
    // The value is clamped to 0..1 before it is stored and passed on, and not-a-number counts as
    // 0. The text drops the fraction instead of rounding: 0.456 shows 45% and 0.999 shows 99%, so
    // 100% appears only for a full gauge.
    for (const Case& c :
         {Case{0.456f, 0.456f, "45%"}, Case{0.999f, 0.999f, "99%"}, Case{1.0f, 1.0f, "100%"}, Case{1.7f, 1.0f, "100%"},
          Case{-0.2f, 0.0f, "0%"}, Case{std::numeric_limits<float>::quiet_NaN(), 0.0f, "0%"}}) {
        rig.group.setPercentage(c.value);
        EXPECT_FLOAT_EQ(rig.group.percentage(), c.stored) << c.value;
        EXPECT_FLOAT_EQ(rig.gauge.percentage(), c.stored) << c.value;
        EXPECT_FLOAT_EQ(rig.fill.fillAmount(), c.stored) << c.value;
        EXPECT_EQ(rig.text.text(), c.text) << c.value;
    }
}

TEST(SkinPointGroup, SkinSetsEveryImage) {
    HeadlessGame game("SkinPointGroup.Skin");
    engine::GameObject& object = engine::GameObject::Create("Group");
    auto& a = engine::GameObject::Create("A", &object.transform()).AddComponent<engine::ui::Image>();
    auto& b = engine::GameObject::Create("B", &object.transform()).AddComponent<engine::ui::Image>();
    auto& group = object.AddComponent<SkinPointGroup>();
    // Gauge, text and animator are left out here; setting a skin works without them.
    group.Setup({.skinImages = {&a, &b}});
    group.setSkin("SkinThumbnails/Ice");
    EXPECT_EQ(a.sprite(), "SkinThumbnails/Ice");
    EXPECT_EQ(b.sprite(), "SkinThumbnails/Ice");
}

TEST(SkinPointGroup, ChargeHoldsTheFlagForItsDurationAndDropsItHoweverItEnds) {
    HeadlessGame game("SkinPointGroup.Charge");
    GroupRig rig;
    int values = 0;
    bool completed = false;
    engine::rx::Subscription charge =
        rig.group.ChargeAsync(1.0f).Subscribe([&](const engine::rx::Unit&) { ++values; }, [&] { completed = true; });
    // The flag is up right after subscribing, before any step has run.
    EXPECT_TRUE(rig.charging());
    game.Step(50);
    EXPECT_TRUE(rig.charging());
    EXPECT_TRUE(game.StepUntil([&] { return completed; }, 20));
    EXPECT_EQ(values, 1);
    EXPECT_FALSE(rig.charging());

    // Disposed early.
    engine::rx::Subscription early = rig.group.ChargeAsync(1.0f).Subscribe([&](const engine::rx::Unit&) { ++values; });
    EXPECT_TRUE(rig.charging());
    early.Dispose();
    EXPECT_FALSE(rig.charging());

    // Ended by the group's destruction: no value, completed.
    completed = false;
    engine::rx::Subscription cut =
        rig.group.ChargeAsync(1.0f).Subscribe([&](const engine::rx::Unit&) { ++values; }, [&] { completed = true; });
    // The rig's references must not be used once the step below has run, so the remaining checks
    // read local variables only.
    engine::Destroy(rig.object);
    game.Step();
    EXPECT_TRUE(completed);
    // The counter is shared by all three charges and never reset. A total of 1 means that only the
    // charge that ran its full time sent a value.
    EXPECT_EQ(values, 1);
}

}  // namespace
}  // namespace clackway
