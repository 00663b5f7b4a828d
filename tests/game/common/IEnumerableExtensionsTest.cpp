/*
 * Checks the range helpers for shuffling, endless repetition, visiting and emptiness. Shuffling is
 * pinned down by a scripted random source that replays chosen draws and records the requested
 * bounds, while seeded sources cover repeatability. Endless ranges are read through a bounded
 * collector so that the tests finish, and sources that count their passes or evaluations show how
 * often repetition goes back to them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <optional>
#include <ranges>
#include <string>
#include <vector>

#include "game/common/IEnumerableExtensions.h"
#include "game/common/SeededRandom.h"

namespace clackway {
namespace {

using namespace IEnumerableExtensions;

// Answers a fixed script of draws, recording each bound it was asked for.
struct ScriptedRandom {
    std::vector<std::int32_t> draws;
    std::vector<std::int32_t> bounds;
    std::size_t next = 0;
    std::int32_t Next(std::int32_t maxValue) {
        // The bound is recorded before the draw is taken, and at() throws if a shuffle asks for
        // more draws than were scripted.
        bounds.push_back(maxValue);
        return draws.at(next++);
    }
};

// Collects at most count elements, which makes endless ranges testable. It stops right after
// storing the last one, without advancing further, so a lazy source does no extra work. Zero is
// handled first because the loop stores before it checks.
template <std::ranges::range R>
std::vector<std::ranges::range_value_t<R>> TakeAll(R&& range, std::size_t count) {
    std::vector<std::ranges::range_value_t<R>> out;
    if (count == 0) return out;
    for (auto&& element : range) {
        out.push_back(element);
        if (out.size() == count) break;
    }
    return out;
}

TEST(ShuffleTest, SwapsFromTheBackWithDrawsBelowTheShrinkingBound) {
    const std::vector<int> source{10, 20, 30, 40};
    ScriptedRandom random;
    random.draws = {1, 0, 1};
    // m=4: swap a[1], a[3] -> 10 40 30 20; m=3: swap a[0], a[2] -> 30 40 10 20; m=2: swap a[1], a[1].
    EXPECT_EQ(Shuffle(source, random), (std::vector<int>{30, 40, 10, 20}));
    // Four elements need three draws, with bounds 4, 3 and 2; a bound of 1 would leave no choice
    // and is not asked for.
    EXPECT_EQ(random.bounds, (std::vector<std::int32_t>{4, 3, 2}));
    EXPECT_EQ(source, (std::vector<int>{10, 20, 30, 40}));
}

TEST(ShuffleTest, EmptyAndSingleElementComeBackAsCopiesWithoutDraws) {
    ScriptedRandom random;
    EXPECT_TRUE(Shuffle(std::vector<int>{}, random).empty());
    EXPECT_EQ(Shuffle(std::vector<int>{7}, random), std::vector<int>{7});
    EXPECT_TRUE(random.bounds.empty());
}

TEST(ShuffleTest, SameSeedSameOrderAndAPermutation) {
    std::vector<int> source;
    for (int i = 0; i < 50; ++i) source.push_back(i);
    const auto first = Shuffle(source, SeededRandom(99));
    // Each call gets its own generator, because one that had already been drawn from would
    // continue its sequence instead of restarting it.
    EXPECT_EQ(first, Shuffle(source, SeededRandom(99)));
    EXPECT_NE(first, source);
    auto sorted = first;
    std::ranges::sort(sorted);
    EXPECT_EQ(sorted, source);
    // Without a given random source the order is not predictable, so only the size is compared.
    EXPECT_EQ(Shuffle(source).size(), source.size());
}

TEST(ShuffleTest, AcceptsNonRandomAccessSources) {
    // A list has no indexed access, so the swaps cannot run on the source itself. Sorting the
    // result keeps the check independent of the order that seed 1 gives.
    const std::list<std::string> source{"a", "b", "c"};
    auto shuffled = Shuffle(source, SeededRandom(1));
    std::ranges::sort(shuffled);
    EXPECT_EQ(shuffled, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(RepeatTest, CyclesTheSourceEndlessly) {
    const std::vector<char> source{'a', 'b'};
    EXPECT_EQ(TakeAll(Repeat(source), 5), (std::vector<char>{'a', 'b', 'a', 'b', 'a'}));
    // The view ends after 7 elements, two full passes and one more, well before the collector's
    // limit of 100.
    EXPECT_EQ(TakeAll(Repeat(std::vector<int>{1, 2, 3}) | std::views::take(7), 100),
              (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
}

TEST(RepeatTest, EmptySourceYieldsNothing) {
    const std::vector<int> empty;
    auto repeated = Repeat(empty);
    // An empty source must give an empty range; cycling through it would otherwise look for a
    // first element forever.
    EXPECT_TRUE(repeated.begin() == repeated.end());
    EXPECT_TRUE(IsEmpty(repeated));
}

TEST(RepeatTest, EnumeratesTheSourceAfreshOnEveryPass) {
    const std::vector<int> source{1, 2};
    int mapped = 0;
    auto lazy = source | std::views::transform([&mapped](int v) {
                    ++mapped;
                    return v * 10;
                });
    EXPECT_EQ(TakeAll(Repeat(lazy), 6), (std::vector<int>{10, 20, 10, 20, 10, 20}));
    // Six elements from a source of two take three passes, each calling the function twice.
    // Caching the first pass would leave the count at 2.
    EXPECT_EQ(mapped, 6);
}

// Yields its one element on the first pass only, as a drained queue would.
struct DrainingSource {
    std::vector<int> data{5};
    int passes = 0;
    // Each call counts as a pass, and from the second on it returns the end, so the range looks
    // empty although data still holds 5.
    std::vector<int>::iterator begin() { return ++passes == 1 ? data.begin() : data.end(); }
    std::vector<int>::iterator end() { return data.end(); }
};

TEST(RepeatTest, SourceThatRunsDryEndsInsteadOfSpinning) {
    DrainingSource source;
    std::vector<int> seen;
    for (int v : Repeat(source)) seen.push_back(v);
    EXPECT_EQ(seen, std::vector<int>{5});
    // The first pass yields 5 and the second finds nothing, which ends the loop. The count is
    // visible here because repeating an lvalue works on the source itself, not on a copy.
    EXPECT_EQ(source.passes, 2);
}

TEST(ForEachTest, VisitsInOrderWithOrWithoutIndexAndReturnsSource) {
    std::vector<std::string> source{"x", "y", "z"};
    std::string visited;
    auto& same = ForEach(source, [&](const std::string& s) { visited += s; });
    // Comparing addresses shows that an lvalue comes back as the same object, not as an equal
    // copy.
    EXPECT_EQ(&same, &source);
    EXPECT_EQ(visited, "xyz");

    std::vector<std::pair<std::string, int>> indexed;
    ForEach(source, [&](const std::string& s, int i) { indexed.emplace_back(s, i); });
    EXPECT_EQ(indexed, (std::vector<std::pair<std::string, int>>{{"x", 0}, {"y", 1}, {"z", 2}}));

    // A temporary is passed to the callback as mutable elements, so 4 and 5 become 5 and 6 in the
    // returned vector.
    const auto moved = ForEach(std::vector<int>{4, 5}, [](int& v) { v += 1; });
    EXPECT_EQ(moved, (std::vector<int>{5, 6}));
}

TEST(EmptinessTest, IsEmptyAndIsNullOrEmpty) {
    const std::vector<int> empty;
    const std::vector<int> one{1};
    EXPECT_TRUE(IsEmpty(empty));
    EXPECT_FALSE(IsEmpty(one));
    // The underlying vector has an element, but 1 fails the filter, so emptiness must be judged by
    // iterating the view.
    EXPECT_TRUE(IsEmpty(one | std::views::filter([](int v) { return v > 1; })));

    const std::vector<int>* missing = nullptr;
    EXPECT_TRUE(IsNullOrEmpty(missing));
    EXPECT_TRUE(IsNullOrEmpty(&empty));
    EXPECT_FALSE(IsNullOrEmpty(&one));
    // An optional has two ways to count as empty: holding no vector, or holding one without
    // elements.
    EXPECT_TRUE(IsNullOrEmpty(std::optional<std::vector<int>>{}));
    EXPECT_TRUE(IsNullOrEmpty(std::optional<std::vector<int>>{std::vector<int>{}}));
    EXPECT_FALSE(IsNullOrEmpty(std::optional<std::vector<int>>{one}));
}

}  // namespace
}  // namespace clackway
