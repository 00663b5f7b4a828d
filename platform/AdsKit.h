#pragma once
// Desktop stand-in of the publisher kit's advert layer over its ads-mediation service. Adverts are simulated but
// behave like the real ones: the mediation starts, reports itself initialised once (then the publisher kit's
// "initialised" notification follows), the banner, interstitial and rewarded adverts become ready after a load
// delay, a show reports displayed, clicked, hidden, failed and reward through its request, and a shown advert is
// used up and loads again. Time only passes through Advance (the AdsKitDriver calls it with each frame's real
// time), so the kit never sleeps and runs identically headless.
//
// Modes: Ready (every advert loads and pays; the default), Never (no advert ever loads), Fail (adverts load but
// fail to display), Skip (rewarded adverts are closed before their reward; others behave as in Ready).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/EngineSystem.h"
#include "platform/ShowAdRequest.h"

namespace engine {
class Engine;
}

namespace platform {

class PublisherKit;

// The kit's timing, in seconds of real time, and what a rewarded advert pays.
struct AdsKitSettings {
    // From the kit's start to the mediation's initialised callback and the kit's initialised notification.
    float initDelay = 0.5f;
    // From the mediation's start, or from the end of an advert's last showing, until it is ready again.
    float loadDelay = 1.0f;
    // How long an interstitial stays on screen before it closes itself.
    float interstitialDuration = 2.0f;
    // How long a rewarded advert plays before it pays and closes.
    float rewardedDuration = 3.0f;
    // In Skip mode: when a rewarded advert is closed, unpaid.
    float rewardedSkipAfter = 1.0f;
    // What every rewarded advert pays.
    AdReward reward{"Reward", 1};
};

class AdsKit {
public:
    // How the simulated adverts behave.
    enum class Mode : std::int32_t { Ready = 0, Never = 1, Fail = 2, Skip = 3 };
    // The three kinds of advert.
    enum class AdKind : std::int32_t { Banner = 0, Interstitial = 1, Rewarded = 2 };

    using Settings = AdsKitSettings;

    // One showing the kit has handled, in order: what it was, for which level, and how it ended.
    struct ShowRecord {
        AdKind kind;
        std::int32_t level;
        bool displayed = false;
        bool rewarded = false;
        // The failure's error code, 0 when it did not fail.
        std::int32_t errorCode = 0;
        // Still on screen (or about to appear).
        bool open = true;
    };

    // Error codes of OnFailedToDisplay.
    static constexpr std::int32_t ERROR_NOT_READY = -1;
    static constexpr std::int32_t ERROR_ALREADY_SHOWING = -2;
    static constexpr std::int32_t ERROR_DISPLAY_FAILED = -3;

    static constexpr std::string_view BANNER_UNIT_ID = "desktop-banner";
    static constexpr std::string_view INTERSTITIAL_UNIT_ID = "desktop-interstitial";
    static constexpr std::string_view REWARDED_UNIT_ID = "desktop-rewarded";

    // The modes' names as ParseMode reads them, in the order of Mode.
    static constexpr std::array<std::string_view, 4> MODE_NAMES{"ready", "never", "fail", "skip"};

    // The process-wide kit, over the process-wide publisher kit. While an engine runs, this also makes sure that
    // engine drives the kit (AdsKitDriver), so adverts advance with its frames.
    static AdsKit& Instance();

    explicit AdsKit(PublisherKit& publisherKit, Settings settings = {}, Mode mode = Mode::Ready);
    AdsKit(const AdsKit&) = delete;
    AdsKit& operator=(const AdsKit&) = delete;

    // The mode named by the text ("ready", "never", "fail", "skip"; exact, lower case), or nothing.
    static std::optional<Mode> TryParseMode(std::string_view text);
    // The same; an unknown name throws engine::ArgumentError("mode") listing the known ones.
    static Mode ParseMode(std::string_view text);
    static std::string_view ModeName(Mode mode);

    Mode mode() const { return _mode; }
    // Switches the behaviour from now on. Never drops every loaded advert; the others start loading what is
    // not loaded. An advert on screen finishes as it started.
    void SetMode(Mode mode);
    const Settings& settings() const { return _settings; }

    // Back to a kit that has just started: time 0, nothing initialised or loaded, no banner, no showing, no
    // history, no pending callbacks. The publisher kit is left alone.
    void Reset(Settings settings = {}, Mode mode = Mode::Ready);

    // Lets the given seconds of real time pass (negative counts as 0) and delivers what falls due, in time order.
    void Advance(float seconds);
    // Real time the kit has seen since its start.
    double now() const { return _now; }

    // The ads-mediation service has reported itself initialised.
    bool isMediationInitialized() const { return _mediationInitialized; }
    // Calls back once when the mediation reports itself initialised; at once if it already has.
    void OnMediationInitialized(std::function<void()> callback);

    bool IsBannerReady() const { return IsReady(AdKind::Banner); }
    bool IsInterstitialReady() const { return IsReady(AdKind::Interstitial); }
    bool IsRewardedVideoReady() const { return IsReady(AdKind::Rewarded); }

    // Asks for the banner; it appears (OnDisplayed on the request, if any) as soon as one is loaded. In Fail mode
    // it reports OnFailedToDisplay instead and stays away.
    void ShowBanner(std::shared_ptr<ShowAdRequest> request = nullptr);
    // Takes the banner away (OnHidden on its request if it was visible).
    void HideBanner();
    void SetBannerBackgroundColor(engine::Color color) { _bannerBackground = color; }
    engine::Color bannerBackgroundColor() const { return _bannerBackground; }
    bool isBannerRequested() const { return _bannerRequested; }
    bool isBannerVisible() const { return _bannerVisible; }

    // Shows a full-screen advert for the level (-1: none). A null request throws engine::ArgumentError
    // ("request"). Notifications come from later Advance calls, never from inside these calls.
    void ShowInterstitial(std::shared_ptr<ShowAdRequest> request, std::int32_t level);
    void ShowRewardedVideo(std::shared_ptr<ShowAdRequest> request, std::int32_t level);

    // A full-screen advert is on screen or about to appear.
    bool isShowing() const { return _showing.has_value(); }
    // The kind of that advert; nothing when none is showing.
    std::optional<AdKind> showingKind() const;
    // Seconds of real time until the advert on screen closes by itself; nothing unless one is displayed.
    std::optional<double> showingSecondsLeft() const;
    // Whether the advert on screen pays when it runs to its end.
    bool showingPays() const { return _showing && _showing->pays; }
    // The player taps the advert on screen (OnClicked); nothing when none is displayed.
    void ClickShowing();
    // The player closes the advert on screen early (OnHidden; a rewarded advert has not paid yet).
    void CloseShowing();

    // Every showing asked for since the start, in order.
    const std::vector<ShowRecord>& history() const { return _history; }

private:
    struct Slot {
        bool loaded = false;
        // Loading runs from loadStart; the advert is ready once the load delay has passed.
        bool loading = false;
        double loadStart = 0.0;
    };
    // A full-screen advert that displays (or has displayed) and closes later.
    struct Showing {
        std::shared_ptr<ShowAdRequest> request;
        AdKind kind = AdKind::Interstitial;
        std::size_t record = 0;
        std::string_view unitId;
        // The Advance call in which it was asked for: it appears in a later one.
        std::uint64_t askedIn = 0;
        double askedAt = 0.0;
        double duration = 0.0;
        bool pays = false;
        bool displayed = false;
        double closesAt = 0.0;
    };
    // A show that fails: reported in the next Advance call.
    struct Failure {
        std::shared_ptr<ShowAdRequest> request;
        AdKind kind = AdKind::Interstitial;
        std::size_t record = 0;
        std::int32_t errorCode = 0;
        std::uint64_t askedIn = 0;
        double askedAt = 0.0;
        // The advert was used up by the attempt and loads again once it is reported.
        bool reloads = false;
    };

    static std::string_view UnitIdOf(AdKind kind);
    static void Validate(const Settings& settings);
    bool IsReady(AdKind kind) const;
    Slot& SlotOf(AdKind kind) { return _slots[static_cast<std::size_t>(kind)]; }
    const Slot& SlotOf(AdKind kind) const { return _slots[static_cast<std::size_t>(kind)]; }
    void StartFullScreen(std::shared_ptr<ShowAdRequest> request, std::int32_t level, AdKind kind);
    void StartLoading(Slot& slot);
    bool BannerDue() const;
    // The earliest time at which something is due (infinity when nothing is).
    double NextDueTime() const;
    // Delivers one step of what is due at the current time.
    void ProcessDue();
    void InitializeMediation();
    void DeliverFailures();
    void UpdateBanner();
    void FinishShowing(bool rewarded);

    PublisherKit& _publisherKit;
    Settings _settings;
    Mode _mode;
    double _now = 0.0;
    // Counts Advance calls (1 during the first), so that what is asked for in one is delivered in a later one.
    std::uint64_t _advanceSerial = 0;
    // Counts resets, so that a Reset from inside a notification ends the Advance that delivered it.
    std::uint64_t _generation = 0;
    bool _mediationInitialized = false;
    std::vector<std::function<void()>> _mediationCallbacks;
    std::array<Slot, 3> _slots{};
    bool _bannerRequested = false;
    std::uint64_t _bannerAskedIn = 0;
    bool _bannerVisible = false;
    bool _bannerFailReported = false;
    std::shared_ptr<ShowAdRequest> _bannerRequest;
    engine::Color _bannerBackground{0, 0, 0, 0};
    std::optional<Showing> _showing;
    std::vector<Failure> _failures;
    std::vector<ShowRecord> _history;
};

// Drives an ads kit from an engine's frame loop: after the components' Update, the kit advances by the frame's
// unscaled time, so adverts run on while the game's time scale is 0.
class AdsKitDriver final : public engine::EngineSystem {
public:
    explicit AdsKitDriver(AdsKit& kit) : _kit(kit) {}
    void OnUpdate() override;
    AdsKit& kit() const { return _kit; }

    // The engine's driver of the kit, added on first use (one per engine; a second kit is not driven).
    static AdsKitDriver& EnsureOn(engine::Engine& engine, AdsKit& kit = AdsKit::Instance());

private:
    AdsKit& _kit;
};

}  // namespace platform
