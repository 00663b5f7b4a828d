// The simulated advert's card over a scene with one full-screen button: taps on the card go to the advert, and the
// card is gone in the very frame its advert ends, so the next tap reaches the scene below.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/AdvertOverlay.h"
#include "game/services/AdvertCard.h"
#include "game/services/ShowAdRequest.h"
#include "platform/AdsKit.h"
#include "platform/PublisherKit.h"
#include "tests/support/HeadlessGame.h"

namespace clackway {
namespace {

using testing::HeadlessGame;

class AdvertCardTest : public ::testing::Test {
protected:
    AdvertCardTest() {
        platform::AdsKitDriver::EnsureOn(game.engine(), kit);
        kit.Advance(kit.settings().initDelay + kit.settings().loadDelay);

        engine::GameObject& below = engine::GameObject::Create("Below");
        below.AddComponent<engine::ui::EventSystem>();
        below.AddComponent<engine::ui::Canvas>();
        engine::GameObject& buttonObject = engine::GameObject::Create("BelowButton", &below.transform());
        engine::ui::RectTransform::On(buttonObject).Stretch();
        buttonObject.AddComponent<engine::ui::Image>();
        belowClicked = buttonObject.AddComponent<engine::ui::Button>().OnClickAsObservable().Subscribe(
            [this](auto) { ++belowClicks; });

        engine::GameObject& app = engine::GameObject::Create("App");
        card = &BuildAdvertOverlay(app.transform());
        card->setKit(&kit);
        request->OnClicked.Add([this](const std::string&) { ++advertClicks; });
        request->OnHidden.Add([this](const std::string&) { ++hidden; });
    }

    void Show(bool rewarded) {
        if (rewarded)
            kit.ShowRewardedVideo(request, 1);
        else
            kit.ShowInterstitial(request, 1);
        ASSERT_TRUE(game.StepUntil([&] { return card->isShown(); }, 10));
    }
    // A part of the card by its path of names below the card (empty: the card).
    engine::GameObject& Part(std::initializer_list<const char*> path) const {
        engine::Transform* found = card->transform().Find("AdvertCard");
        for (const char* name : path)
            if (found) found = found->Find(name);
        if (!found) throw std::logic_error("no such part of the card");
        return found->gameObject();
    }
    glm::vec2 CentreOf(const char* name) const {
        return engine::ui::RectTransform::On(Part({name})).worldRect().center();
    }
    // Down in one frame, up in the next: the card polls the pointer.
    void Tap(glm::vec2 at) {
        game.ui().pointer().Down(at);
        game.Step();
        game.ui().pointer().Up(at);
        game.Step();
    }

    HeadlessGame game{"advert_card"};
    platform::PublisherKit publisher;
    platform::AdsKit kit{publisher};
    std::shared_ptr<ShowAdRequest> request = std::make_shared<ShowAdRequest>();
    AdvertCard* card = nullptr;
    engine::rx::Subscription belowClicked;
    int belowClicks = 0;
    int advertClicks = 0;
    int hidden = 0;
};

TEST_F(AdvertCardTest, ClosingTheAdvertTakesTheCardAwayInTheSameFrame) {
    ASSERT_NO_FATAL_FAILURE(Show(true));
    const glm::vec2 close = CentreOf("AdvertCloseButton");
    Tap(close);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(kit.isShowing());
    EXPECT_FALSE(card->isShown()) << "no frame is drawn with the card of an advert that has ended";
    EXPECT_FALSE(Part({}).activeSelf());
    EXPECT_EQ(belowClicks, 0) << "the tap that closed the advert is the card's";

    Tap(close);
    EXPECT_EQ(belowClicks, 1) << "the next tap reaches the scene below";
}

// An advert that runs out while a tap is on its way: the tap was made on the card the player saw, so it is the
// advert's; the scene below hears nothing of it, and the scene's next tap is its own.
TEST_F(AdvertCardTest, ATapLandingInTheAdvertsLastFrameIsTheAdvertsAndTheNextOneTheScenes) {
    ASSERT_NO_FATAL_FAILURE(Show(false));
    const glm::vec2 body = CentreOf("AdvertBody");
    game.ui().pointer().Down(body);
    game.Step();
    // Held until one frame of the advert is left; the release lands in that frame.
    ASSERT_TRUE(game.StepUntil(
        [&] {
            const std::optional<double> left = kit.showingSecondsLeft();
            return left && *left <= double(HeadlessGame::FRAME_SECONDS);
        },
        600));
    game.ui().pointer().Up(body);
    game.Step();
    EXPECT_EQ(advertClicks, 1);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(card->isShown());
    EXPECT_EQ(belowClicks, 0);

    Tap(body);
    EXPECT_EQ(belowClicks, 1);
    EXPECT_EQ(advertClicks, 1);
}

TEST_F(AdvertCardTest, TheRingEmptiesWithTheCountdown) {
    ASSERT_NO_FATAL_FAILURE(Show(true));
    auto* ring = Part({"AdvertBody", "AdvertCountdownRing"}).GetComponent<engine::ui::Image>();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->type(), engine::ui::Image::Type::Filled);
    EXPECT_GT(ring->fillAmount(), 0.95f);
    const float duration = kit.settings().rewardedDuration;
    game.Step(static_cast<int>(std::lround(duration / 3.0f / HeadlessGame::FRAME_SECONDS)));
    EXPECT_NEAR(ring->fillAmount(), 2.0f / 3.0f, 0.03f);
    EXPECT_EQ(Part({"AdvertBody", "AdvertCountdown"}).GetComponent<engine::ui::Text>()->text(), "REWARD IN 2");
    // A new advert starts its ring full again.
    ASSERT_TRUE(game.StepUntil([&] { return !card->isShown(); }, 600));
    game.Step(static_cast<int>(kit.settings().loadDelay / HeadlessGame::FRAME_SECONDS) + 2);
    ASSERT_NO_FATAL_FAILURE(Show(false));
    EXPECT_GT(ring->fillAmount(), 0.95f);
}

}  // namespace
}  // namespace clackway
