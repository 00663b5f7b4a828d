/*
 * Turns game signals and scene changes into attempt lines. Signal handlers raise the counters as
 * things happen, and a clear or an answered continue offer makes Report print and reset them.
 * Observe, polled once per frame, spots a new game scene by its id and follows visits to the skin
 * shop, whose outcome is added to the haul of the next line. Everything sits in one heap-allocated
 * State, so the handlers can keep a pointer to it.
 */
#include "game/autoplay/AttemptReporter.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/di/SceneLoading.h"
#include "engine/di/SignalBus.h"
#include "engine/rx/CompositeSubscription.h"
#include "game/autoplay/ShopVisit.h"
#include "game/flow/ContinueSignal.h"
#include "game/flow/GetCoinSignal.h"
#include "game/flow/GetKeySignal.h"
#include "game/flow/LevelClearedSignal.h"
#include "game/flow/LevelFailedSignal.h"
#include "game/flow/PlacedDominoSignal.h"
#include "game/flow/SceneLoader.h"
#include "game/levels/LevelVO.h"
#include "game/progression/SkinMastersVO.h"
#include "game/progression/SkinSaveData.h"
#include "game/scenes/GameApplication.h"

namespace clackway {

namespace {

// The process's resident set size as the system reports it ("VmRSS: 123456 kB"), or "unknown".
std::string ResidentMemory() {
    // Where this file does not exist, the first read fails and the answer is "unknown".
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) {
            // 6 is the length of "VmRSS:", so the search starts behind the colon and skips the
            // padding.
            const std::size_t start = line.find_first_not_of(" \t", 6);
            return start == std::string::npos ? line : line.substr(start);
        }
    return "unknown";
}

bool Contains(std::span<const SkinMasterVO> masters, std::string_view code) {
    return std::any_of(masters.begin(), masters.end(), [code](const SkinMasterVO& m) { return m.code() == code; });
}

bool Contains(const std::vector<std::string>& codes, std::string_view code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// One stay in the skin shop, read from the skin record: what was owned and applied as it opened, and the last
// skin applied there that was owned before (a bought or won skin is applied by the shop itself).
struct ShopStay {
    // A copy, since the record goes on changing during the visit; what is new at the end is found
    // against it.
    std::vector<std::string> ownedBefore;
    // The applied skin as last seen.
    std::string seen;
    std::optional<std::string> applied;
};

}  // namespace

struct AttemptReporter::State {
    // Held by reference, so the application must outlive the reporter.
    GameApplication& app;
    LineSink print;
    bool stats;
    engine::rx::CompositeSubscription signals;
    std::vector<std::string> lines;
    bool started = false;
    bool finished = false;
    std::int32_t cleared = 0;
    std::int32_t attempts = 0;

    // The current attempt.
    std::uint64_t gameSceneId = 0;
    std::int32_t levelNumber = 0;
    int placed = 0;
    int coins = 0;
    int keys = 0;
    // Waits here between the failure signal and the continue answer that prints it.
    std::optional<std::string> failure;
    ShopHaul haul;
    std::optional<ShopStay> shop;

    State(GameApplication& a, LineSink p, bool s) : app(a), print(std::move(p)), stats(s) {}

    // Prints and keeps a line. The stats line calls print directly and so stays out of lines().
    void Line(std::string line) {
        print(line);
        lines.push_back(std::move(line));
    }

    // Counts and prints one attempt, then resets its counters. A continued attempt therefore gives
    // two lines: 40 dominoes before the failure and 25 up to the clear print as 40 and 25,
    // counting as two attempts with one cleared.
    void Report(const std::string& outcome) {
        ++attempts;
        Line(fmt::format("level {}: {}, coins {}, keys {}, dominoes {}{}", levelNumber, outcome, coins, keys, placed,
                         haul.Describe()));
        haul.Clear();
        coins = keys = placed = 0;
    }

    void Subscribe() {
        engine::di::SignalBus& bus = app.project().Resolve<engine::di::SignalBus>();
        signals.Add(bus.GetStream<PlacedDominoSignal>().Subscribe([this](const PlacedDominoSignal&) { ++placed; }));
        signals.Add(bus.GetStream<GetCoinSignal>().Subscribe([this](const GetCoinSignal&) { ++coins; }));
        signals.Add(bus.GetStream<GetKeySignal>().Subscribe([this](const GetKeySignal&) { ++keys; }));
        signals.Add(
            bus.GetStream<LevelFailedSignal>().Subscribe([this](const LevelFailedSignal& s) { failure = s.reason(); }));
        // A failure is reported only once the continue offer is answered; the None state is no
        // answer yet.
        signals.Add(bus.GetStream<ContinueSignal>().Subscribe([this](const ContinueSignal& s) {
            if (s.state() == ContinueSignal::State::None) return;
            const bool continued = s.state() == ContinueSignal::State::Accepted;
            Report(
                fmt::format("failed {} ({})", failure.value_or("Unknown"), continued ? "continued" : "not continued"));
            failure.reset();
        }));
        signals.Add(bus.GetStream<LevelClearedSignal>().Subscribe([this](const LevelClearedSignal&) {
            ++cleared;
            Report("cleared");
            // A long run shows whether memory stays flat.
            if (stats && cleared % STATS_LEVELS == 0)
                print(fmt::format("stats: {} levels cleared in {} attempts, resident memory {}", cleared, attempts,
                                  ResidentMemory()));
        }));
    }

    SkinSaveData& skins() { return app.project().Resolve<SkinSaveData>(); }

    void OpenShop() {
        const SkinSaveData& record = skins();
        ShopStay stay;
        stay.ownedBefore.assign(record.skinCodes().begin(), record.skinCodes().end());
        stay.seen = record.currentSkinCode();
        shop = std::move(stay);
    }

    // Needs an open stay. With Gold and Wood owned at the start, buying a third skin that the shop
    // applies only moves `seen`; choosing Gold afterwards sets `applied` to Gold.
    void WatchShop() {
        const std::string& current = skins().currentSkinCode();
        if (current == shop->seen) return;
        shop->seen = current;
        if (Contains(shop->ownedBefore, current)) shop->applied = current;
    }

    // The shop has gone: what it brought joins the attempt's haul.
    void CloseShop() {
        const SkinSaveData& record = skins();
        const SkinMastersVO& catalogue = app.project().Resolve<SkinMastersVO>();
        for (const std::string& code : record.skinCodes()) {
            // Only skins gained during the visit count; one found in neither catalogue list is
            // left out.
            if (Contains(shop->ownedBefore, code)) continue;
            if (Contains(catalogue.coinUnlockables(), code))
                haul.bought.push_back(code);
            else if (Contains(catalogue.rewardUnlockables(), code))
                haul.won.push_back(code);
        }
        // Reported only if still in use: a skin bought after the choice replaces it and drops it
        // from the line.
        if (shop->applied && record.currentSkinCode() == *shop->applied) haul.applied.push_back(*shop->applied);
        shop.reset();
    }

    void Observe() {
        engine::SceneManager& scenes = app.engine().sceneManager();
        const std::vector<engine::Scene*> loaded = scenes.loadedScenes();
        const engine::Scene* top = loaded.empty() ? nullptr : loaded.back();
        // The !shop test keeps later frames of the same visit from overwriting the starting state.
        if (top && top->name() == SelectSkinSceneLoader::SCENE_NAME && !shop) OpenShop();
        if (shop) WatchShop();

        engine::di::Container* game = app.sceneLoading().SceneContainer(GameSceneLoader::SCENE_NAME);
        engine::Scene* gameScene = scenes.GetSceneByName(GameSceneLoader::SCENE_NAME);
        // Nothing to do until both the scene and its container exist, or while the scene is the
        // one already handled. An open shop stay waits through this.
        if (!game || !gameScene || gameScene->id() == gameSceneId) return;
        gameSceneId = gameScene->id();
        // A game scene after a shop visit goes on with the same attempt: the visit is not an attempt of its own.
        const bool backFromShop = shop.has_value();
        if (backFromShop) CloseShop();
        levelNumber = game->Resolve<LevelVO>().number();
        placed = coins = keys = 0;
        failure.reset();
        // After a visit the haul just filled by CloseShop must survive until the next Report.
        if (!backFromShop) haul.Clear();
    }
};

AttemptReporter::AttemptReporter(GameApplication& application, LineSink print, bool stats)
    : _state(std::make_unique<State>(application, std::move(print), stats)) {}

AttemptReporter::~AttemptReporter() {
    // The handlers hold a raw pointer to the State, so they are detached before it is destroyed.
    _state->signals.Dispose();
}

void AttemptReporter::Start() {
    // A second subscription would count each domino, coin and key twice.
    if (_state->started) throw std::logic_error("the reporter has started already");
    _state->started = true;
    _state->Subscribe();
}

void AttemptReporter::Observe() {
    _state->Observe();
}

void AttemptReporter::Finish() {
    State& s = *_state;
    if (s.finished) return;
    s.finished = true;
    s.Line(fmt::format("cleared {} of {} attempts", s.cleared, s.attempts));
}

std::int32_t AttemptReporter::cleared() const {
    return _state->cleared;
}

std::int32_t AttemptReporter::attempts() const {
    return _state->attempts;
}

bool AttemptReporter::finished() const {
    return _state->finished;
}

// A view into the growing list: a line added later may invalidate it.
std::span<const std::string> AttemptReporter::lines() const {
    return _state->lines;
}

}  // namespace clackway
