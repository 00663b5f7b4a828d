/*
 * Tests a view that keeps one item of a list active, chosen by index or by the matching
 * enumeration value. The fixture builds three items under one root, and Active() takes a snapshot
 * of their states for comparison with the expected pattern.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "game/flow/SwitchItem.h"

namespace clackway {
namespace {

struct SwitchItemFixture : ::testing::Test {
    SwitchItemFixture() {
        engine::GameObject& root = engine::GameObject::Create("Controls");
        // The order gives the indices: ChooseKey 0, RewardButton 1, NextButton 2. It has to agree
        // with the enumeration in ControlSwitchItem.
        for (const char* name : {"ChooseKey", "RewardButton", "NextButton"})
            items.push_back(&engine::GameObject::Create(name, &root.transform()));
        view = &root.AddComponent<ControlSwitchItem>();
        view->setItemList(items);
    }
    std::vector<bool> Active() const {
        std::vector<bool> active;
        for (auto* item : items) active.push_back(item->activeSelf());
        return active;
    }

    // Declared first, so it exists before the constructor creates objects and goes away after the
    // other members.
    engine::Engine engine;
    std::vector<engine::GameObject*> items;
    ControlSwitchItem* view = nullptr;
};

TEST_F(SwitchItemFixture, TheIndexActivatesExactlyItsItemAndNoneOutsideTheList) {
    struct Case {
        std::int32_t index;
        std::vector<bool> active;
    };
    // Indices 5 and -1 each follow a valid one, so these rows also prove that the earlier item is
    // switched off. The index itself is kept as given, not clamped.
    const Case cases[] = {{2, {false, false, true}},
                          {0, {true, false, false}},
                          {5, {false, false, false}},
                          {1, {false, true, false}},
                          {-1, {false, false, false}}};
    for (const Case& c : cases) {
        view->setIndex(c.index);
        EXPECT_EQ(view->index(), c.index);
        EXPECT_EQ(Active(), c.active) << "index " << c.index;
    }
}

TEST_F(SwitchItemFixture, TheValueIsTheIndexAsTheEnumeration) {
    view->setValue(ControlSwitchItem::Value::NextButton);
    EXPECT_EQ(view->index(), 2);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, true}));
    view->setIndex(1);
    EXPECT_EQ(view->value(), ControlSwitchItem::Value::RewardButton);
}

TEST_F(SwitchItemFixture, ShowAndHideTouchOnlyTheCurrentItemWhichMustExist) {
    view->setIndex(1);
    // Switched on behind the view's back. It stays on through Hide and both toggles, because these
    // touch item 1 alone.
    items[0]->SetActive(true);
    view->Hide();
    EXPECT_EQ(Active(), (std::vector<bool>{true, false, false}));
    view->ToggleVisible(true);
    EXPECT_EQ(Active(), (std::vector<bool>{true, true, false}));
    view->ToggleVisible(false);
    EXPECT_EQ(Active(), (std::vector<bool>{true, false, false}));

    // 3 is one past the last item. Setting it is allowed; only Show and Hide, which need an actual
    // item, throw.
    view->setIndex(3);
    EXPECT_THROW(view->Show(), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(view->Hide(), engine::ArgumentOutOfRangeError);
}

}  // namespace
}  // namespace clackway
