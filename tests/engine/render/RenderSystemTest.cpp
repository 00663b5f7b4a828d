#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/IOverlayDrawer.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/GlTestContext.h"
#include "tests/support/AllocationCounter.h"

using engine::Camera;
using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::MeshFilter;
using engine::MeshRenderer;
using engine::render::Light;
using engine::render::RenderSystem;

namespace {

constexpr int SIZE = 96;
const Color BACKGROUND{0.2f, 0.4f, 0.6f, 1.0f};
const Color32 BACKGROUND32{51, 102, 153, 255};

int Luma(Color32 c) {
    return (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
}

struct RenderFixture : ::testing::Test {
    std::unique_ptr<engine::render::GlContext> context;
    std::unique_ptr<engine::Engine> engine;
    RenderSystem* renderer = nullptr;
    std::vector<std::uint8_t> pixels;

    void SetUp() override {
        std::string why;
        context = test_render::MakeOffscreenContext(SIZE, SIZE, 4, why);
        if (!context) GTEST_SKIP() << "no OpenGL 3.3 context here: " << why;
        engine = std::make_unique<engine::Engine>();
        renderer = &RenderSystem::Install(*engine, *context);
    }
    void TearDown() override {
        engine.reset();
        context.reset();
    }
    // A fresh engine and context, for table cases that each need their own world.
    void Restart() {
        TearDown();
        SetUp();
    }

    Camera& AddCamera(glm::vec3 position, glm::vec3 target, float depth = 0.0f) {
        GameObject& object = GameObject::Create("Camera");
        object.transform().setPosition(position);
        object.transform().setForward(glm::normalize(target - position));
        Camera& camera = object.AddComponent<Camera>();
        camera.setClearFlags(Camera::ClearFlags::SolidColor);
        camera.setBackgroundColor(BACKGROUND);
        camera.setDepth(depth);
        return camera;
    }

    GameObject& AddBox(glm::vec3 position, glm::vec3 size, std::shared_ptr<Material> material, int layer = 0,
                       std::shared_ptr<Mesh> mesh = nullptr) {
        GameObject& object = GameObject::Create("Box");
        object.transform().setPosition(position);
        object.transform().setLocalScale(size);
        object.setLayer(layer);
        object.AddComponent<MeshFilter>(mesh ? std::move(mesh) : Mesh::Box(glm::vec3(1.0f)));
        object.AddComponent<MeshRenderer>(std::move(material));
        return object;
    }

    Light& AddLight(glm::vec3 direction, bool shadows) {
        GameObject& object = GameObject::Create("Light");
        object.transform().setForward(glm::normalize(direction));
        Light& light = object.AddComponent<Light>();
        light.setShadows(shadows);
        return light;
    }

    void Draw() {
        engine->Step(engine::Engine::FIXED_DELTA_TIME);
        pixels = renderer->ReadPixels();
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(SIZE * SIZE * 4));
    }

    // The pixel at screen (x, y), y up from the bottom row.
    Color32 At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(SIZE - 1 - y) * SIZE + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    Color32 At(const Camera& camera, glm::vec3 world) const {
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        return At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
};

void ExpectColor(Color32 actual, Color32 expected, int tolerance = 2) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

std::shared_ptr<Material> MakeMaterial(const char* shader, Color color) {
    return std::make_shared<Material>("Test", shader, color);
}

TEST_F(RenderFixture, LitRedBoxIsRedAtTheCentreAndTheClearColourAtTheCorners) {
    AddCamera({0, 0, 0}, {0, 0, 1});
    AddBox({0, 0, 5}, glm::vec3(1.0f), MakeMaterial("Standard", Color::Red()));
    Draw();
    const Color32 centre = At(SIZE / 2, SIZE / 2);
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.g, 20);
    EXPECT_LT(centre.b, 20);
    for (auto [x, y] : {std::pair{0, 0}, {SIZE - 1, 0}, {0, SIZE - 1}, {SIZE - 1, SIZE - 1}})
        ExpectColor(At(x, y), BACKGROUND32, 0);
    EXPECT_EQ(renderer->lastFrameStats().cameras, 1);
}

// Lighting runs on linear values and is encoded to sRGB at the end: half the light on a white face shows as 188,
// not 128; unlit colours come out as authored; unknown shader ids fall back to the lit one.
TEST_F(RenderFixture, ShadersLightLinearlyAndEncodeToDisplayColours) {
    struct Case {
        const char* shader;
        Color color;
        Color32 expected;
    };
    const Case cases[] = {
        {"Standard", Color::White(), {188, 188, 188, 255}},
        {"Custom/Unknown", Color::White(), {188, 188, 188, 255}},
        {"Unlit/Color", Color::Gray(), {128, 128, 128, 255}},
        {"Unlit/Texture", Color(1.0f, 0.5f, 0.0f), {255, 128, 0, 255}},
    };
    Camera& camera = AddCamera({0, 0, 0}, {0, 0, 1});
    renderer->setAmbientColor(Color::Black());
    // The front face's normal is −z: light 60° off it gives cos = 0.5.
    AddLight({-0.866f, 0.0f, 0.5f}, false);
    std::vector<MeshRenderer*> boxes;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const float x = -1.5f + static_cast<float>(i);
        boxes.push_back(AddBox({x, 0, 6}, glm::vec3(0.8f), MakeMaterial(cases[i].shader, cases[i].color))
                            .GetComponent<MeshRenderer>());
    }
    Draw();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].shader);
        const glm::vec3 faceCentre = boxes[i]->transform().position() - glm::vec3(0, 0, 0.4f);
        ExpectColor(At(camera, faceCentre), cases[i].expected);
    }
}

// A box over a plane, lit from the upper left: the plane is darker where the box hides the light, and only when
// the light casts shadows.
TEST_F(RenderFixture, BoxOverAPlaneCastsADarkerShadowBelowIt) {
    for (bool shadows : {true, false}) {
        SCOPED_TRACE(shadows ? "shadows on" : "shadows off");
        Restart();
        Camera& camera = AddCamera({0, 8, -4}, {0, 0, 0});
        AddLight({1, -1, 0}, shadows);
        AddBox({0, -0.05f, 0}, {12, 0.1f, 12}, MakeMaterial("Standard", Color::White()));
        AddBox({0, 1.5f, 0}, glm::vec3(1.0f), MakeMaterial("Standard", Color::Red()));
        Draw();
        // The light runs 45° down towards +x: the box's shadow falls on x ≈ 0.5..2.5.
        const int shaded = Luma(At(camera, {1.5f, 0.0f, 0.0f}));
        const int open = Luma(At(camera, {-2.0f, 0.0f, 0.0f}));
        if (shadows) {
            EXPECT_LT(shaded, open * 3 / 4) << "shaded " << shaded << ", open " << open;
            EXPECT_GT(renderer->lastFrameStats().shadowDrawCalls, 0);
        } else {
            EXPECT_NEAR(shaded, open, 3);
        }
    }
}

// The shadow map is kept while its casters and the light stay put, and drawn again (the shadow following) once
// a caster moves.
TEST_F(RenderFixture, TheShadowMapIsKeptUntilACasterMoves) {
    Camera& camera = AddCamera({0, 8, -4}, {0, 0, 0});
    AddLight({1, -1, 0}, true);
    AddBox({0, -0.05f, 0}, {12, 0.1f, 12}, MakeMaterial("Standard", Color::White()));
    GameObject& box = AddBox({0, 1.5f, 0}, glm::vec3(1.0f), MakeMaterial("Standard", Color::Red()));
    Draw();
    EXPECT_FALSE(renderer->lastFrameStats().shadowMapReused);
    Draw();
    EXPECT_TRUE(renderer->lastFrameStats().shadowMapReused);
    EXPECT_EQ(renderer->lastFrameStats().shadowDrawCalls, 0);
    const int before = Luma(At(camera, {1.5f, 0.0f, 0.0f}));

    box.transform().setPosition({-3.0f, 1.5f, 0});
    Draw();
    EXPECT_FALSE(renderer->lastFrameStats().shadowMapReused);
    // The shadow now falls around x = -1.5; where it was is open ground again.
    const int open = Luma(At(camera, {1.5f, 0.0f, 0.0f}));
    const int shaded = Luma(At(camera, {-1.5f, 0.0f, 0.0f}));
    EXPECT_GT(open, before * 4 / 3) << "before " << before << ", open " << open;
    EXPECT_LT(shaded, open * 3 / 4) << "shaded " << shaded << ", open " << open;
}

// While casters keep moving under a still light the map is redrawn every other frame, never left more than one
// frame behind; a moved camera (which shifts the map) redraws it at once, and the frame after motion stops is exact.
TEST_F(RenderFixture, MovingCastersRedrawTheShadowMapEveryOtherFrame) {
    Camera& camera = AddCamera({0, 8, -4}, {0, 0, 0});
    AddLight({1, -1, 0}, true);
    AddBox({0, -0.05f, 0}, {12, 0.1f, 12}, MakeMaterial("Standard", Color::White()));
    GameObject& box = AddBox({0, 1.5f, 0}, glm::vec3(1.0f), MakeMaterial("Standard", Color::Red()));
    Draw();
    std::string redrawn;
    for (int i = 1; i <= 5; ++i) {
        box.transform().setPosition({-0.5f * static_cast<float>(i), 1.5f, 0});
        Draw();
        const auto& stats = renderer->lastFrameStats();
        redrawn += stats.shadowMapReused ? (stats.shadowMapLagging ? 'l' : 'k') : 'D';
    }
    // Stopped at x = -2.5 after a lagging frame: the next is drawn anew.
    Draw();
    redrawn += renderer->lastFrameStats().shadowMapReused ? 'k' : 'D';
    EXPECT_EQ(redrawn, "lDlDlD");
    const int shaded = Luma(At(camera, {-1.0f, 0.0f, 0.0f}));
    const int open = Luma(At(camera, {1.5f, 0.0f, 0.0f}));
    EXPECT_LT(shaded, open * 3 / 4) << "shaded " << shaded << ", open " << open;

    box.transform().setPosition({-2.0f, 1.5f, 0});
    camera.transform().setPosition({0.5f, 8, -4});
    Draw();
    EXPECT_FALSE(renderer->lastFrameStats().shadowMapReused);
    box.transform().setPosition({-1.5f, 1.5f, 0});
    camera.transform().setPosition({1.0f, 8, -4});
    Draw();
    EXPECT_FALSE(renderer->lastFrameStats().shadowMapReused);
}

// A later camera draws over an earlier one; clearing depth only keeps the colour under it, and each camera draws
// only the layers of its culling mask.
TEST_F(RenderFixture, CamerasDrawInDepthOrderWithTheirClearFlagsAndLayers) {
    struct Case {
        float worldCameraDepth;
        Color32 centre;
    };
    const Case cases[] = {{0.0f, {0, 255, 0, 255}}, {2.0f, {255, 0, 0, 255}}};
    constexpr int OVERLAY_LAYER = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worldCameraDepth);
        Restart();
        Camera& world = AddCamera({0, 0, 0}, {0, 0, 1}, c.worldCameraDepth);
        world.setCullingMask(~(1u << OVERLAY_LAYER));
        Camera& overlay = AddCamera({0, 0, 0}, {0, 0, 1}, 1.0f);
        overlay.setClearFlags(Camera::ClearFlags::Depth);
        overlay.setCullingMask(1u << OVERLAY_LAYER);
        AddBox({0, 0, 5}, glm::vec3(2.0f), MakeMaterial("Unlit/Color", Color::Red()));
        // Behind the red box, so only a camera that cleared depth and skips the red box's layer shows it.
        AddBox({0, 0, 8}, glm::vec3(1.0f), MakeMaterial("Unlit/Color", Color::Green()), OVERLAY_LAYER);
        Draw();
        ExpectColor(At(SIZE / 2, SIZE / 2), c.centre);
        ExpectColor(At(0, 0), BACKGROUND32, 0);
        EXPECT_EQ(renderer->lastFrameStats().cameras, 2);
    }
}

TEST_F(RenderFixture, ObjectsSharingMeshAndMaterialDrawAsOneInstancedBatchEach) {
    Camera& camera = AddCamera({0, 0, -10}, {0, 0, 0});
    auto mesh = Mesh::Box(glm::vec3(1.0f));
    const auto red = MakeMaterial("Unlit/Color", Color::Red());
    const auto green = MakeMaterial("Unlit/Color", Color::Green());
    std::vector<std::pair<glm::vec3, bool>> boxes;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            const glm::vec3 position{-3.0f + 2.0f * static_cast<float>(column), -2.0f + 2.0f * static_cast<float>(row),
                                     0.0f};
            const bool isRed = (row + column) % 2 == 0;
            AddBox(position, glm::vec3(0.8f), isRed ? red : green, 0, mesh);
            boxes.emplace_back(position, isRed);
        }
    Draw();
    for (const auto& [position, isRed] : boxes) {
        SCOPED_TRACE(testing::Message() << position.x << ", " << position.y);
        ExpectColor(At(camera, position - glm::vec3(0, 0, 0.4f)),
                    isRed ? Color32{255, 0, 0, 255} : Color32{0, 255, 0, 255});
    }
    EXPECT_EQ(renderer->lastFrameStats().meshDrawCalls, 2);
    EXPECT_EQ(renderer->lastFrameStats().meshInstances, 12);
    EXPECT_EQ(renderer->cachedMeshCount(), 1u);
}

// Frames with nothing 3D to draw (a splash) still clear; the world's first mesh, light and shadow come later.
TEST_F(RenderFixture, AFrameOfClearsAloneIsFollowedByALitShadowedWorld) {
    Camera& camera = AddCamera({0, 6, -6}, {0, 0, 0});
    Draw();
    ExpectColor(At(SIZE / 2, SIZE / 2), BACKGROUND32);
    EXPECT_EQ(renderer->lastFrameStats().cameras, 1);
    EXPECT_EQ(renderer->lastFrameStats().meshDrawCalls, 0);

    AddLight({0, -1, 0.001f}, true);
    const auto white = MakeMaterial("Standard", Color::White());
    AddBox({0, -0.05f, 0}, {20, 0.1f, 20}, white);
    AddBox({0, 1.5f, 0}, glm::vec3(1.0f), white);
    Draw();
    EXPECT_GT(renderer->lastFrameStats().shadowDrawCalls, 0);
    EXPECT_LT(Luma(At(camera, {0, 0, 0})) + 20, Luma(At(camera, {3, 0, 0})));
}

// Pieces are drawn where their parents are now, and not at all from the frame their object (or a parent) is
// destroyed in, while the objects still exist until its end.
TEST_F(RenderFixture, PiecesFollowTheirParentsAndStopDrawingWhenDestroyedMidFrame) {
    struct Destroyer : engine::Component {
        GameObject* target = nullptr;
        void Update() override {
            if (target) engine::Destroy(*target);
            target = nullptr;
        }
    };
    Camera& camera = AddCamera({0, 0, -10}, {0, 0, 0});
    const auto red = MakeMaterial("Unlit/Color", Color::Red());
    GameObject& group = GameObject::Create("Group");
    GameObject& holder = GameObject::Create("Holder", &group.transform());
    GameObject& box = AddBox({0, 0, 0}, glm::vec3(1.0f), red);
    box.transform().SetParent(&holder.transform());
    AddBox({-3, 0, 0}, glm::vec3(1.0f), red);
    Draw();
    ExpectColor(At(camera, {0, 0, -0.5f}), Color32{255, 0, 0, 255});

    group.transform().setPosition({3, 0, 0});
    Draw();
    ExpectColor(At(camera, {0, 0, -0.5f}), BACKGROUND32);
    ExpectColor(At(camera, {3, 0, -0.5f}), Color32{255, 0, 0, 255});
    holder.transform().setLocalScale(glm::vec3(0.5f));
    Draw();
    ExpectColor(At(camera, {3.6f, 0, -0.25f}), BACKGROUND32);
    ExpectColor(At(camera, {3, 0, -0.25f}), Color32{255, 0, 0, 255});

    GameObject::Create("Destroyer").AddComponent<Destroyer>().target = &group;
    Draw();
    ExpectColor(At(camera, {3, 0, -0.25f}), BACKGROUND32);
    ExpectColor(At(camera, {-3, 0, -0.5f}), Color32{255, 0, 0, 255});
    EXPECT_EQ(renderer->lastFrameStats().meshInstances, 1);
    Draw();
    EXPECT_EQ(renderer->lastFrameStats().meshInstances, 1);
}

// The renderer keeps the MeshFilter it found on each object: a filter added later, or one destroyed, is followed.
TEST_F(RenderFixture, MeshFiltersAddedOrDestroyedLaterAreFollowed) {
    Camera& camera = AddCamera({0, 0, -10}, {0, 0, 0});
    const auto red = MakeMaterial("Unlit/Color", Color::Red());
    GameObject& late = GameObject::Create("Late");
    late.AddComponent<MeshRenderer>(red);
    GameObject& kept = AddBox({-3, 0, 0}, glm::vec3(1.0f), red);
    Draw();
    EXPECT_EQ(renderer->lastFrameStats().meshInstances, 1);

    late.AddComponent<MeshFilter>(Mesh::Box(glm::vec3(1.0f)));
    Draw();
    EXPECT_EQ(renderer->lastFrameStats().meshInstances, 2);
    ExpectColor(At(camera, {0, 0, -0.5f}), Color32{255, 0, 0, 255});

    engine::Destroy(*kept.GetComponent<MeshFilter>());
    Draw();
    Draw();
    EXPECT_EQ(renderer->lastFrameStats().meshInstances, 1);
    ExpectColor(At(camera, {-3, 0, -0.5f}), BACKGROUND32);
}

// Many pieces of one flat-faced box are drawn from its welded corners, lit by face normals found per pixel: the
// picture (light, highlight, shadows, mirrored pieces) matches the same boxes drawn from their own normals.
TEST_F(RenderFixture, WeldedBoxesLookLikeBoxesDrawnFromTheirNormals) {
    std::vector<std::uint8_t> reference;
    for (const bool weldable : {false, true}) {
        Restart();
        AddCamera({2, 7, -7}, {0, 0, 0});
        AddLight({-0.4f, -1.0f, 0.3f}, true);
        AddBox({0, -0.05f, 0}, {12, 0.1f, 12}, MakeMaterial("Standard", Color(0.8f, 0.8f, 0.8f)));
        auto mesh = Mesh::Box(glm::vec3(1.0f));
        if (!weldable) {
            // Unused corners inside the box make welding save too little to be done; nothing drawn changes.
            for (int i = 0; i < 40; ++i) {
                mesh->vertices.emplace_back(0.01f * static_cast<float>(i), 0.0f, 0.0f);
                mesh->normals.emplace_back(0.0f, 1.0f, 0.0f);
                mesh->uv.emplace_back(0.0f, 0.0f);
            }
        }
        const auto tint = MakeMaterial("Standard", Color(0.9f, 0.5f, 0.2f));
        for (int i = 0; i < 32; ++i) {
            GameObject& box = AddBox({-3.5f + static_cast<float>(i % 8), 0.5f, -1.5f + static_cast<float>(i / 8)},
                                     glm::vec3(0.6f), tint, 0, mesh);
            box.transform().setEulerAngles({0.0f, 15.0f * static_cast<float>(i), 0.0f});
            if (i % 2 == 0) box.transform().setLocalScale({-0.6f, 0.6f, 0.6f});
        }
        Draw();
        EXPECT_EQ(renderer->lastFrameStats().weldedInstances, weldable ? 32 : 0);
        if (!weldable) {
            reference = pixels;
            continue;
        }
        int differing = 0;
        int worst = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const int d = std::abs(pixels[i] - reference[i]);
            worst = std::max(worst, d);
            if (d > 2) ++differing;
        }
        EXPECT_EQ(differing, 0) << "worst difference " << worst;
    }
}

// One-sided meshes show only the side their triangles wind towards (a mirroring transform keeps that side, as its
// normals do); two-sided ones show both.
TEST_F(RenderFixture, BackFacesOfOneSidedMeshesAreSkipped) {
    struct Case {
        const char* name;
        bool oneSided;
        bool windsTowardsCamera;
        bool mirrored;
        bool visible;
    };
    const Case cases[] = {
        {"one-sided, facing", true, true, false, true},
        {"one-sided, turned away", true, false, false, false},
        {"two-sided, turned away", false, false, false, true},
        {"one-sided, mirrored, facing", true, true, true, true},
        {"one-sided, mirrored, turned away", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        AddCamera({0, 0, -10}, {0, 0, 0});
        auto quad = std::make_shared<Mesh>();
        quad->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
        quad->normals.assign(4, glm::vec3(0, 0, c.windsTowardsCamera ? -1.0f : 1.0f));
        // cross(b - a, c - a) of (0, 1, 2) points along +z, away from the camera.
        quad->indices = c.windsTowardsCamera ? std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2}
                                             : std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3};
        quad->oneSided = c.oneSided;
        AddBox({0, 0, 0}, glm::vec3(c.mirrored ? -4.0f : 4.0f, 4.0f, 1.0f), MakeMaterial("Unlit/Color", Color::White()),
               0, quad);
        Draw();
        ExpectColor(At(SIZE / 2, SIZE / 2), c.visible ? Color32{255, 255, 255, 255} : BACKGROUND32, 0);
    }
}

// Far off, a mesh whose stand-in lacks only sub-pixel detail draws the stand-in; near, itself. What lies outside the
// view is not drawn, but still casts its shadow into it.
TEST_F(RenderFixture, FarMeshesDrawTheirStandInsAndUnseenOnesOnlyTheirShadows) {
    const auto paint = [](std::shared_ptr<Mesh> mesh, Color32 colour) {
        mesh->colors.assign(mesh->vertices.size(), colour);
        return mesh;
    };
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255};
    auto detailed = paint(Mesh::Box(glm::vec3(1.0f)), red);
    detailed->lowDetail = paint(Mesh::Box(glm::vec3(1.0f)), green);
    // About 2 pixels at 3 m on this 96-pixel, 60° view; a twentieth of one at 60 m, even scaled up eight times.
    detailed->lowDetailFeature = 0.06f;
    Camera& camera = AddCamera({0, 0, 0}, {0, 0, 1});
    const auto unlit = MakeMaterial("Unlit/Color", Color::White());
    AddBox({-0.6f, 0, 3}, glm::vec3(1.0f), unlit, 0, detailed);
    AddBox({16, 0, 60}, glm::vec3(8.0f), unlit, 0, detailed);
    Draw();
    ExpectColor(At(camera, {-0.6f, 0, 2.5f}), red, 0);
    ExpectColor(At(camera, {16, 0, 56}), green, 0);
    EXPECT_EQ(renderer->lastFrameStats().meshInstances, 2);

    Restart();
    Camera& above = AddCamera({0, 8, -4}, {0, 0, 0});
    AddLight({1, -1, 0}, true);
    AddBox({0, -0.05f, 0}, {12, 0.1f, 12}, MakeMaterial("Standard", Color::White()));
    // Level with the camera and far to its left: out of view, its shadow falls around (1, 0, 0).
    AddBox({-6.0f, 7.0f, 0}, glm::vec3(1.5f), MakeMaterial("Standard", Color::Red()));
    Draw();
    EXPECT_EQ(renderer->lastFrameStats().meshInstances, 1);
    const int shaded = Luma(At(above, {1.0f, 0.0f, 0.0f}));
    const int open = Luma(At(above, {-2.0f, 0.0f, 0.0f}));
    EXPECT_LT(shaded, open * 3 / 4) << "shaded " << shaded << ", open " << open;
}

// Ribbons are rebuilt in place: the same mesh with new contents draws the new shape; a mesh that dies leaves the
// cache.
TEST_F(RenderFixture, MeshesEditedInPlaceAreUploadedAgainAndDeadOnesAreDropped) {
    Camera& camera = AddCamera({0, 0, -10}, {0, 0, 0});
    auto quad = std::make_shared<Mesh>();
    const auto placeAt = [&quad](float x) {
        quad->vertices = {{x - 0.5f, -0.5f, 0}, {x + 0.5f, -0.5f, 0}, {x + 0.5f, 0.5f, 0}, {x - 0.5f, 0.5f, 0}};
        quad->indices = {0, 1, 2, 0, 2, 3};
    };
    placeAt(-2.0f);
    GameObject& object = AddBox({0, 0, 0}, glm::vec3(1.0f), MakeMaterial("Unlit/Color", Color::White()), 0, quad);
    Draw();
    ExpectColor(At(camera, {-2, 0, 0}), {255, 255, 255, 255});
    ExpectColor(At(camera, {2, 0, 0}), BACKGROUND32, 0);

    placeAt(2.0f);
    Draw();
    ExpectColor(At(camera, {-2, 0, 0}), BACKGROUND32, 0);
    ExpectColor(At(camera, {2, 0, 0}), {255, 255, 255, 255});
    EXPECT_EQ(renderer->cachedMeshCount(), 1u);

    engine::Destroy(object);
    quad.reset();
    Draw();
    Draw();
    EXPECT_EQ(renderer->cachedMeshCount(), 0u);
}

TEST_F(RenderFixture, ParticlesDrawAsCameraFacingQuadsInTheirColour) {
    Camera& camera = AddCamera({0, 0, -10}, {0, 0, 0});
    camera.transform().Rotate(glm::vec3(0, 0, 30), engine::Space::Self);
    GameObject& object = GameObject::Create("Sparks");
    auto& sparks = object.AddComponent<engine::anim::ParticleSystem>();
    sparks.setPlayOnAwake(false);
    sparks.setStartSpeed(0.0f);
    sparks.setStartSize(2.0f);
    sparks.setGravityModifier(0.0f);
    sparks.setStartColor(Color(1.0f, 0.5f, 0.0f));
    sparks.Emit(1);
    Draw();
    ASSERT_EQ(sparks.particles().size(), 1u);
    ExpectColor(At(camera, sparks.particles()[0].position), {255, 128, 0, 255});
    EXPECT_EQ(renderer->lastFrameStats().particles, 1);
}

// Draws a colour over the left or the whole frame, to see the overlays' order.
struct FillOverlay final : engine::render::IOverlayDrawer {
    Color color;
    bool leftHalf;
    glm::ivec2 seen{0, 0};
    FillOverlay(Color c, bool left) : color(c), leftHalf(left) {}
    void DrawOverlay(glm::ivec2 drawableSize) override {
        seen = drawableSize;
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, leftHalf ? drawableSize.x / 2 : drawableSize.x, drawableSize.y);
        glClearColor(color.r, color.g, color.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
};

TEST_F(RenderFixture, OverlaysDrawOverTheFrameInTheOrderAdded) {
    AddCamera({0, 0, 0}, {0, 0, 1});
    FillOverlay whole(Color::Red(), false);
    FillOverlay left(Color::Green(), true);
    FillOverlay removed(Color::Blue(), false);
    renderer->AddOverlay(whole);
    renderer->AddOverlay(left);
    renderer->AddOverlay(removed);
    renderer->RemoveOverlay(removed);
    Draw();
    EXPECT_EQ(whole.seen, glm::ivec2(SIZE, SIZE));
    ExpectColor(At(SIZE / 4, SIZE / 2), {0, 255, 0, 255}, 0);
    ExpectColor(At(SIZE * 3 / 4, SIZE / 2), {255, 0, 0, 255}, 0);
    EXPECT_EQ(removed.seen, glm::ivec2(0, 0));
}

TEST_F(RenderFixture, DrawingAFrameAllocatesNothingOnceWarm) {
    AddCamera({0, 5, -12}, {0, 0, 0});
    AddLight({1, -2, 1}, true);
    const auto mesh = Mesh::Box(glm::vec3(1.0f));
    const auto material = MakeMaterial("Standard", Color::Red());
    for (int i = 0; i < 50; ++i)
        AddBox({static_cast<float>(i % 10) - 5.0f, 0.5f, static_cast<float>(i / 10)}, glm::vec3(0.6f, 1, 0.15f),
               material, 0, mesh);
    auto& sparks = GameObject::Create("Sparks").AddComponent<engine::anim::ParticleSystem>();
    sparks.Emit(20);
    Draw();
    Draw();
    // The driver compiles its state variants in the first frames.
    renderer->OnRender();
    test_support::AllocationCounter counter;
    for (int i = 0; i < 3; ++i) renderer->OnRender();
    EXPECT_EQ(counter.count(), 0);
}

TEST(RenderSystemPng, WritePngRoundTripsRowsTopToBottom) {
    const glm::ivec2 size{3, 2};
    std::vector<std::uint8_t> rgba(3 * 2 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 10 + 1);
    const auto path = std::filesystem::temp_directory_path() / "clackway_render_roundtrip.png";
    RenderSystem::WritePng(path, size, rgba);
    int width = 0, height = 0, channels = 0;
    std::uint8_t* read = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(read, read + rgba.size()), rgba);
    stbi_image_free(read);
    std::filesystem::remove(path);
}

TEST(RenderSystemPng, WritePngRejectsBadSizesAndUnwritablePaths) {
    const std::vector<std::uint8_t> four(4 * 4, 0);
    const auto dir = std::filesystem::temp_directory_path();
    EXPECT_THROW(RenderSystem::WritePng(dir / "a.png", {0, 4}, four), engine::ArgumentError);
    EXPECT_THROW(RenderSystem::WritePng(dir / "a.png", {2, 3}, four), engine::ArgumentError);
    EXPECT_THROW(RenderSystem::WritePng(dir / "no_such_folder" / "a.png", {2, 2}, four), std::runtime_error);
}

}  // namespace
