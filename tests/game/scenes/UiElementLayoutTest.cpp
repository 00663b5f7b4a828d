// Authored image looks read from a layout: the sprite, the fill type and the spin, and the errors that name the
// field when one is malformed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ContentError.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scenes/UiElementLayout.h"
#include "game/scenes/UiSpinner.h"

namespace clackway {
namespace {

TEST(UiElementLayoutTest, ElementsTakeTheirSpriteTypeSpinAndAlignment) {
    engine::Engine engine;
    engine::GameObject& parent = engine::GameObject::Create("Parent");
    // The last argument is the element's name. It matters only when reading fails, where it
    // becomes the first half of the field path in the error.
    const auto layout = UiElementLayout::Read(
        nlohmann::json::parse(R"({"size": [90, 90], "sprite": "Icons/Spinner", "type": "Filled", "spin": 300})"),
        "test.json", "waiting");
    engine::ui::Image& image = CreateUiImage("Waiting", parent.transform(), layout);
    EXPECT_EQ(image.sprite(), "Icons/Spinner");
    EXPECT_EQ(image.type(), engine::ui::Image::Type::Filled);
    // The non-zero spin, 300, becomes a UiSpinner component on the image's own object; the plain
    // image below has none.
    EXPECT_NE(image.gameObject().GetComponent<UiSpinner>(), nullptr);

    const auto label =
        UiElementLayout::Read(nlohmann::json::parse(R"({"text": "0", "align": "Left"})"), "test.json", "counter");
    EXPECT_EQ(CreateUiText("Counter", parent.transform(), label).alignment(), engine::ui::Text::Alignment::Left);

    // A default layout stands for an element that authors nothing: no sprite name, a Simple fill
    // and no spinner component.
    engine::ui::Image& plain = CreateUiImage("Plain", parent.transform(), UiElementLayout{});
    EXPECT_TRUE(plain.sprite().empty());
    EXPECT_EQ(plain.type(), engine::ui::Image::Type::Simple);
    EXPECT_EQ(plain.gameObject().GetComponent<UiSpinner>(), nullptr);
}

TEST(UiElementLayoutTest, AMalformedLookNamesItsField) {
    // Each case breaks one field and pairs it with the path expected in the error, built as
    // element name, dot, field name.
    struct Case {
        const char* json;
        const char* field;
    };
    // The type field is broken in two ways, by a name that is not a fill type and by a number
    // where text belongs. Both must give the same path, button.type.
    for (const Case c : {Case{R"({"type": "Radial"})", "button.type"}, Case{R"({"type": 3})", "button.type"},
                         Case{R"({"sprite": 7})", "button.sprite"}, Case{R"({"spin": "fast"})", "button.spin"},
                         Case{R"({"align": "Justified"})", "button.align"}}) {
        try {
            (void)UiElementLayout::Read(nlohmann::json::parse(c.json), "test.json", "button");
            // Reached only when Read returned without throwing. ADD_FAILURE records the problem
            // and lets the remaining cases run.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const engine::resources::ContentError& error) {
            // Only the path is searched for, so the rest of the message may be reworded freely.
            EXPECT_NE(std::string(error.what()).find(c.field), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace clackway
