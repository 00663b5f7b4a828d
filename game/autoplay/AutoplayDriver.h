#pragma once
// The built-in player: plays the real game through its real input (drags on the canvas, taps on prompts and
// buttons), steering along each level's route, tapping to topple at the goal and answering every result scene's
// offer from its seed. With a mistake rate it fails on purpose now and then (off an edge, into a wall or into its own
// line), then continues or retries like a player would. Now and then, and always when a coin skin is affordable, it
// visits the skin shop before it steers (see ShopVisit). Its AttemptReporter prints one line per finished attempt,
// naming the skins a shop visit bought, won or applied; the driver stops when enough levels are cleared or the
// attempts run out.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace clackway {

class AttemptReporter;
class GameApplication;

class AutoplayDriver {
public:
    // What the run should do.
    struct Options {
        // Levels to clear in this run, going on from wherever the saved progress stands.
        std::int32_t levels = 3;
        // Seed of the driver's own choices (the advert offers, the chests, the mistakes, the shop visits).
        std::uint32_t seed = 1;
        // Chance per attempt of a deliberate failure.
        float mistakes = 0.0f;
        // Attempts after which the driver gives up; 0: a generous default from the level count.
        std::int32_t maxAttempts = 0;
        // Prints a "stats:" line with the resident memory every STATS_LEVELS cleared levels.
        bool stats = false;
        // Moves the ads kit to the next advert mode (ready, skip, fail, never) at the start of every attempt, so that
        // a long run meets every way an advert can go.
        bool rotateAds = false;
    };

    // How the run ended.
    struct Result {
        std::int32_t cleared = 0;
        std::int32_t attempts = 0;
        // The attempts or the time ran out before enough levels were cleared.
        bool gaveUp = false;
        // What went wrong when the run stalled (empty otherwise).
        std::string stall;
    };

    // Receives each report line (without a line break).
    using LineSink = std::function<void(std::string_view)>;
    // Called in each frame right before the application steps.
    using FrameHook = std::function<void()>;
    // Hears the answer the driver gives the phone's review dialog, just before it gives it.
    using ReviewSink = std::function<void(bool positive)>;

    AutoplayDriver(GameApplication& application, Options options, LineSink print);
    ~AutoplayDriver();
    AutoplayDriver(const AutoplayDriver&) = delete;
    AutoplayDriver& operator=(const AutoplayDriver&) = delete;

    // Start(), then Step() until the run is over.
    Result Run();

    // Starts the application and begins watching the game; once only.
    void Start();
    // One frame: the driver's hands, the reporter's look, the before-step hook, then the application. False, and
    // nothing stepped, once the run is over (enough levels cleared, the attempts used up, a stall, or the game quit);
    // the first such call prints the last line "cleared N of M attempts".
    bool Step();
    // The run so far.
    const Result& result() const;
    // The watcher that prints the run's lines.
    const AttemptReporter& reporter() const;
    AttemptReporter& reporter();
    void setBeforeStep(FrameHook hook);
    void setReviewAnswered(ReviewSink sink);

    // Frames the driver lets pass without any progress before it calls the run stalled.
    static constexpr std::int64_t STALL_FRAMES = 60 * 120;

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace clackway
