/*
 * Checks that the label shows a level's zero-based index as a number counted from one.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/Text.h"
#include "game/flow/LevelNumber.h"
#include "game/levels/LevelMasterVO.h"
#include "game/levels/LevelVO.h"
#include "tests/game/flow/HudFixture.h"

namespace clackway {
namespace {

TEST(LevelNumber, ShowsTheIndexPlusOneInDecimalDigits) {
    const std::vector<glm::vec3> path{{0, 0, 0}, {0, 0, 10}};
    // The cases cover the lowest index, the step from one digit to two (9 gives "10") and three
    // digits.
    for (const auto& [index, shown] : {std::pair{0, "1"}, std::pair{9, "10"}, std::pair{122, "123"}}) {
        testing::HudFixture hud("LevelNumber.Digits");
        LevelVO level(LevelMasterVO(path, "Stage", 2.0f), index);
        // The level has to be bound before Start, which injects from this container and then fills
        // in the text.
        hud.scene.BindInstance(level);
        engine::GameObject& object = hud.Child("LevelNumber");
        auto& text = hud.Child("Text", &object).AddComponent<engine::ui::Text>();
        auto& number = object.AddComponent<LevelNumber>();
        number.setText(text);
        hud.Start(number);
        EXPECT_EQ(text.text(), shown) << index;
    }
}

}  // namespace
}  // namespace clackway
