// Trails steered through the real player with synthetic drags, over a seeded set of paths a player can draw:
// random curves, tight first turns, loops that cross themselves, lanes that run into each other, corridors between
// walls. Every trail must stand still until poked and then topple to its last piece within the time the level
// allows a chain (1.5 s + 0.04 s a piece).
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <glm/geometric.hpp>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/Domino.h"
#include "game/player/PlayerFacade.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TestPlayer.h"
#include "tests/support/TestStage.h"

namespace clackway {
namespace {

using testing::HeadlessGame;
using testing::TestPlayer;
using testing::TestStage;

enum class Kind { Curve, TightFirstTurn, Crossing, Lanes, Walls };

const char* Name(Kind kind) {
    switch (kind) {
        case Kind::Curve:
            return "curve";
        case Kind::TightFirstTurn:
            return "tight first turn";
        case Kind::Crossing:
            return "crossing";
        case Kind::Lanes:
            return "lanes";
        case Kind::Walls:
            return "walls";
    }
    return "?";
}

struct WallBox {
    glm::vec3 center;
    glm::vec3 size;
};

// One drag: per frame, the finger's offset from where it touched down, as a direction in degrees (0 is up the
// screen, which steers along world +z; 90 is right, world +x) and a length in pixels.
struct Script {
    std::vector<float> degrees;
    std::vector<float> pixels;
    std::vector<WallBox> walls;
};

class ScriptWriter {
public:
    explicit ScriptWriter(std::uint32_t seed) : _random(seed) {}

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(_random); }
    int UniformInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_random); }
    float Sign() { return UniformInt(0, 1) == 0 ? -1.0f : 1.0f; }

    // Holds a direction (turning at `degreesPerSecond`) for `frames`.
    void Turn(int frames, float degreesPerSecond, float pixels) {
        for (int i = 0; i < frames; ++i) {
            _degrees += degreesPerSecond / 60.0f;
            Emit(pixels);
        }
    }
    void Jump(float degrees) { _degrees += degrees; }
    // Wanders: the finger's turning rate and reach change every so often.
    void Wander(int frames, float maxDegreesPerSecond) {
        while (frames > 0) {
            const int run = std::min(frames, UniformInt(20, 60));
            Turn(run, Uniform(-maxDegreesPerSecond, maxDegreesPerSecond), Uniform(60.0f, 140.0f));
            frames -= run;
        }
    }

    Script script;

private:
    // A finger never holds perfectly still: the pixel of wobble keeps a steering vector coming every frame, so
    // the player keeps turning towards where the finger points.
    void Emit(float pixels) {
        script.degrees.push_back(_degrees);
        script.pixels.push_back(pixels + static_cast<float>(script.pixels.size() % 2));
    }

    std::mt19937 _random;
    float _degrees = 0.0f;
};

Script Write(Kind kind, std::uint32_t seed) {
    ScriptWriter w(seed);
    switch (kind) {
        case Kind::Curve:
            w.Wander(w.UniformInt(300, 700), 240.0f);
            break;
        case Kind::TightFirstTurn:
            // A few frames straight, then the finger swings far to one side: the player turns as hard as it can
            // while the first pieces go down.
            w.Turn(w.UniformInt(1, 4), 0.0f, 120.0f);
            w.Jump(w.Sign() * w.Uniform(60.0f, 150.0f));
            w.Turn(w.UniformInt(20, 40), 0.0f, w.Uniform(90.0f, 140.0f));
            w.Wander(w.UniformInt(120, 300), 180.0f);
            break;
        case Kind::Crossing: {
            // More than a full loop, then straight on across its start.
            const float rate = w.Sign() * w.Uniform(120.0f, 200.0f);
            w.Turn(30, 0.0f, 110.0f);
            w.Turn(static_cast<int>(std::abs(420.0f / rate) * 60.0f), rate, 110.0f);
            w.Turn(60, 0.0f, 110.0f);
            break;
        }
        case Kind::Lanes: {
            // Out, a hairpin, and back at a slight angle towards the way out, so the lanes close in on each other.
            const float side = w.Sign();
            w.Turn(w.UniformInt(120, 200), 0.0f, 110.0f);
            w.Jump(side * 180.0f);
            w.Turn(40, 0.0f, 110.0f);
            w.Jump(side * w.Uniform(3.0f, 8.0f));
            w.Turn(w.UniformInt(100, 160), 0.0f, 110.0f);
            break;
        }
        case Kind::Walls: {
            // A gently weaving run between two walls, ending in front of a third.
            const float gap = w.Uniform(1.1f, 1.5f);
            const int frames = w.UniformInt(240, 360);
            const float wobble = w.Uniform(5.0f, 10.0f);
            for (int i = 0; i < frames; ++i) {
                w.Jump(wobble *
                       (std::sin(static_cast<float>(i + 1) * 0.05f) - std::sin(static_cast<float>(i) * 0.05f)));
                w.Turn(1, 0.0f, 100.0f);
            }
            const float length = static_cast<float>(frames) / 60.0f * 6.6f;
            w.script.walls = {{{-gap - 0.5f, 0.5f, length * 0.5f}, {1.0f, 1.0f, length + 4.0f}},
                              {{gap + 0.5f, 0.5f, length * 0.5f}, {1.0f, 1.0f, length + 4.0f}},
                              {{0.0f, 0.5f, length + 3.0f}, {2.0f * gap + 2.0f, 1.0f, 1.0f}}};
            break;
        }
    }
    return std::move(w.script);
}

struct Outcome {
    std::size_t pieces = 0;
    int airborne = 0;      // put down off the ground
    int toppledEarly = 0;  // toppled before the poke
    float creep = 0.0f;    // largest drift of a standing piece over a second of rest
    int toppled = 0;       // at the end of the allowed time
    float seconds = 0.0f;  // poke to the last piece toppling (or the allowed time)
    float allowed = 0.0f;
    float rate = 0.0f;  // pieces a second, from the 5th piece to the last
    bool complete() const { return toppled == static_cast<int>(pieces); }
};

Outcome SteerAndTopple(Kind kind, std::uint32_t seed) {
    const Script script = Write(kind, seed);
    HeadlessGame game("SteeredTrail");
    TestStage::Ground(0, 0, 400, 400);
    for (const WallBox& wall : script.walls) TestStage::Wall(wall.center, wall.size);
    TestPlayer player(game);
    PlayerFacade& facade = player.facade();
    auto control = facade.ControlAsync(player.input()).Subscribe([](const engine::rx::Unit&) {});

    const glm::vec2 touch(540.0f, 900.0f);
    game.PointerDown(touch);
    game.Step();
    // As in a level, a crash (into a wall or an older piece of the trail) ends the steering.
    for (std::size_t i = 0; i < script.degrees.size() && !facade.isCrashing(); ++i) {
        const float a = glm::radians(script.degrees[i]);
        game.PointerMove(touch + script.pixels[i] * glm::vec2(std::sin(a), std::cos(a)));
        game.Step();
    }
    game.PointerUp(touch);
    game.Step();
    control.Dispose();

    Outcome out;
    const DominoList& trail = facade.dominoList();
    out.pieces = trail.count();
    for (const Domino* d : trail) out.airborne += d->transform().position().y > 0.02f ? 1 : 0;

    const auto allAsleep = [&] {
        return std::all_of(trail.begin(), trail.end(), [](const Domino* d) { return d->isSleeping(); });
    };
    game.StepUntil(allAsleep, 600);
    std::vector<glm::vec3> rest;
    for (const Domino* d : trail) rest.push_back(d->rigidbody().transform().position());
    game.Step(60);
    for (std::size_t i = 0; i < trail.count(); ++i) {
        out.creep = std::max(out.creep, glm::distance(rest[i], trail[i].rigidbody().transform().position()));
        out.toppledEarly += trail[i].isToppling() ? 1 : 0;
    }

    auto topple = facade.ToppleForwardAllAsync().Subscribe([](const engine::rx::Unit&) {});
    const float start = game.time();
    out.allowed = 1.5f + 0.04f * static_cast<float>(out.pieces);
    std::vector<float> toppledAt(out.pieces, -1.0f);
    while (game.time() - start < out.allowed && out.toppled < static_cast<int>(out.pieces)) {
        game.Step();
        for (std::size_t i = 0; i < trail.count(); ++i) {
            if (toppledAt[i] >= 0.0f || !trail[i].isToppling()) continue;
            toppledAt[i] = game.time() - start;
            ++out.toppled;
        }
    }
    out.seconds = out.complete() ? *std::max_element(toppledAt.begin(), toppledAt.end()) : out.allowed;
    if (out.complete() && out.pieces > 10) {
        const float from = toppledAt[4];
        out.rate = static_cast<float>(out.pieces - 5) / std::max(out.seconds - from, 1e-3f);
    }
    return out;
}

struct TrailCase {
    Kind kind;
    std::uint32_t seed;
};

std::vector<TrailCase> TrailSet() {
    std::vector<TrailCase> cases;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) cases.push_back({Kind::Curve, seed});
    for (std::uint32_t seed = 1; seed <= 8; ++seed) cases.push_back({Kind::TightFirstTurn, seed});
    for (std::uint32_t seed = 1; seed <= 4; ++seed) cases.push_back({Kind::Crossing, seed});
    for (std::uint32_t seed = 1; seed <= 4; ++seed) cases.push_back({Kind::Lanes, seed});
    for (std::uint32_t seed = 1; seed <= 4; ++seed) cases.push_back({Kind::Walls, seed});
    return cases;
}

float Median(std::vector<float> values) {
    if (values.empty()) return 0.0f;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

TEST(SteeredTrail, EveryTrailStandsStillAndToppleToItsLastPieceInTime) {
    std::vector<float> rates;
    std::vector<float> shares;
    int complete = 0;
    const std::vector<TrailCase> cases = TrailSet();
    for (const TrailCase& c : cases) {
        const Outcome out = SteerAndTopple(c.kind, c.seed);
        const std::string label = fmt::format("{} #{} ({} pieces)", Name(c.kind), c.seed, out.pieces);
        EXPECT_GE(out.pieces, 20u) << label;
        EXPECT_EQ(out.airborne, 0) << label;
        EXPECT_EQ(out.toppledEarly, 0) << label;
        EXPECT_LT(out.creep, 0.005f) << label;
        if (!out.complete())
            std::cout << fmt::format("[ stalled  ] {}: {} toppled in {:.2f} s\n", label, out.toppled, out.allowed);
        complete += out.complete() ? 1 : 0;
        if (std::getenv("TRAIL_VERBOSE"))
            std::cout << fmt::format("{}: air {} early {} creep {:.4f} toppled {} in {:.2f}/{:.2f} s rate {:.1f}\n",
                                     label, out.airborne, out.toppledEarly, out.creep, out.toppled, out.seconds,
                                     out.allowed, out.rate);
        if (out.rate > 0.0f) rates.push_back(out.rate);
        shares.push_back(out.seconds / out.allowed);
    }
    // Tight first turn #7 runs back past an older stretch of itself less than a piece's height away; that stretch,
    // falling first, knocks the later one's pieces over backwards unless the wave is passed on.
    EXPECT_EQ(complete, static_cast<int>(cases.size()));
    // The cap assumes 25 pieces a second; the median keeps a margin above it.
    EXPECT_GE(Median(rates), 29.0f);
    std::cout << fmt::format("[ trails   ] {}/{} complete; median {:.1f} pieces/s; median time {:.0f} % of allowed\n",
                             complete, cases.size(), Median(rates), 100.0f * Median(shares));
}

}  // namespace
}  // namespace clackway
