/*
 * Pins the tag table: its length, the order of its entries and the names that the public tags
 * give.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/levels/Tag.h"

namespace clackway {
namespace {

TEST(TagTest, TableInOrderAndPublicTags) {
    const std::vector<std::string> names{"Untagged", "Respawn",        "Finish", "EditorOnly",        "MainCamera",
                                         "Player",   "GameController", "Line",   "MovableController", "Domino",
                                         "Bumper",   "Coin",           "Key"};
    // Fatal on purpose, because the loop below indexes Tag::all up to the length of names.
    ASSERT_EQ(Tag::all.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(Tag::all[i].ToString(), names[i]);

    const std::string coin = Tag::Coin;
    EXPECT_EQ(coin, "Coin");
    EXPECT_EQ(Tag::Line.name(), "Line");
    EXPECT_EQ(Tag::MovableController.name(), "MovableController");
    // Counting from zero, Domino is entry 9, so the public tag must equal its table entry.
    EXPECT_EQ(Tag::Domino, Tag::all[9]);
    EXPECT_EQ(Tag::Bumper.name(), "Bumper");
    EXPECT_EQ(Tag::Key.name(), "Key");
}

}  // namespace
}  // namespace clackway
