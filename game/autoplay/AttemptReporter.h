#pragma once
// Watches a run of the game and reports one line per finished attempt ("level 22: cleared, coins 10, keys 0,
// dominoes 65, bought Wood, applied Gold") and a last line "cleared N of M attempts". It only watches the game's
// signals, its scenes and its skin record, never the hands that play, so the autoplay, a replay of it and a
// recorded human run all print the same lines for the same play.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace clackway {

class GameApplication;

class AttemptReporter {
public:
    // Receives each line (without a line break).
    using LineSink = std::function<void(std::string_view)>;

    // Prints a "stats:" line with the resident memory every STATS_LEVELS cleared levels (not a line a replay
    // repeats: the memory differs between runs).
    explicit AttemptReporter(GameApplication& application, LineSink print, bool stats = false);
    ~AttemptReporter();
    AttemptReporter(const AttemptReporter&) = delete;
    AttemptReporter& operator=(const AttemptReporter&) = delete;

    // Starts watching the game's signals; once, after the application is built.
    void Start();
    // Once per frame, before the application steps: notices a new game scene (a new attempt, or the same one
    // back from the skin shop) and what is applied in the shop.
    void Observe();
    // Prints the last line; later calls do nothing.
    void Finish();

    std::int32_t cleared() const;
    std::int32_t attempts() const;
    bool finished() const;
    // The lines a replay of this run must print again: the attempt lines and the last line, in order.
    std::span<const std::string> lines() const;

    // Cleared levels between two "stats:" lines.
    static constexpr std::int32_t STATS_LEVELS = 100;

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace clackway
