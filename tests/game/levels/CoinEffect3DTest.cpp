/*
 * Tests a burst of coins that fly from one rectangle to another, leaving one interval apart,
 * bowing sideways, swelling and spinning on the way. The coin prefab records a weak reference to
 * each object it builds, so a test can count the coins made and those still alive without keeping
 * them alive. The flight test recomputes the path from each coin's position and compares it with
 * the same random draws. Time advances only by Step, at 60 frames a second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/CoinEffect3D.h"
#include "tests/support/HeadlessGame.h"

namespace clackway {
namespace {

using testing::HeadlessGame;

class CoinEffect3DTest : public ::testing::Test {
protected:
    CoinEffect3DTest() {
        engine::GameObject& from = engine::GameObject::Create("From");
        // From (100, 200) to (500, 500) is 400 across and 300 up, a straight length of 500.
        from.transform().setPosition({100, 200, 0});
        engine::GameObject& to = engine::GameObject::Create("To");
        to.transform().setPosition({500, 500, 0});
        effect = &engine::GameObject::Create("Effect").AddComponent<CoinEffect3D>();
        effect->fromRT = &engine::ui::RectTransform::On(from);
        effect->toRT = &engine::ui::RectTransform::On(to);
        // The lambda keeps its own shared copy of the list, so the prefab does not depend on the
        // fixture's lifetime. The scale of 2 shows that the effect multiplies the prefab's scale
        // and does not replace it.
        effect->coinModel = engine::Prefab{"FlyingCoin", [made = made](engine::GameObject& root) {
                                               root.transform().setLocalScale(glm::vec3(2.0f));
                                               made->push_back(engine::Weak<engine::GameObject>(&root));
                                           }};
        effect->numOfCoin = 3;
        effect->interval = 0.1f;
        effect->coinExtendFactor = 0.5f;
        effect->scaleFactor = 4.0f;
        effect->coinRotateVec = {0, 0, 1};
        effect->coinRotateSpeed = 90.0f;
        effect->moveDurationPerOne = 0.5f;
        effect->zPosition = 10.0f;
    }

    int Alive() const {
        return static_cast<int>(std::count_if(made->begin(), made->end(), [](const auto& w) { return !w.expired(); }));
    }

    HeadlessGame game{"CoinEffect3D"};
    CoinEffect3D* effect = nullptr;
    std::shared_ptr<std::vector<engine::Weak<engine::GameObject>>> made =
        std::make_shared<std::vector<engine::Weak<engine::GameObject>>>();
};

TEST_F(CoinEffect3DTest, EachCoinBowsOutByItsDrawnFactorSwellsAtMidFlightAndIsGoneAfterLanding) {
    // Seeds, draws three factors and seeds again, so Play draws the same three in the same order.
    // This holds only while each coin takes a single draw at its start and nothing else uses the
    // generator.
    engine::Random::InitState(7);
    std::vector<float> bulges;
    for (int i = 0; i < 3; ++i) bulges.push_back(CoinEffect3D::DrawBulge(0.5f));
    engine::Random::InitState(7);

    effect->Play();
    ASSERT_EQ(made->size(), 1u);  // the first coin leaves at once
    const glm::vec2 start(100, 200);
    const glm::vec2 v = glm::vec2(500, 500) - start;
    const float length = glm::length(v);
    const glm::vec2 dir = v / length;
    // The direction turned a quarter to the left: (0.8, 0.6) gives (-0.6, 0.8). A positive factor
    // bows to that side, a negative one to the other.
    const glm::vec2 normal(-dir.y, dir.x);
    bool sawMidFlight = false;
    // The third coin leaves at 0.2 s and flies for 0.5 s, so 90 frames, 1.5 s, outlast the whole
    // burst.
    for (int frame = 0; frame < 90; ++frame) {
        for (std::size_t i = 0; i < made->size(); ++i) {
            engine::GameObject* coin = (*made)[i].get();
            if (coin == nullptr || coin->isDestroyed()) continue;
            const glm::vec3 p3 = coin->transform().position();
            EXPECT_FLOAT_EQ(p3.z, 10.0f);
            const glm::vec2 d = glm::vec2(p3) - start;
            // Progress along the straight line, taken from the position and not from the clock, so
            // the checks hold whatever the speed along the way.
            const float p = glm::dot(d, dir) / length;
            ASSERT_GE(p, -1e-4f);
            ASSERT_LE(p, 1.0f + 1e-4f);
            const float a = std::abs(p - 0.5f);
            // 0 at both ends and 1 in the middle. At p = 0.25, a is 0.25 and the bow is 0.875;
            // with a factor of 0.4 the coin is then 175 units off the line.
            const float bow = 1.0f - std::pow(2.0f * a, 3.0f);
            EXPECT_NEAR(glm::dot(d, normal), bow * length * bulges[i], 0.05f) << "coin " << i << " at p " << p;
            // The prefab's 2 times a ramp with slope 4, capped at 1: at p = 0.1 the scale is 0.8,
            // and from p = 0.25 to 0.75 it is the full 2.
            EXPECT_NEAR(coin->transform().localScale().x, 2.0f * std::min(4.0f * (0.5f - a), 1.0f), 1e-3f);
            sawMidFlight = sawMidFlight || a < 0.1f;
        }
        game.Step();
    }
    // Guards against a run in which no coin was ever checked near the top of its bow.
    EXPECT_TRUE(sawMidFlight);
    EXPECT_EQ(made->size(), 3u);
    EXPECT_EQ(Alive(), 0);
}

TEST_F(CoinEffect3DTest, CoinsLeaveOneIntervalApartAndSpin) {
    effect->Play();
    game.Step(5);  // 0.083 s
    EXPECT_EQ(made->size(), 1u);
    game.Step(2);  // 0.117 s
    EXPECT_EQ(made->size(), 2u);
    const glm::vec3 spun = (*made)[0].get()->transform().eulerAngles();
    // 7 frames at 90 degrees a second make 10.5 degrees.
    EXPECT_NEAR(spun.z, 90.0f * 7.0f / 60.0f, 1.0f);
    // 13 frames in all, 0.217 s, just past the third departure at 0.2 s.
    game.Step(6);
    EXPECT_EQ(made->size(), 3u);
}

TEST_F(CoinEffect3DTest, ABurstOfNoCoinsShowsNothing) {
    effect->numOfCoin = 0;
    effect->Play();
    game.Step(30);
    EXPECT_TRUE(made->empty());
}

TEST_F(CoinEffect3DTest, SwitchingTheEffectOffRemovesItsCoins) {
    effect->Play();
    // 0.133 s: two coins have left and neither has landed.
    game.Step(8);
    ASSERT_EQ(Alive(), 2);
    effect->gameObject().SetActive(false);
    game.Step();
    EXPECT_EQ(Alive(), 0);
}

TEST(CoinEffect3D, BulgeFactorsRunFromMinusTheFactorToJustBelowItInHundredths) {
    HeadlessGame game("CoinEffect3DBulge");
    std::set<int> seen;
    // With 100 possible values, 4000 draws make it practically certain that each one turns up,
    // both ends included.
    for (int i = 0; i < 4000; ++i) {
        const float bulge = CoinEffect3D::DrawBulge(0.5f);
        const float hundredths = bulge * 100.0f;
        ASSERT_NEAR(hundredths, std::round(hundredths), 1e-3f);
        seen.insert(static_cast<int>(std::lround(hundredths)));
    }
    EXPECT_EQ(*seen.begin(), -50);
    EXPECT_EQ(*seen.rbegin(), 49);
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_EQ(CoinEffect3D::DrawBulge(0.0f), 0.0f);
    // 0.009 is 0.9 hundredths, which leaves no whole step to draw from.
    EXPECT_EQ(CoinEffect3D::DrawBulge(0.009f), 0.0f);  // truncated to no bow at all
}

TEST(CoinEffect3D, ARectangleSeenThroughACameraStaysWhereItIs) {
    HeadlessGame game("CoinEffect3DCamera");
    engine::GameObject& cameraObject = engine::GameObject::Create("Camera");
    cameraObject.transform().setPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    engine::GameObject& rect = engine::GameObject::Create("Rect");
    rect.transform().setPosition({1, 2, 0});
    // The camera looks straight at the rectangle, so going to the screen and back must return its
    // own x and y.
    const glm::vec2 point = CoinEffect3D::PointOnDisplay(engine::ui::RectTransform::On(rect), &camera);
    EXPECT_NEAR(point.x, 1.0f, 1e-4f);
    EXPECT_NEAR(point.y, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace clackway
