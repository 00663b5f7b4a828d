/*
 * Checks a text label that shows the coin balance and counts frame by frame from one number to
 * another. The fixture injects the component with a saved balance of 250; the tests then start
 * counts with UpdateText and read the number as the game steps.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/di/PrefabInstantiation.h"
#include "engine/ui/Text.h"
#include "game/levels/CoinText.h"
#include "game/progression/CoinBalanceSaveData.h"
#include "tests/game/levels/CoinRig.h"

namespace clackway {
namespace {

using testing::CoinRig;

class CoinTextTest : public ::testing::Test {
protected:
    // The balance is set and bound, and the label assigned, before injection, so the component
    // finds both when it receives its dependencies.
    CoinTextTest() {
        CoinBalanceSaveData::Instance().Update(250);
        rig.scene.BindInstance(CoinBalanceSaveData::Instance());
        engine::GameObject& object = engine::GameObject::Create("CoinText");
        text = &object.AddComponent<engine::ui::Text>();
        coinText = &object.AddComponent<CoinText>();
        coinText->setText(text);
        engine::di::InjectGameObject(rig.scene, object);
    }
    CoinRig rig{"CoinText"};
    engine::ui::Text* text = nullptr;
    CoinText* coinText = nullptr;
};

TEST_F(CoinTextTest, StartsAtTheSavedBalance) {
    EXPECT_EQ(coinText->num(), 250);
    EXPECT_EQ(text->text(), "250");
}

// At 60 frames a second 0.8 s is 48 frames, so frame 24 is halfway and must lie strictly between
// 100 and 40. The extra step after the loop leaves room for the count to land on its end value.
TEST_F(CoinTextTest, UpdateTextCountsDownOverItsDurationThroughEveryValueOnTheWay) {
    EXPECT_FLOAT_EQ(coinText->duration(), 0.8f);
    coinText->UpdateText(100, 40);
    int previous = 100;
    for (int frame = 1; frame <= 48; ++frame) {
        rig.game.Step();
        EXPECT_LE(coinText->num(), previous);
        EXPECT_GE(coinText->num(), 40);
        if (frame == 24) {
            EXPECT_GT(coinText->num(), 40);
            EXPECT_LT(coinText->num(), 100);
        }
        previous = coinText->num();
    }
    rig.game.Step();
    EXPECT_EQ(coinText->num(), 40);
    EXPECT_EQ(text->text(), "40");
}

// The two ranges do not overlap, so a first count still running would show as a number below 1000.
TEST_F(CoinTextTest, ASecondUpdateStopsTheFirstAndCountsFromItsOwnStart) {
    coinText->UpdateText(100, 40);
    rig.game.Step(24);
    coinText->UpdateText(1000, 1100);
    rig.game.Step();
    EXPECT_GE(coinText->num(), 1000);
    EXPECT_LT(coinText->num(), 1100);
    rig.game.Step(60);
    EXPECT_EQ(coinText->num(), 1100);
}

}  // namespace
}  // namespace clackway
