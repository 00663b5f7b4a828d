/*
 * Checks what UI canvases turn into, first as vertices and draw calls held in memory, then as
 * pixels on an offscreen surface. A test builds canvases and graphics under the fixture's engine,
 * and Build() hands the current UI system's canvases to one UiBatch whose vertex list the helpers
 * below reduce to colours, bounds or areas. That batch keeps its vertices, sprite textures and
 * missing-sprite reports between builds, so several tests depend on the order of their Build()
 * calls. The last two tests go through a UiRenderer, which has its own batch and needs a GL
 * context.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Gl.h"
#include "engine/render/UiBatch.h"
#include "engine/render/UiRenderer.h"
#include "engine/text/TextOutline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/render/GlTestContext.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::render::UiBatch;
using engine::render::UiShade;
using engine::render::UiVertex;
using engine::ui::Canvas;
using engine::ui::Image;
using engine::ui::Rect;

// Loads on the first call and keeps the result for the whole process, a null one included. Tests
// that need glyphs skip on null; the others run with a batch that has no font.
const engine::text::Font* SharedFont() {
    static const std::unique_ptr<engine::text::Font> font = [] {
        engine::text::Font::Options options;
        return std::filesystem::exists(options.path) ? engine::text::Font::Load(options) : nullptr;
    }();
    return font.get();
}

// A 200 x 100 screen with canvases at scale 1, so that canvas units are pixels unless a test says otherwise.
struct UiFixture : ::testing::Test {
    // Runs after the members below are initialised, so the engine already exists when the
    // resolution is set.
    UiFixture() { engine::ui::Screen::SetResolution(200, 100); }

    Canvas& MakeCanvas(int sortingOrder, const char* name = "Canvas") {
        auto& canvas = GameObject::Create(name).AddComponent<Canvas>();
        canvas.setSortingOrder(sortingOrder);
        return canvas;
    }
    // An element placed by its lower-left corner in its parent's rectangle.
    template <typename G>
    G& Make(engine::Transform& parent, Rect r, Color color = Color::White()) {
        GameObject& object = GameObject::Create("Element", &parent);
        auto& graphic = object.AddComponent<G>();
        auto& rt = graphic.rectTransform();
        // With both anchors and the pivot at zero, the size delta is the plain size and the
        // anchored position is the lower-left corner: {10, 10, 100, 20} covers x 10 to 110 and y
        // 10 to 30.
        rt.setAnchorMin({0, 0});
        rt.setAnchorMax({0, 0});
        rt.setPivot({0, 0});
        rt.setSizeDelta(r.size());
        rt.setAnchoredPosition(r.min());
        graphic.setColor(color);
        return graphic;
    }
    Image& MakeImage(Canvas& canvas, Rect r, Color color) { return Make<Image>(canvas.transform(), r, color); }

    const std::vector<Canvas*>& canvases() { return engine::ui::UiSystem::Current()->canvases(); }
    // Returns the batch's own list, which the next Build() overwrites. A test that needs older
    // values must copy the list or the single colour before building again.
    const std::vector<UiVertex>& Build() {
        batch.Build(canvases());
        return batch.vertices();
    }

    // Declared before the batch, so it is constructed first and destroyed last.
    engine::Engine engine;
    UiBatch batch{SharedFont()};
};

// The distinct colours of the vertices in the order they first appear.
std::vector<Color32> ColourOrder(const std::vector<UiVertex>& vertices) {
    std::vector<Color32> order;
    // Compares with the previous entry alone, so a colour that returns after another is listed
    // again: A A B A gives A B A. This lets the tests detect interleaved drawing.
    for (const UiVertex& v : vertices)
        if (order.empty() || !(order.back() == v.color)) order.push_back(v.color);
    return order;
}

// Works on x and y separately, so the result is the corner of the bounding box and need not be a
// vertex. An empty list gives back the huge start value.
glm::vec2 Min(const std::vector<UiVertex>& vs) {
    glm::vec2 m(1e30f);
    for (const auto& v : vs) m = glm::min(m, v.position);
    return m;
}
glm::vec2 Max(const std::vector<UiVertex>& vs) {
    glm::vec2 m(-1e30f);
    for (const auto& v : vs) m = glm::max(m, v.position);
    return m;
}
// Takes the vertices in threes as separate triangles. The absolute value makes winding irrelevant,
// and overlapping triangles count twice. An 80 x 80 quad gives 3200 + 3200 = 6400.
float Area(const std::vector<UiVertex>& vs) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < vs.size(); i += 3) {
        const glm::vec2 a = vs[i + 1].position - vs[i].position, b = vs[i + 2].position - vs[i].position;
        area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

// Channels of 0 or 1 convert to bytes without rounding, and the five differ, so a list of colours
// identifies the images that drew them.
const Color C1{1, 0, 0, 1}, C2{0, 1, 0, 1}, C3{0, 0, 1, 1}, C4{1, 1, 0, 1}, C5{0, 1, 1, 1};

TEST_F(UiFixture, CanvasesDrawBySortingOrderThenEnablingAndGraphicsInHierarchyOrder) {
    Canvas& late = MakeCanvas(5);
    Canvas& low = MakeCanvas(-1);
    Canvas& later = MakeCanvas(5);
    Image& parent = MakeImage(late, {0, 0, 50, 50}, C1);
    Make<Image>(parent.transform(), {5, 5, 10, 10}, C2);
    MakeImage(late, {60, 0, 50, 50}, C3);
    MakeImage(low, {0, 0, 10, 10}, C4);
    MakeImage(later, {0, 0, 10, 10}, C5);
    // C4 leads because its canvas sorts at -1. The two canvases at 5 keep their creation order,
    // and the child C2 comes straight after its parent C1, before the sibling C3.
    EXPECT_EQ(ColourOrder(Build()),
              (std::vector<Color32>{C4.ToColor32(), C1.ToColor32(), C2.ToColor32(), C3.ToColor32(), C5.ToColor32()}));
    // No image here has a sprite, so nothing forces a texture change and the three canvases share
    // one call.
    EXPECT_EQ(batch.drawCalls().size(), 1u);
    EXPECT_EQ(batch.drawCalls()[0].vertexCount, batch.vertices().size());

    // What is hidden draws nothing: an inactive object (with its children), a disabled graphic, a transparent one,
    // a disabled canvas, a world-space canvas.
    parent.gameObject().SetActive(false);
    MakeImage(later, {0, 0, 10, 10}, C1).setEnabled(false);
    MakeImage(later, {0, 0, 10, 10}, Color(1, 1, 1, 0));
    low.setEnabled(false);
    // The new canvas is reached back through its image, since no reference to it was kept.
    MakeImage(MakeCanvas(9), {0, 0, 10, 10}, C2).canvas()->setRenderMode(Canvas::RenderMode::WorldSpace);
    // C1 and C2 go with the inactive parent and C4 with its canvas, which leaves one image on each
    // canvas at order 5.
    EXPECT_EQ(ColourOrder(Build()), (std::vector<Color32>{C3.ToColor32(), C5.ToColor32()}));
}

TEST_F(UiFixture, QuadsLandOnTheScreenPixelsOfTheirRectangle) {
    Canvas& canvas = MakeCanvas(0);
    canvas.setScaleFactor(0.5f);  // 400 x 200 canvas units on the 200 x 100 screen
    Image& image = MakeImage(canvas, {100, 40, 80, 60}, C1);
    const auto& vs = Build();
    ASSERT_EQ(vs.size(), 6u);
    // Half scale takes x 100..180 to 50..90 and y 40..100 to 20..50.
    EXPECT_EQ(Min(vs), glm::vec2(50, 20));
    EXPECT_EQ(Max(vs), glm::vec2(90, 50));

    // Turned a quarter about its own pivot: the vertices follow the rectangle's world corners.
    image.transform().setLocalEulerAngles({0, 0, 90});
    const auto corners = image.rectTransform().GetWorldCorners();
    // This refers to the same vector as vs above, whose earlier contents are now replaced.
    const auto& turned = Build();
    for (const auto& corner : corners) {
        const bool found = std::any_of(turned.begin(), turned.end(), [&](const UiVertex& v) {
            // The rotation goes through floating-point sines, so corners are matched within a
            // small distance, and in whatever order the vertices come.
            return glm::distance(v.position, glm::vec2(corner)) < 1e-3f;
        });
        EXPECT_TRUE(found) << corner.x << "," << corner.y;
    }
}

TEST_F(UiFixture, FilledImagesCoverTheirFillAmount) {
    Canvas& canvas = MakeCanvas(0);
    Image& gauge = MakeImage(canvas, {10, 10, 100, 20}, C1);
    gauge.setType(Image::Type::Filled);
    gauge.setFillAmount(0.25f);
    auto vs = Build();
    EXPECT_EQ(Min(vs), glm::vec2(10, 10));
    // The box is wider than high, so it fills from the left: a quarter of 100 is 25, and 10 + 25 =
    // 35, at the full height up to 30.
    EXPECT_EQ(Max(vs), glm::vec2(35, 30));
    EXPECT_EQ(vs[0].shade, static_cast<float>(UiShade::Solid));

    gauge.rectTransform().setSizeDelta({20, 80});  // a standing bar fills upwards
    vs = Build();
    // A quarter of the height 80 is 20, so the top lies at 10 + 20 = 30 while the full width ends
    // at 10 + 20 = 30.
    EXPECT_EQ(Max(vs), glm::vec2(30, 30));

    // A ring filling clockwise from the top: on a square, and on a less square box (by symmetry at halves), the
    // covered share of the box is the fill amount.
    const struct {
        glm::vec2 size;
        float amount;
    } cases[] = {{{80, 80}, 0.125f}, {{80, 80}, 0.25f}, {{80, 80}, 0.5f}, {{80, 80}, 0.75f},
                 {{80, 80}, 1.0f},   {{60, 90}, 0.5f},  {{60, 90}, 1.0f}};
    for (const auto& c : cases) {
        gauge.rectTransform().setSizeDelta(c.size);
        gauge.setFillAmount(c.amount);
        vs = Build();
        // The triangles span the box's share with the ring's hole included: 80 x 80 at 0.125 gives
        // 800, and 60 x 90 at 0.5 gives 2700. The ring's shape is left to the shade and its
        // parameter, checked below.
        EXPECT_NEAR(Area(vs), c.size.x * c.size.y * c.amount, 1e-2f) << c.size.x << " " << c.amount;
        ASSERT_FALSE(vs.empty());
        EXPECT_EQ(vs[0].shade, static_cast<float>(UiShade::Disc));
        EXPECT_NEAR(vs[0].param, 1.0f - batch.style().ringThickness, 1e-6f);
    }
    // A quarter lies in the top-right quarter of the box.
    gauge.rectTransform().setSizeDelta({80, 80});
    gauge.setFillAmount(0.25f);
    vs = Build();
    // The box runs from 10 to 90 both ways, so its centre is at 50 and the quarter spans 50 to 90.
    EXPECT_EQ(Min(vs), glm::vec2(50, 50));
    EXPECT_EQ(Max(vs), glm::vec2(90, 90));
    gauge.setFillAmount(0.0f);
    // An empty gauge emits no vertices, not triangles of zero area.
    EXPECT_TRUE(Build().empty());
}

TEST_F(UiFixture, SpritesBindTheirTexturesAndUnknownNamesDrawAPlaceholder) {
    Canvas& canvas = MakeCanvas(0);
    MakeImage(canvas, {0, 0, 10, 10}, C1);
    MakeImage(canvas, {0, 0, 10, 10}, C2).setSprite("SkinThumbnails/a");
    MakeImage(canvas, {0, 0, 10, 10}, C3).setSprite("SkinThumbnails/a");
    MakeImage(canvas, {0, 0, 10, 10}, C4).setSprite("SkinThumbnails/b");
    MakeImage(canvas, {0, 0, 10, 10}, C5);
    Image& unknown = MakeImage(canvas, {20, 20, 40, 40}, Color(1, 1, 1, 0.5f));
    unknown.setSprite("SkinThumbnails/none");
    // The names are bound after the images took them, so they are resolved during Build(). The ids
    // are plain numbers to the batch, and no GL context is needed here.
    batch.SetSpriteTexture("SkinThumbnails/a", 7);
    batch.SetSpriteTexture("SkinThumbnails/b", 9);
    const auto& vs = Build();
    const auto& calls = batch.drawCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].texture, 7u);
    // Three quads of six vertices: the plain C1 and the two images showing sprite a. The second
    // call starts with sprite b and also takes in the plain C5 and the placeholder.
    EXPECT_EQ(calls[0].vertexCount, 18u);  // the plain image needs no texture and joins the run
    EXPECT_EQ(calls[1].texture, 9u);
    EXPECT_EQ(calls[1].firstVertex, 18u);
    EXPECT_EQ(calls[1].vertexCount, vs.size() - 18u);
    // Vertex 6 opens the second quad, the first one with a sprite.
    EXPECT_EQ(vs[6].shade, static_cast<float>(UiShade::Sprite));

    // The placeholder is the neutral panel at the image's own opacity.
    Color expected = batch.style().placeholder;
    expected.a = 0.5f;
    EXPECT_EQ(vs.back().color, expected.ToColor32());
    EXPECT_EQ(vs.back().shade, static_cast<float>(UiShade::Disc));

    // Binding 0 removes the texture. Sprite b then draws as a placeholder without a texture, so
    // everything fits in the one call that binds 7.
    batch.SetSpriteTexture("SkinThumbnails/b", 0);
    Build();
    EXPECT_EQ(batch.drawCalls().size(), 1u);
}

TEST_F(UiFixture, SlicedPanelsAreRoundedAndButtonsTintTheirGraphic) {
    Canvas& canvas = MakeCanvas(0);
    Image& panel = MakeImage(canvas, {10, 10, 120, 60}, C3);
    panel.setType(Image::Type::Sliced);
    const auto& vs = Build();
    // The panel is cut into a 3 x 3 grid of quads with six vertices each, 54 in all.
    EXPECT_EQ(vs.size(), 9u * 6u);
    EXPECT_EQ(Min(vs), glm::vec2(10, 10));
    EXPECT_EQ(Max(vs), glm::vec2(130, 70));
    // The panel's outer corner lies outside the unit disc, so the shader cuts it away.
    for (const UiVertex& v : vs) {
        EXPECT_EQ(v.shade, static_cast<float>(UiShade::Disc));
        if (v.position == glm::vec2(10, 10)) {
            // (-1, -1) lies about 1.41 from the disc's centre, beyond its radius of 1.
            EXPECT_EQ(v.uv, glm::vec2(-1, -1));
        }
    }

    auto& button = panel.gameObject().AddComponent<engine::ui::Button>();
    // The colour is copied out, because the next Build() rewrites the vertices.
    const Color32 normal = Build()[0].color;
    engine::ui::PointerEventData press;
    button.OnPointerDown(press);
    const Color32 pressed = Build()[0].color;
    EXPECT_LT(pressed.b, normal.b);
    EXPECT_EQ(pressed.a, normal.a);
    // Released first, so that the disabled colour is not measured on a pressed button.
    button.OnPointerUp(press);
    button.setInteractable(false);
    const Color32 greyed = Build()[0].color;
    EXPECT_LT(greyed.a, normal.a);
    // Multiplying by a tint would leave blue's red channel at 0, so a value above 0 shows that the
    // disabled look mixes in grey.
    EXPECT_GT(greyed.r, 0);  // pure blue turns grey-blue
    EXPECT_LT(greyed.b, normal.b);
}

TEST_F(UiFixture, TextDrawsItsGlyphsInsideItsRectWithOutlinesUnderneath) {
    if (!SharedFont()) GTEST_SKIP() << "the DejaVu font is not installed";
    Canvas& canvas = MakeCanvas(0);
    auto& text = Make<engine::ui::Text>(canvas.transform(), {20, 20, 160, 60}, C2);
    text.setText("GET+3");
    text.setFontSize(30);
    auto vs = Build();
    // Five characters, none of them a space, give one quad each.
    ASSERT_EQ(vs.size(), 5u * 6u);
    for (const UiVertex& v : vs) {
        EXPECT_EQ(v.shade, static_cast<float>(UiShade::Glyph));
        EXPECT_EQ(v.param, 0.0f);
    }
    EXPECT_GT(Min(vs).x, 20.0f);
    EXPECT_LT(Max(vs).x, 180.0f);

    auto& outline = text.gameObject().AddComponent<engine::text::TextOutline>();
    outline.setColor(C1);
    outline.setWidth(3.0f);
    vs = Build();
    ASSERT_EQ(vs.size(), 2u * 5u * 6u);
    // Just two entries mean that the whole outline pass precedes the fill pass. Outlining glyph by
    // glyph would list C1, C2, C1, C2 and so on.
    EXPECT_EQ(ColourOrder(vs), (std::vector<Color32>{C1.ToColor32(), C2.ToColor32()}));
    // The width is turned from pixels into ems, 3 / 30 = 0.1, and then into the units of the
    // distance field.
    EXPECT_NEAR(vs.front().param, 3.0f / 30.0f * SharedFont()->distancePerEm(), 1e-5f);
    EXPECT_EQ(vs.back().param, 0.0f);

    // A huge outline is held to what the field can show; without a font the text is skipped.
    outline.setWidth(100.0f);
    // 100 / 30 is over 3 ems, so the font's limit, itself in ems, takes its place.
    EXPECT_NEAR(Build().front().param, SharedFont()->maxOutline() * SharedFont()->distancePerEm(), 1e-5f);
    UiBatch fontless(nullptr);
    fontless.Build(canvases());
    EXPECT_TRUE(fontless.vertices().empty());
}

TEST_F(UiFixture, RebuildingReusesItsStorage) {
    Canvas& canvas = MakeCanvas(0);
    for (int i = 0; i < 20; ++i) MakeImage(canvas, {float(i), 0, 5, 5}, C1).setType(Image::Type::Sliced);
    auto& text = Make<engine::ui::Text>(canvas.transform(), {0, 0, 200, 100}, C2);
    text.setText("EVERY COIN SKIN IS YOURS");
    // The first build grows the storage to its full size; the later ones must fit in it.
    Build();
    const UiVertex* storage = batch.vertices().data();
    const std::size_t count = batch.vertices().size();
    for (int frame = 0; frame < 3; ++frame) Build();
    // An unchanged address shows that the vector was not reallocated. The saved pointer is
    // compared, not read through.
    EXPECT_EQ(batch.vertices().data(), storage);
    EXPECT_EQ(batch.vertices().size(), count);
}

TEST_F(UiFixture, ASpriteWithoutATextureIsReportedOnceUntilItsTextureGoes) {
    Canvas& canvas = MakeCanvas(0);
    MakeImage(canvas, {0, 0, 10, 10}, Color::White()).setSprite("SkinThumbnails/Wood");
    MakeImage(canvas, {10, 0, 10, 10}, Color::White()).setSprite("SkinThumbnails/Wood");
    Build();
    // Two images share the missing name, yet it is listed once.
    EXPECT_EQ(batch.newMissingSprites(), (std::vector<std::string>{"SkinThumbnails/Wood"}));
    Build();
    // The list covers the latest build alone, so a name already reported is absent from it.
    EXPECT_TRUE(batch.newMissingSprites().empty()) << "reported once";
    batch.SetSpriteTexture("SkinThumbnails/Wood", 7);
    Build();
    EXPECT_TRUE(batch.newMissingSprites().empty());
    // Having had a texture and lost it, the name counts as new again.
    batch.SetSpriteTexture("SkinThumbnails/Wood", 0);
    Build();
    EXPECT_EQ(batch.newMissingSprites(), (std::vector<std::string>{"SkinThumbnails/Wood"})) << "missing again";
}

TEST_F(UiFixture, TextsSitLeftCentredOrRightInTheirRectangle) {
    if (!SharedFont()) GTEST_SKIP() << "the DejaVu font is not installed";
    auto& text = Make<engine::ui::Text>(MakeCanvas(0).transform(), {20, 20, 160, 60}, Color::White());
    text.setText("0");
    text.setFontSize(30);
    // Each call builds afresh, so it picks up the alignment set just before it.
    const auto leftmost = [&] {
        float x = 1e9f;
        for (const UiVertex& v : Build()) x = std::min(x, v.position.x);
        return x;
    };
    const auto rightmost = [&] {
        float x = -1e9f;
        for (const UiVertex& v : Build()) x = std::max(x, v.position.x);
        return x;
    };
    text.setAlignment(engine::ui::Text::Alignment::Left);
    // The rectangle spans x 20 to 180, so left and right text must come within 10 pixels of its
    // edge, and centred text must sit around 100.
    EXPECT_LT(leftmost(), 30.0f);
    text.setAlignment(engine::ui::Text::Alignment::Right);
    EXPECT_GT(rightmost(), 170.0f);
    text.setAlignment(engine::ui::Text::Alignment::Center);
    EXPECT_NEAR(0.5f * (leftmost() + rightmost()), 100.0f, 3.0f);
}

// Reads the pixel at (x, y), y up from the bottom row.
Color32 PixelAt(int x, int y) {
    // Starts at zero, so a failed read gives a transparent pixel, which differs from the opaque
    // black background.
    std::array<std::uint8_t, 4> p{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return {p[0], p[1], p[2], p[3]};
}

TEST_F(UiFixture, DrawsAnImageAndATextOffscreen) {
    CLACKWAY_GL_CONTEXT_OR_SKIP(context, 200, 100, 1);
    if (!SharedFont()) GTEST_SKIP() << "the DejaVu font is not installed";
    Canvas& canvas = MakeCanvas(0);
    MakeImage(canvas, {20, 20, 60, 60}, Color(0.8f, 0.2f, 0.1f, 1));
    auto& text = Make<engine::ui::Text>(canvas.transform(), {110, 20, 80, 60}, Color::White());
    text.setText("OK");
    text.setFontSize(40);

    // Built after the context and so destroyed before it, while GL calls still work. It uses its
    // own font and batch, not the fixture's.
    engine::render::UiRenderer renderer(*engine::ui::UiSystem::Current());
    ASSERT_NE(renderer.font(), nullptr);
    glViewport(0, 0, 200, 100);
    // Opaque black, so that pixels nothing drew on match the expected background exactly.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.DrawOverlay(context->drawableSize());
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const Color32 black{0, 0, 0, 255};
    int textPixels = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            const Color32 p = PixelAt(x, y);
            // The edges fall on pixel boundaries, so pixels 20 to 79 are fully covered and can be
            // compared exactly.
            const bool inImage = x >= 20 && x < 80 && y >= 20 && y < 80;
            const bool inText = x >= 110 && x < 190 && y >= 20 && y < 80;
            if (inImage) {
                // 0.8 and 0.2 of 255 are 204 and 51; 0.1 gives 25.5, which rounds up to 26.
                EXPECT_EQ(p, (Color32{204, 51, 26, 255})) << x << "," << y;
            } else if (inText) {
                // Counts nearly white pixels alone; the blended edges of the strokes are grey and
                // fall below 200.
                if (p.r > 200 && p.g > 200 && p.b > 200) ++textPixels;
                EXPECT_EQ(p.r, p.b) << "text is white on black";
            } else {
                EXPECT_EQ(p, black) << x << "," << y;
            }
            // Stops at the first wrong pixel, as a broken picture could otherwise report up to
            // 20000 of them.
            if (HasFailure()) return;
        }
    }
    // "OK" at 40 px: two strokes of some 5 px around glyphs about 28 px high.
    EXPECT_GT(textPixels, 300);
    // Swapped after the reads, since the back buffer's contents are undefined once it has been
    // presented.
    context->SwapBuffers();
}

TEST_F(UiFixture, SpritesFromTheLibraryAreUploadedUprightAndReplacedWhenRepainted) {
    CLACKWAY_GL_CONTEXT_OR_SKIP(context, 200, 100, 1);
    engine::ui::UiSystem& ui = *engine::ui::UiSystem::Current();
    // Red in the lower half of the picture, green in the upper.
    const auto paint = [](Color lower, Color upper) {
        engine::ui::SpritePainter painter(8, 8);
        // Positions are fractions of the picture with y pointing up, so 0 to 0.5 is the lower
        // half.
        painter.RoundedRect({0.0f, 0.0f}, {1.0f, 0.5f}, 0.0f, lower);
        painter.RoundedRect({0.0f, 0.5f}, {1.0f, 1.0f}, 0.0f, upper);
        return painter.Finish();
    };
    ui.sprites().Add("Icons/Test", paint(Color(1, 0, 0, 1), Color(0, 1, 0, 1)));
    Image& image = MakeImage(MakeCanvas(0), {20, 20, 60, 60}, Color::White());
    image.setSprite("Icons/Test");

    engine::render::UiRenderer renderer(ui);
    const auto draw = [&] {
        glViewport(0, 0, 200, 100);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.DrawOverlay(context->drawableSize());
    };
    draw();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_NE(renderer.batch().SpriteTexture("Icons/Test"), 0u);
    // The image spans y 20 to 80 with its middle at 50, so 30 must be red and 70 green. An
    // upside-down upload would swap them.
    EXPECT_EQ(PixelAt(50, 30), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(50, 70), (Color32{0, 255, 0, 255}));

    // Adds a new picture under the same name while the renderer still holds the old texture. Were
    // that one reused, the pixel at height 70 would stay green.
    ui.sprites().Add("Icons/Test", paint(Color(0, 0, 1, 1), Color(0, 0, 1, 1)));
    draw();
    EXPECT_EQ(PixelAt(50, 70), (Color32{0, 0, 255, 255}));
    context->SwapBuffers();
}

}  // namespace
