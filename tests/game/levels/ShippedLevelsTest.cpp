// Every shipped level and stage: loadable, a route the player can steer that stays on the floor and clear of what it
// could crash into, the goal at the route's end, keys exactly on the key levels, and stage dominoes that the final
// chain reaches and topples.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Material.h"
#include "engine/core/Math.h"
#include "engine/resources/Resources.h"
#include "game/levels/LevelInstaller.h"
#include "game/levels/LevelMasterAsset.h"
#include "game/levels/LevelMastersAsset.h"
#include "game/levels/LevelThemeMastersAsset.h"
#include "game/levels/StageMaterials.h"
#include "game/levels/StageTemplate.h"
#include "game/player/Domino.h"
#include "game/player/DominoTemplateSettings.h"
#include "game/player/PlayerFacade.h"
#include "game/progression/ApplicationSettings.h"
#include "game/services/RemoteConfigDefaults.h"
#include "tests/game/levels/StageFixture.h"

namespace clackway {
namespace {

using engine::resources::Resources;

// Half the strip along the route that must be floor: half a domino's width and some room to wobble.
constexpr float FLOOR_MARGIN = 0.45f;
// What the player could crash into keeps this far from the route (capsule radius, crash volume and some room).
constexpr float OBSTACLE_CLEARANCE = 0.55f;
// How much wider than the player's tightest turn the route's turns must be.
constexpr float TURN_MARGIN = 1.2f;

glm::vec2 Flat(glm::vec3 p) {
    return {p.x, p.z};
}

// p in the ground plane lies inside the box (shrunk by inset).
bool Inside(glm::vec2 p, const StageTemplate::Box& box, float inset = 0.0f) {
    const glm::quat q = glm::angleAxis(glm::radians(box.rotationY), glm::vec3(0, 1, 0));
    const glm::vec3 local = glm::inverse(q) * (glm::vec3(p.x, 0, p.y) - glm::vec3(box.center.x, 0, box.center.z));
    return std::abs(local.x) <= box.size.x * 0.5f - inset && std::abs(local.z) <= box.size.z * 0.5f - inset;
}

float Distance(glm::vec2 p, const StageTemplate::Box& box) {
    const glm::quat q = glm::angleAxis(glm::radians(box.rotationY), glm::vec3(0, 1, 0));
    const glm::vec3 local = glm::inverse(q) * (glm::vec3(p.x, 0, p.y) - glm::vec3(box.center.x, 0, box.center.z));
    const float ex = std::max(0.0f, std::abs(local.x) - box.size.x * 0.5f);
    const float ez = std::max(0.0f, std::abs(local.z) - box.size.z * 0.5f);
    return std::hypot(ex, ez);
}

bool OnFloor(glm::vec2 p, const StageTemplate& stage, float margin) {
    for (int k = -1; k < 8; ++k) {
        const float a = static_cast<float>(k) * 0.785398f;
        const glm::vec2 probe = k < 0 ? p : p + margin * glm::vec2(std::cos(a), std::sin(a));
        bool found = false;
        for (const auto& floor : stage.floors) found = found || Inside(probe, floor);
        if (!found) return false;
    }
    return true;
}

// Points along the route at most step apart, with their distance from the start.
struct Sample {
    glm::vec2 p;
    float s;
};
std::vector<Sample> Densify(std::span<const glm::vec3> points, float step) {
    std::vector<Sample> out{{Flat(points[0]), 0.0f}};
    float s = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const glm::vec2 a = Flat(points[i - 1]), b = Flat(points[i]);
        const float length = glm::distance(a, b);
        const int n = std::max(1, static_cast<int>(std::ceil(length / step)));
        for (int k = 1; k <= n; ++k) out.push_back({a + (b - a) * (float(k) / n), s + length * float(k) / n});
        s += length;
    }
    return out;
}

// The tightest local turning radius of the route's polyline.
float MinRadius(std::span<const glm::vec3> points) {
    float tightest = std::numeric_limits<float>::infinity();
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const glm::vec2 a = Flat(points[i - 1]), b = Flat(points[i]), c = Flat(points[i + 1]);
        const float turn = std::abs(engine::math::SignedAngle2D(b - a, c - b)) * 0.0174533f;
        if (turn < 1e-5f) continue;
        tightest = std::min(tightest, (glm::distance(a, b) + glm::distance(b, c)) * 0.5f / turn);
    }
    return tightest;
}

struct ShippedLevel {
    std::string set;
    int position;  // 1-based within its set
    const LevelMasterAsset* asset;
};

std::vector<ShippedLevel> AllLevels(Resources& resources) {
    std::vector<ShippedLevel> levels;
    const auto installer = LevelInstaller::Load(resources);
    for (std::size_t s = 0; s < installer->levelMastersAssets().size(); ++s) {
        const auto assets = installer->levelMastersAssets()[s]->assets();
        for (std::size_t i = 0; i < assets.size(); ++i)
            levels.push_back({"set " + std::to_string(s), static_cast<int>(i) + 1, assets[i]});
    }
    return levels;
}

float SteerableRadius() {
    std::ifstream in(Resources::DefaultContentDir() / "settings" / "application.json");
    const nlohmann::json player = nlohmann::json::parse(in).at("playerSettings");
    return player.at("_maxMoveSpeed").get<float>() / glm::radians(player.at("_maxDegreesDeltaPerSec").get<float>());
}

TEST(ShippedLevels, SetsThemesAndPaletteFitTogether) {
    Resources resources(Resources::DefaultContentDir());
    const auto installer = LevelInstaller::Load(resources);
    ASSERT_GE(installer->levelMastersAssets().size(), 2u);
    const auto defaultSet = static_cast<std::size_t>(RemoteConfigDefaults::LEVEL_MASTERS_INDEX);
    EXPECT_GE(installer->levelMastersAssets()[defaultSet]->assets().size(), 45u);

    const auto& themes = LevelThemeMastersAsset::Load(resources);
    EXPECT_GE(themes.themes().size(), 4u);
    // Floors wear the default theme's stage material, so themes can recolour them; pieces are tuned for their grip.
    const auto* floor = StageMaterials::Load(resources).Find(StageMaterials::FLOOR);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->material->name(), themes.defaultTheme().stage()->name());
    EXPECT_EQ(floor->material->shaderId(), themes.defaultTheme().stage()->shaderId());
    EXPECT_EQ(floor->friction, DominoTemplateSettings::Load(resources).groundFriction);
}

TEST(ShippedLevels, RoutesAreSteerableOnTheFloorAndEndInTheGoal) {
    Resources resources(Resources::DefaultContentDir());
    const float minTurn = SteerableRadius() * TURN_MARGIN;
    const auto keyLevels = RemoteConfigDefaults::DefaultKeyLevels();
    const float height = DominoTemplateSettings::Load(resources).pieceSize.y;
    for (const ShippedLevel& level : AllLevels(resources)) {
        const LevelMasterVO& master = level.asset->master();
        SCOPED_TRACE(level.set + " level " + std::to_string(level.position) + " " + master.stageTemplate());
        const StageTemplate* loaded = nullptr;
        ASSERT_NO_THROW(loaded = &StageTemplate::Load(resources, master.stageTemplate()));
        const StageTemplate& stage = *loaded;
        const auto route = Densify(master.linePoints(), 0.1f);
        const float length = route.back().s;

        EXPECT_GE(MinRadius(master.linePoints()), minTurn);
        for (const Sample& sample : route) {
            ASSERT_TRUE(OnFloor(sample.p, stage, FLOOR_MARGIN)) << "off the floor at " << sample.s;
            for (const auto& obstacle : stage.walls) ASSERT_GE(Distance(sample.p, obstacle), OBSTACLE_CLEARANCE);
            for (const auto& obstacle : stage.bumpers) ASSERT_GE(Distance(sample.p, obstacle), OBSTACLE_CLEARANCE);
        }
        for (const auto& floor : stage.floors) EXPECT_NEAR(floor.center.y + floor.size.y * 0.5f, 0.0f, 1e-4f);

        // The goal strip lies across the route's end, on the floor.
        const glm::vec2 goal = Flat(master.goalPoint());
        const glm::vec2 back = glm::normalize(Flat(master.linePoints()[master.linePoints().size() - 2]) - goal);
        const glm::vec2 across(back.y, -back.x);
        EXPECT_TRUE(OnFloor(goal + across * (master.goalWidth() * 0.5f - 0.05f), stage, 0.0f));
        EXPECT_TRUE(OnFloor(goal - across * (master.goalWidth() * 0.5f - 0.05f), stage, 0.0f));

        // Stage dominoes stand beyond the goal, a piece's reach apart, facing on, on the floor, off the route.
        ASSERT_FALSE(stage.dominoes.empty());
        const float first = glm::dot(Flat(stage.dominoes.front().position) - goal, -back);
        EXPECT_GT(first, 0.4f);
        EXPECT_LT(first, 0.7f);
        for (std::size_t i = 0; i < stage.dominoes.size(); ++i) {
            const auto& d = stage.dominoes[i];
            EXPECT_TRUE(OnFloor(Flat(d.position), stage, 0.3f));
            if (i > 0) {
                const auto& prev = stage.dominoes[i - 1];
                EXPECT_LT(glm::distance(d.position, prev.position), 0.5f * height);
                EXPECT_LT(std::abs(d.rotationY - prev.rotationY), 15.0f);
            }
            for (const Sample& sample : route) {
                if (sample.s < length - 1.0f) {
                    ASSERT_GE(glm::distance(sample.p, Flat(d.position)), 0.8f);
                }
            }
        }

        // Coins lie on the way; keys only where the built-in key levels put them.
        for (const auto& coin : stage.coins) {
            float nearest = 1e9f;
            for (const Sample& sample : route)
                nearest = std::min(nearest, glm::distance(sample.p, Flat(coin.position)));
            EXPECT_LT(nearest, 0.3f);
        }
        const bool keyLevel = std::find(keyLevels.begin(), keyLevels.end(), level.position) != keyLevels.end();
        EXPECT_EQ(!stage.keys.empty(), keyLevel);
    }
}

// Lays a line along the route as the player would leave it, with its last piece as far short of the goal as the
// player stops, topples it and expects every stage domino to fall.
TEST(ShippedLevels, TheFinalChainTopplesEveryStageDomino) {
    Resources& resources = Resources::Instance();
    for (const ShippedLevel& level : AllLevels(resources)) {
        const LevelMasterVO& master = level.asset->master();
        SCOPED_TRACE(level.set + " level " + std::to_string(level.position));
        testing::StageFixture f("ShippedLevels.Chain");
        f.content = &resources;
        const std::string stage = master.stageTemplate().substr(std::string("stages/").size());
        const std::vector<glm::vec3> points(master.linePoints().begin(), master.linePoints().end());
        Environments& env = f.Build(stage, points);

        Domino::Factory& factory = f.player.container().Resolve<Domino::Factory>();
        const auto route = Densify(master.linePoints(), 0.02f);
        const float spacing = f.game.applicationSettings().playerSettings().distanceBetweenDominoes();
        const float last = route.back().s - 0.4f;
        std::vector<Domino*> line;
        std::size_t j = 0;
        for (float s = last - std::floor((last - 0.5f) / spacing) * spacing; s <= last + 1e-4f; s += spacing) {
            while (j + 1 < route.size() && route[j + 1].s < s) ++j;
            const glm::vec2 a = route[j].p, b = route[std::min(j + 1, route.size() - 1)].p;
            const glm::vec2 dir = glm::normalize(b - a);
            const glm::vec2 p = a + dir * (s - route[j].s);
            line.push_back(&factory.Create({p.x, 0.0f, p.y}, engine::math::LookRotation({dir.x, 0, dir.y}, {0, 1, 0})));
        }
        f.game.Step(10);
        line.front()->PokeForward();
        const auto& stageDominoes = env.dominoes();
        const bool allDown = f.game.StepUntil(
            [&] {
                return std::all_of(stageDominoes.begin(), stageDominoes.end(),
                                   [](const Domino* d) { return d->isToppling(); });
            },
            60 * 30);
        const auto standing =
            std::count_if(stageDominoes.begin(), stageDominoes.end(), [](const Domino* d) { return !d->isToppling(); });
        const auto lineStanding =
            std::count_if(line.begin(), line.end(), [](const Domino* d) { return !d->isToppling(); });
        EXPECT_TRUE(allDown) << standing << " of " << stageDominoes.size() << " stage dominoes stand; " << lineStanding
                             << " of " << line.size() << " line pieces stand";
    }
}

}  // namespace
}  // namespace clackway
