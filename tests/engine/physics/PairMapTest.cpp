#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "engine/physics/PairMap.h"

namespace {

using engine::physics::detail::PairKey;
using engine::physics::detail::PairMap;

// What a body's pairs must be: a scan over every key, in the order keys() lists them.
std::vector<std::uint64_t> ScanKeysOf(const PairMap& map, std::uint32_t body) {
    std::vector<std::uint64_t> out;
    for (std::uint64_t key : map.keys())
        if (std::uint32_t(key >> 32) == body || std::uint32_t(key & 0xffffffffu) == body) out.push_back(key);
    return out;
}

// Random adds and erases across growth of the table and of the body lists: each body's pairs, found through its
// own list, are exactly the scan's, in the scan's order.
TEST(PairMapTest, KeysOfABodyMatchAScanThroughAddsErasesAndGrowth) {
    PairMap map;
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> bodyOf(0, 40);
    std::set<std::uint64_t> held;
    for (int op = 0; op < 6000; ++op) {
        const std::uint32_t a = bodyOf(random);
        std::uint32_t b = bodyOf(random);
        if (a == b) b = (b + 1) % 41;
        const std::uint64_t key = PairKey(a, b);
        // Grow to well past the first table, then shrink back through erases.
        const bool add = op < 3000 ? random() % 4 != 0 : random() % 4 == 0;
        if (add) {
            map.FindOrAdd(key).touching = 1;
            held.insert(key);
        } else {
            map.Erase(key);
            held.erase(key);
        }
        if (op % 97 != 0) continue;
        for (std::uint32_t body = 0; body <= 41; ++body) {
            std::vector<std::uint64_t> listed;
            map.AppendKeysOf(body, listed);
            ASSERT_EQ(listed, ScanKeysOf(map, body)) << "body " << body << " after op " << op;
        }
    }
    EXPECT_EQ(map.keys().size(), held.size());
    for (std::uint64_t key : held) ASSERT_NE(map.Find(key), nullptr);
}

TEST(PairMapTest, KeysOfAppendAfterWhatIsThereAndKnowNoStrangers) {
    PairMap map;
    map.FindOrAdd(PairKey(1, 2));
    map.FindOrAdd(PairKey(3, 1));
    map.FindOrAdd(PairKey(2, 3));
    std::vector<std::uint64_t> out{42};
    map.AppendKeysOf(1, out);
    EXPECT_EQ(out, (std::vector<std::uint64_t>{42, PairKey(1, 2), PairKey(1, 3)}));
    out.clear();
    map.AppendKeysOf(1000, out);
    EXPECT_TRUE(out.empty());
    map.Erase(PairKey(1, 2));
    map.Erase(PairKey(1, 3));
    map.AppendKeysOf(1, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
