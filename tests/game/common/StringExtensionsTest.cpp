/*
 * Runs a table of inputs through TrimEnd, which takes out at most one match per call, the last
 * one, even when text follows it.
 */
#include <gtest/gtest.h>

#include "game/common/StringExtensions.h"

namespace clackway {
namespace {

TEST(StringExtensionsTest, TrimEndRemovesTheLastOccurrenceWhereverItStands) {
    struct Case {
        const char* self;
        const char* trim;
        const char* expected;
    };
    // Matching is case-sensitive, so "(clone)" stays; in "(Clone)a(Clone)b" only the second match
    // goes, leaving "(Clone)ab".
    const Case cases[] = {
        {"Coin(Clone)", "(Clone)", "Coin"},
        {"x(Clone)y", "(Clone)", "xy"},
        {"a(Clone)(Clone)", "(Clone)", "a(Clone)"},
        {"(Clone)a(Clone)b", "(Clone)", "(Clone)ab"},
        {"Domino", "(Clone)", "Domino"},
        {"Domino", "", "Domino"},
        {"", "(Clone)", ""},
        {"(clone)", "(Clone)", "(clone)"},
        {"(Clone)", "(Clone)", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StringExtensions::TrimEnd(c.self, c.trim), c.expected) << c.self;
}

}  // namespace
}  // namespace clackway
