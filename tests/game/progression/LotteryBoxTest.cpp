/*
 * Exercises how a LotteryBox settles on a target key skin and how its draws share out that skin
 * and coins. The skin lists are built in memory, while ownership and the target index live in the
 * shared SkinSaveData, which each box reads when it is built and updates when the target moves. A
 * test therefore prepares the save first, builds the box next and draws last. StoredNextSkinIndex
 * drops the shared instance to see what was really stored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "game/progression/SkinMastersVO.h"
#include "game/progression/SkinSaveData.h"
#include "game/progression/chest_room/LotteryBox.h"
#include "tests/game/progression/SaveFolderFixture.h"

namespace clackway {
namespace {

using Item = LotteryBox::LotteryItem;
using ItemType = LotteryBox::LotteryItem::ItemType;

// Key skin i gets the code "K" plus i, so a test can turn an expected index straight into a code.
// The single skins in the other two lists must never turn up as a target.
SkinMastersVO KeySkins(int count) {
    std::vector<SkinMasterVO> keys;
    for (int i = 0; i < count; ++i) keys.emplace_back("K" + std::to_string(i), "Skins/K" + std::to_string(i));
    return SkinMastersVO({SkinMasterVO("C0", "Skins/C0")}, {SkinMasterVO("R0", "Skins/R0")}, std::move(keys));
}

// Draws until the box is used up. The items come back in drawing order, which the tests rely on to
// tell early boxes from late ones.
std::vector<Item> OpenAll(LotteryBox& box) {
    std::vector<Item> items;
    for (int i = 0; i < box.numOfBox(); ++i) items.push_back(box.DoLottery());
    return items;
}

class LotteryBoxTest : public testing::SaveFolderFixture {
protected:
    // Looked up on each call rather than kept, because StoredNextSkinIndex resets the instance in
    // the middle of a test.
    SkinSaveData& save() { return SkinSaveData::Instance(); }
    // The saved target as a fresh start would read it.
    std::int32_t StoredNextSkinIndex() {
        // Without the reset, Instance() would hand back the cached object and the check would pass
        // even if nothing had been saved.
        SkinSaveData::ResetInstanceForTests();
        return SkinSaveData::Instance().nextSkinIndex();
    }
};

TEST_F(LotteryBoxTest, TargetIsTheSavedKeySkinOrTheNextOneNotOwned) {
    struct Case {
        const char* name;
        int keySkins;
        std::vector<std::string> owned;
        std::int32_t saved;
        std::int32_t expected;
    };
    // The search starts at the saved index itself and wraps: with K2 and K0 owned and 2 saved, it
    // passes 2 and 0 and stops at 1. A saved -1 stays -1 although skins are free. Index 7 in a
    // list of three ends at 2, the last entry, not at 7 modulo 3, which is 1.
    const Case cases[] = {
        {"saved one free", 3, {}, 1, 1},
        {"saved one owned", 3, {"K1"}, 1, 2},
        {"wraps past the end", 3, {"K2", "K0"}, 2, 1},
        {"all owned", 3, {"K0", "K1", "K2"}, 0, -1},
        {"no target stays none", 3, {}, -1, -1},
        {"no key skins at all", 0, {}, 0, -1},
        {"index beyond a shrunk list", 3, {}, 7, 2},
    };
    for (const Case& c : cases) {
        // Reset clears the codes owned in the previous case but leaves the next skin index alone,
        // so every case sets that index itself.
        save().Reset();
        const SkinMastersVO masters = KeySkins(c.keySkins);
        for (const auto& code : c.owned) save().AddSkinCode(code);
        save().setNextSkinIndex(c.saved);
        // Building the box is enough to settle the target and write it back to the save; no draw
        // or rotation comes before the checks.
        const LotteryBox box(9, 100, {10}, save(), masters);
        EXPECT_EQ(box.targetSkinIndex(), c.expected) << c.name;
        EXPECT_EQ(save().nextSkinIndex(), c.expected) << c.name;
        EXPECT_EQ(box.targetSkinCode(), c.expected < 0 ? "" : "K" + std::to_string(c.expected)) << c.name;
    }
}

TEST_F(LotteryBoxTest, RotateMovesToTheNextUnownedSkinAndSavesIt) {
    const SkinMastersVO masters = KeySkins(4);
    save().AddSkinCode("K1");
    save().setNextSkinIndex(0);
    LotteryBox box(9, 100, {10}, save(), masters);
    // K1 is owned, so the step from 0 passes over 1 and lands on 2.
    box.RotateTargetSkin();
    EXPECT_EQ(box.targetSkinIndex(), 2);
    EXPECT_EQ(StoredNextSkinIndex(), 2);

    // The only free skin is the current one: rotating keeps it.
    save().Reset();
    for (const char* code : {"K0", "K1", "K3"}) save().AddSkinCode(code);
    save().setNextSkinIndex(2);
    LotteryBox lone(9, 100, {10}, save(), masters);
    lone.RotateTargetSkin();
    EXPECT_EQ(lone.targetSkinIndex(), 2);

    // Once won, every skin is owned and the target is gone for good.
    save().AddSkinCode("K2");
    lone.RotateTargetSkin();
    EXPECT_EQ(lone.targetSkinIndex(), -1);
    EXPECT_EQ(StoredNextSkinIndex(), -1);
    // Built from a saved -1, this box starts without a target, and rotating must not bring one
    // back.
    LotteryBox none(9, 100, {10}, SkinSaveData::Instance(), masters);
    none.RotateTargetSkin();
    EXPECT_EQ(none.targetSkinIndex(), -1);
}

TEST_F(LotteryBoxTest, WithZeroOddsTheSkinIsInOneOfTheLastSixBoxes) {
    const SkinMastersVO masters = KeySkins(2);
    // The place of the skin among the later boxes is random, so many seeds are tried. The save is
    // not reset between them, yet K0 comes up each time: drawing a skin does not mark it as owned.
    for (int seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        LotteryBox box(9, 0, {10, 20, 50}, save(), masters);
        const std::vector<Item> items = OpenAll(box);
        for (int i = 0; i < LotteryBox::NUM_OF_CHANCE_BOX; ++i)
            EXPECT_EQ(items[static_cast<std::size_t>(i)].itemType(), ItemType::Coin) << "seed " << seed;
        EXPECT_EQ(std::count(items.begin(), items.end(), Item::Skin("K0")), 1) << "seed " << seed;
        EXPECT_TRUE(box.isHit());
        EXPECT_EQ(box.numOfOpenedBox(), 9);
    }
}

TEST_F(LotteryBoxTest, ASkinDrawnEarlyLeavesABagOfCoinsFromTheLastAmountBackwards) {
    const SkinMastersVO masters = KeySkins(1);
    // No seed is set here, so odds of 1000 have to make the first draw a certain hit.
    LotteryBox box(9, 1000, {10, 20, 50}, save(), masters);
    const std::vector<Item> items = OpenAll(box);
    EXPECT_EQ(items[0], Item::Skin("K0"));
    for (std::size_t i = 1; i < 3; ++i) EXPECT_EQ(items[i].itemType(), ItemType::Coin);
    std::vector<std::int32_t> bag;
    for (std::size_t i = 3; i < items.size(); ++i) {
        ASSERT_EQ(items[i].itemType(), ItemType::Coin);
        bag.push_back(items[i].numOfCoin());
    }
    // Nine boxes less the skin and two early coin draws leave six. Going backwards through three
    // amounts fills them as 50, 20, 10 twice. Both lists are sorted because the order of draws
    // from the bag is not fixed.
    std::vector<std::int32_t> expected{50, 20, 10, 50, 20, 10};
    std::sort(bag.begin(), bag.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(bag, expected);
}

TEST_F(LotteryBoxTest, WithoutTargetOnlyCoinsAndNoTenthBox) {
    const SkinMastersVO masters = KeySkins(1);
    // Owning the only key skin leaves no target, so even odds of 1000 can yield nothing but coins.
    save().AddSkinCode("K0");
    LotteryBox box(9, 1000, {5, 7}, save(), masters);
    ASSERT_FALSE(box.hasTarget());
    for (const Item& item : OpenAll(box)) {
        EXPECT_EQ(item.itemType(), ItemType::Coin);
        EXPECT_TRUE(item.numOfCoin() == 5 || item.numOfCoin() == 7);
    }
    EXPECT_FALSE(box.isHit());
    EXPECT_THROW((void)box.DoLottery(), engine::InvalidOperationError);
}

TEST_F(LotteryBoxTest, ItemTextAndArgumentChecks) {
    // The text is kind, code and coin count joined by dots: a coin item has an empty code, a skin
    // item a count of 0.
    EXPECT_EQ(Item::Coin(20).ToString(), "Coin..20");
    EXPECT_EQ(Item::Skin("K3").ToString(), "Skin.K3.0");
    const SkinMastersVO masters = KeySkins(1);
    // Caught by hand because EXPECT_THROW checks only the type, not which parameter the error
    // names.
    try {
        LotteryBox box(9, 100, {}, save(), masters);
        FAIL() << "empty coin amounts accepted";
    } catch (const engine::ArgumentError& error) {
        EXPECT_EQ(error.paramName(), "numOfBoxCoins");
    }
    EXPECT_THROW(LotteryBox(0, 100, {1}, save(), masters), engine::ArgumentOutOfRangeError);
}

}  // namespace
}  // namespace clackway
