/*
 * Checks the data that rendering reads: colour conversion to eight bits, HTML colour parsing,
 * material instancing and world bounds. The material test shares one material with a renderer,
 * then follows how asking the renderer for its own material replaces the shared one with a copy.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/MeshRenderer.h"

namespace {

TEST(ColorTest, EightBitConversionRoundsHalfUp) {
    // 0.5 * 255 = 127.5, which rounds up to 128.
    EXPECT_EQ(engine::Color(0.5f, 0.0f, 1.0f, 1.0f).ToColor32(), (engine::Color32{128, 0, 255, 255}));
    // Channels outside 0..1 are clamped first, so -1 gives 0 and 2 gives 255.
    EXPECT_EQ(engine::Color(-1.0f, 2.0f, 0.2f, 0.0f).ToColor32(), (engine::Color32{0, 255, 51, 0}));
    // 63.75 rounds to 64 and 191.25 to 191; NaN becomes 0.
    EXPECT_EQ(engine::Color(0.25f, 0.75f, std::nanf(""), 1.0f).ToColor32(), (engine::Color32{64, 191, 0, 255}));
    EXPECT_EQ(engine::Color::ParseHtml("#FF8000")->ToColor32(), (engine::Color32{255, 128, 0, 255}));
    EXPECT_EQ(engine::Color::ParseHtml("#f00")->ToColor32(), (engine::Color32{255, 0, 0, 255}));
    EXPECT_FALSE(engine::Color::ParseHtml("FF8000").has_value());
    EXPECT_FALSE(engine::Color::ParseHtml("#GG0000").has_value());
}

TEST(MaterialTest, InstanceIsANamedCopyTheRendererOwns) {
    engine::Engine engine;
    auto shared = std::make_shared<engine::Material>("Domino", "standard", engine::Color::Red());
    shared->SetFloat("_Glossiness", 0.3f);
    const engine::Material copy = shared->Instantiate();
    EXPECT_EQ(copy.name(), "Domino (Instance)");
    EXPECT_EQ(copy.GetFloat("_Glossiness"), 0.3f);

    auto& go = engine::GameObject::Create("piece");
    go.AddComponent<engine::MeshFilter>(engine::Mesh::Box({1, 2, 1}));
    auto& renderer = go.AddComponent<engine::MeshRenderer>(shared);
    // Asking for material() makes the copy, so the colour change reaches this renderer alone.
    renderer.material().setColor(engine::Color::Blue());
    EXPECT_EQ(shared->color(), engine::Color::Red()) << "the shared material is untouched";
    EXPECT_EQ(renderer.sharedMaterial()->name(), "Domino (Instance)");
    EXPECT_EQ(&renderer.material(), renderer.sharedMaterial().get()) << "instanced once";

    go.transform().setPosition({0, 1, 0});
    go.transform().setEulerAngles({0, 0, 90});
    // The box has half sizes 0.5, 1, 0.5. Turning it 90 degrees about z swaps x and y.
    const engine::Bounds b = renderer.bounds();
    EXPECT_NEAR(b.extents.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
    EXPECT_NEAR(b.center.y, 1.0f, 1e-5f);
    EXPECT_EQ(engine::Mesh::Box({1, 1, 1})->indices.size(), 36u);
}

}  // namespace
