#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/StaticBatches.h"

using engine::render::StaticBatches;

namespace {

constexpr int STILL = 3;

struct Batches : ::testing::Test {
    StaticBatches batches{StaticBatches::Settings{STILL, 6.0f, 2}};
    StaticBatches::Key key{nullptr, reinterpret_cast<const void*>(0x10), reinterpret_cast<const void*>(0x10), 7, 0, 0};
    // Three renderers standing in one cell.
    int renderers[3] = {};
    glm::mat4 poses[3] = {glm::translate(glm::mat4(1.0f), {0.5f, 0, 0}), glm::translate(glm::mat4(1.0f), {1.5f, 0, 0}),
                          glm::translate(glm::mat4(1.0f), {2.5f, 0, 0})};
    std::uint32_t slots[3] = {};
    bool visible[3] = {true, true, true};

    // One frame: visits the visible renderers, then builds what is asked for.
    void Frame() {
        batches.BeginFrame();
        for (int i = 0; i < 3; ++i)
            if (visible[i]) slots[i] = batches.Visit(&renderers[i], key, poses[i], true, static_cast<std::uint32_t>(i));
        batches.EndVisits();
        for (std::uint32_t chunk : batches.toBuild()) batches.Built(chunk);
    }
    void Settle() {
        for (int f = 0; f < STILL + 1; ++f) Frame();
    }
    std::int32_t DrawnBy(int i) const { return batches.DrawnBy(slots[i]); }
};

TEST_F(Batches, RenderersStillForLongEnoughJoinOneChunkAndAMovedOneLeavesIt) {
    for (int f = 0; f < STILL - 1; ++f) Frame();
    EXPECT_EQ(DrawnBy(0), StaticBatches::NONE);
    Settle();
    const std::int32_t chunk = DrawnBy(0);
    ASSERT_NE(chunk, StaticBatches::NONE);
    EXPECT_EQ(DrawnBy(1), chunk);
    EXPECT_EQ(DrawnBy(2), chunk);
    EXPECT_EQ(batches.chunks()[static_cast<std::size_t>(chunk)].memberCount, 3u);

    // The moved one draws on its own at once; the others too until the stale mesh is rebuilt (the same frame here).
    poses[1] = glm::translate(poses[1], {0, 0, 0.01f});
    batches.BeginFrame();
    for (int i = 0; i < 3; ++i) slots[i] = batches.Visit(&renderers[i], key, poses[i], true, 0);
    EXPECT_EQ(DrawnBy(0), StaticBatches::NONE);
    EXPECT_EQ(DrawnBy(1), StaticBatches::NONE);
    batches.EndVisits();
    ASSERT_EQ(batches.toBuild().size(), 1u);
    batches.Built(batches.toBuild().front());
    EXPECT_EQ(DrawnBy(0), chunk);
    EXPECT_EQ(DrawnBy(1), StaticBatches::NONE);
    EXPECT_EQ(batches.chunks()[static_cast<std::size_t>(chunk)].memberCount, 2u);
    // Still again, it comes back.
    Settle();
    EXPECT_EQ(DrawnBy(1), chunk);
}

// Destroyed or disabled renderers are simply not visited: they leave, and the chunk's mesh no longer holds them.
TEST_F(Batches, ARendererNotVisitedLeavesItsChunkAndIsForgotten) {
    Settle();
    const std::int32_t chunk = DrawnBy(0);
    visible[2] = false;
    Frame();
    EXPECT_EQ(batches.trackedCount(), 2u);
    EXPECT_EQ(batches.chunks()[static_cast<std::size_t>(chunk)].memberCount, 2u);
    EXPECT_EQ(DrawnBy(0), chunk);
    // Back (enabled again, or a new renderer at the freed address): counted from zero.
    visible[2] = true;
    Frame();
    EXPECT_EQ(DrawnBy(2), StaticBatches::NONE);
    Settle();
    EXPECT_EQ(DrawnBy(2), chunk);

    // All gone: the chunk is emptied and not drawn.
    visible[0] = visible[1] = visible[2] = false;
    Frame();
    EXPECT_FALSE(batches.Drawn(static_cast<std::uint32_t>(chunk)));
    EXPECT_EQ(batches.trackedCount(), 0u);
}

TEST_F(Batches, WhatARendererDrawsDecidesItsChunk) {
    Settle();
    const std::int32_t chunk = DrawnBy(0);
    struct Case {
        const char* name;
        void (*change)(StaticBatches::Key&);
    };
    const Case cases[] = {
        {"material", [](StaticBatches::Key& k) { k.material = reinterpret_cast<const engine::Material*>(0x20); }},
        {"mesh contents", [](StaticBatches::Key& k) { k.contents = 99; }},
        {"stand-in", [](StaticBatches::Key& k) { k.mergedMesh = reinterpret_cast<const void*>(0x30); }},
        {"layer", [](StaticBatches::Key& k) { k.layer = 3; }},
        {"flags", [](StaticBatches::Key& k) { k.flags = 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StaticBatches::Key changed = key;
        c.change(changed);
        batches.BeginFrame();
        slots[0] = batches.Visit(&renderers[0], changed, poses[0], true, 0);
        slots[1] = batches.Visit(&renderers[1], key, poses[1], true, 1);
        slots[2] = batches.Visit(&renderers[2], key, poses[2], true, 2);
        batches.EndVisits();
        for (std::uint32_t built : batches.toBuild()) batches.Built(built);
        EXPECT_EQ(batches.ChunkOf(slots[0]), StaticBatches::NONE);
        EXPECT_EQ(DrawnBy(1), chunk);
        Settle();
        EXPECT_EQ(DrawnBy(0), chunk);
    }
    // Made ineligible (transparent, batching off): out, and kept out.
    batches.BeginFrame();
    for (int f = 0; f < STILL + 2; ++f) {
        batches.BeginFrame();
        slots[0] = batches.Visit(&renderers[0], key, poses[0], false, 0);
        slots[1] = batches.Visit(&renderers[1], key, poses[1], true, 1);
        slots[2] = batches.Visit(&renderers[2], key, poses[2], true, 2);
        batches.EndVisits();
        for (std::uint32_t built : batches.toBuild()) batches.Built(built);
        EXPECT_EQ(batches.ChunkOf(slots[0]), StaticBatches::NONE);
    }
}

TEST_F(Batches, CellsSplitChunksAndRebuildsAreLimitedPerFrame) {
    poses[1] = glm::translate(glm::mat4(1.0f), {7.0f, 0, 0});
    poses[2] = glm::translate(glm::mat4(1.0f), {-0.5f, 0, 0});
    for (int f = 0; f < STILL - 1; ++f) Frame();
    // Three cells want building on the same frame; two are built, the third the frame after.
    batches.BeginFrame();
    for (int i = 0; i < 3; ++i) slots[i] = batches.Visit(&renderers[i], key, poses[i], true, 0);
    batches.EndVisits();
    ASSERT_EQ(batches.toBuild().size(), 2u);
    for (std::uint32_t chunk : batches.toBuild()) batches.Built(chunk);
    Frame();
    EXPECT_NE(DrawnBy(0), StaticBatches::NONE);
    EXPECT_NE(DrawnBy(1), StaticBatches::NONE);
    EXPECT_NE(DrawnBy(2), StaticBatches::NONE);
    EXPECT_NE(DrawnBy(0), DrawnBy(1));
    EXPECT_NE(DrawnBy(0), DrawnBy(2));
    // Nothing is left to build once all are.
    Frame();
    EXPECT_TRUE(batches.toBuild().empty());
}

}  // namespace
