/*
 * Checks that an element finds its object's rectangle, keeps returning the same one while it
 * lives, and shows or hides its whole object.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/CanvasElement.h"

namespace clackway {
namespace {

class Element final : public CanvasElement {};

TEST(CanvasElement, FindsItsRectTransformAndLooksAgainOnceTheCachedOneIsGone) {
    engine::Engine engine;
    engine::GameObject& object = engine::GameObject::Create("Element");
    auto& image = object.AddComponent<engine::ui::Image>();
    auto& element = object.AddComponent<Element>();
    // The image and the element sit on one object, so they must share one rectangle.
    EXPECT_EQ(&element.rectTransform(), &image.rectTransform());
    EXPECT_EQ(&element.rectTransform(), &element.rectTransform());

    engine::Destroy(element.rectTransform());
    // The step lets the destruction take effect, so the next call meets a cached rectangle that is
    // gone and has to return a live one that the object also holds.
    engine.Step(0.02f);
    engine::ui::RectTransform& again = element.rectTransform();
    EXPECT_FALSE(again.isDestroyed());
    EXPECT_EQ(object.GetComponent<engine::ui::RectTransform>(), &again);

    // An element on a bare object gets a rectangle of its own.
    auto& bare = engine::GameObject::Create("Bare").AddComponent<Element>();
    EXPECT_EQ(bare.gameObject().GetComponent<engine::ui::RectTransform>(), &bare.rectTransform());

    element.SetVisible(false);
    EXPECT_FALSE(object.activeSelf());
    element.SetVisible(true);
    EXPECT_TRUE(object.activeSelf());
}

}  // namespace
}  // namespace clackway
