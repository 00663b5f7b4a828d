/*
 * Simulates adverts on a clock that moves only in Advance, which jumps from one due time to the
 * next and lets ProcessDue deliver what is due there. Show calls merely record what was asked,
 * stamped with the current Advance count, and their outcome is delivered by a later Advance. The
 * slots hold what is loaded: a full-screen show uses its slot up, and finishing or failing starts
 * the load again. Handlers may call back into the kit, so state is updated before a notification
 * goes out, and a changed generation count tells the running code that a handler has reset
 * everything.
 */
#include "platform/AdsKit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/PublisherKit.h"

namespace platform {

namespace {
// Infinity compares greater than any finite target, so having nothing due ends the loop in
// Advance.
constexpr double NEVER = std::numeric_limits<double>::infinity();
}

// The instance is handed to EnsureOn explicitly, because that function's default argument would
// call back into Instance.
AdsKit& AdsKit::Instance() {
    static AdsKit instance(PublisherKit::Instance());
    // Whoever reaches the kit while an engine runs gets adverts that advance with its frames (tests and the app
    // make one engine after another; each gets its own driver).
    if (engine::Engine* current = engine::Engine::Current()) AdsKitDriver::EnsureOn(*current, instance);
    return instance;
}

AdsKit::AdsKit(PublisherKit& publisherKit, Settings settings, Mode mode)
    : _publisherKit(publisherKit), _settings(std::move(settings)), _mode(mode) {
    // Checks the member, since the parameter has already been moved from.
    Validate(_settings);
}

void AdsKit::Validate(const Settings& settings) {
    for (const float value : {settings.initDelay, settings.loadDelay, settings.interstitialDuration,
                              settings.rewardedDuration, settings.rewardedSkipAfter}) {
        // The negated comparison also rejects NaN, which fails every ordering test; isfinite then
        // rejects infinity.
        if (!(value >= 0.0f) || !std::isfinite(value))
            throw engine::ArgumentOutOfRangeError("settings", "delays and durations must be finite seconds, 0 or more");
    }
}

std::optional<AdsKit::Mode> AdsKit::TryParseMode(std::string_view text) {
    // The index found is the enumeration value, so MODE_NAMES must stay in the order of Mode.
    for (std::size_t i = 0; i < MODE_NAMES.size(); ++i)
        if (MODE_NAMES[i] == text) return static_cast<Mode>(i);
    return std::nullopt;
}

AdsKit::Mode AdsKit::ParseMode(std::string_view text) {
    if (auto mode = TryParseMode(text)) return *mode;
    throw engine::ArgumentError("mode",
                                fmt::format("unknown ads mode \"{}\"; known: {}", text, fmt::join(MODE_NAMES, ", ")));
}

std::string_view AdsKit::ModeName(Mode mode) {
    const auto index = static_cast<std::size_t>(mode);
    return index < MODE_NAMES.size() ? MODE_NAMES[index] : std::string_view("unknown");
}

std::string_view AdsKit::UnitIdOf(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return BANNER_UNIT_ID;
        case AdKind::Interstitial:
            return INTERSTITIAL_UNIT_ID;
        case AdKind::Rewarded:
            return REWARDED_UNIT_ID;
    }
    return {};
}

void AdsKit::SetMode(Mode mode) {
    if (mode == _mode) return;
    const Mode previous = _mode;
    _mode = mode;
    engine::Log::Info("[AdsKit] mode {}", ModeName(mode));
    if (mode == Mode::Never) {
        // Only loaded is cleared. A slot keeps its loading flag, so it can load again once the
        // mode changes back.
        for (Slot& slot : _slots) slot.loaded = false;
        // The request and _bannerRequested stay, so the banner returns by itself after Never ends
        // and its slot has loaded.
        if (_bannerVisible) {
            _bannerVisible = false;
            if (auto request = _bannerRequest) request->OnHidden.Invoke(std::string(BANNER_UNIT_ID));
        }
        return;
    }
    _bannerFailReported = false;
    // Time went on during Never, so an old loadStart would make the advert ready at once.
    // Restarting from now makes it wait the full load delay.
    if (previous == Mode::Never)
        for (Slot& slot : _slots)
            if (slot.loading) slot.loadStart = _now;
}

// Validation comes first, so bad settings throw and leave the kit as it was. _advanceSerial keeps
// counting: a show asked for after a reset inside a handler still waits for the next Advance.
void AdsKit::Reset(Settings settings, Mode mode) {
    Validate(settings);
    _settings = std::move(settings);
    _mode = mode;
    _now = 0.0;
    ++_generation;
    _mediationInitialized = false;
    _mediationCallbacks.clear();
    _slots = {};
    _bannerRequested = false;
    _bannerVisible = false;
    _bannerFailReported = false;
    _bannerRequest.reset();
    _bannerBackground = engine::Color{0, 0, 0, 0};
    _showing.reset();
    _failures.clear();
    _history.clear();
}

void AdsKit::OnMediationInitialized(std::function<void()> callback) {
    if (!callback) return;
    // InitializeMediation sets this flag before it runs the waiting callbacks, so one registered
    // from inside a callback runs immediately instead of being lost.
    if (_mediationInitialized) {
        callback();
        return;
    }
    _mediationCallbacks.push_back(std::move(callback));
}

bool AdsKit::IsReady(AdKind kind) const {
    return _mode != Mode::Never && _mediationInitialized && SlotOf(kind).loaded;
}

std::optional<AdsKit::AdKind> AdsKit::showingKind() const {
    if (!_showing) return std::nullopt;
    return _showing->kind;
}

std::optional<double> AdsKit::showingSecondsLeft() const {
    if (!_showing || !_showing->displayed) return std::nullopt;
    return std::max(0.0, _showing->closesAt - _now);
}

void AdsKit::ShowBanner(std::shared_ptr<ShowAdRequest> request) {
    // Asking again with the request that is already on screen changes nothing, so it gets no
    // second OnDisplayed.
    if (_bannerRequested && _bannerVisible && request == _bannerRequest) return;
    _bannerRequest = std::move(request);
    _bannerRequested = true;
    _bannerAskedIn = _advanceSerial;
    _bannerFailReported = false;
    // A new request hears of the banner afresh: it appears for it in the next Advance.
    _bannerVisible = false;
}

void AdsKit::HideBanner() {
    const bool wasVisible = _bannerVisible;
    _bannerRequested = false;
    _bannerVisible = false;
    // The request is taken out and the state cleared before OnHidden, so a handler can call
    // ShowBanner without its new request being wiped.
    auto request = std::move(_bannerRequest);
    _bannerRequest.reset();
    if (wasVisible && request) request->OnHidden.Invoke(std::string(BANNER_UNIT_ID));
}

void AdsKit::ShowInterstitial(std::shared_ptr<ShowAdRequest> request, std::int32_t level) {
    StartFullScreen(std::move(request), level, AdKind::Interstitial);
}

void AdsKit::ShowRewardedVideo(std::shared_ptr<ShowAdRequest> request, std::int32_t level) {
    StartFullScreen(std::move(request), level, AdKind::Rewarded);
}

// Each accepted call adds a history record, even if the show fails, and the record's index links
// the later outcome to it. Failures are queued here, not reported, so the caller is never notified
// from inside its own call.
void AdsKit::StartFullScreen(std::shared_ptr<ShowAdRequest> request, std::int32_t level, AdKind kind) {
    if (!request) throw engine::ArgumentError("request", "a show needs a request to report to");
    const std::size_t record = _history.size();
    _history.push_back(ShowRecord{kind, level});
    // Moves the request away, so each use must return straight after it.
    auto fail = [&](std::int32_t code, bool reloads) {
        _failures.push_back(Failure{std::move(request), kind, record, code, _advanceSerial, _now, reloads});
    };
    if (_showing) return fail(ERROR_ALREADY_SHOWING, false);
    if (!IsReady(kind)) return fail(ERROR_NOT_READY, false);
    Slot& slot = SlotOf(kind);
    // The advert is used up from here on. Loading stays off until FinishShowing or DeliverFailures
    // starts it again, so no new advert of this kind gets ready during the show.
    slot.loaded = false;
    slot.loading = false;
    if (_mode == Mode::Fail) return fail(ERROR_DISPLAY_FAILED, true);

    Showing showing;
    showing.request = std::move(request);
    showing.kind = kind;
    showing.record = record;
    showing.unitId = UnitIdOf(kind);
    showing.askedIn = _advanceSerial;
    showing.askedAt = _now;
    if (kind == AdKind::Rewarded) {
        // Whether it pays is fixed now, so a later SetMode does not alter a running advert. By
        // default it plays 3 s and pays, or in Skip mode closes unpaid after 1 s.
        showing.pays = _mode != Mode::Skip;
        showing.duration = showing.pays ? _settings.rewardedDuration : _settings.rewardedSkipAfter;
    } else {
        showing.duration = _settings.interstitialDuration;
    }
    _showing = std::move(showing);
}

void AdsKit::ClickShowing() {
    if (!_showing || !_showing->displayed) return;
    // The copy keeps the request alive if the click handler closes the advert or resets the kit.
    auto request = _showing->request;
    request->OnClicked.Invoke(std::string(_showing->unitId));
}

void AdsKit::CloseShowing() {
    if (!_showing || !_showing->displayed) return;
    FinishShowing(false);
}

void AdsKit::StartLoading(Slot& slot) {
    slot.loading = true;
    slot.loadStart = _now;
}

bool AdsKit::BannerDue() const {
    // A banner asked for before the first Advance is stamped 0 and can appear during that call,
    // when the count is 1. One asked for by a handler within a call waits for the next.
    if (!_bannerRequested || _bannerVisible || _bannerAskedIn >= _advanceSerial) return false;
    if (!IsReady(AdKind::Banner)) return false;
    return !(_mode == Mode::Fail && _bannerFailReported);
}

// Must agree with ProcessDue on what is due: a time reported here that ProcessDue does not act on
// would keep Advance looping forever. Hence the same askedIn tests in both. Times may lie in the
// past, such as a failure's askedAt.
double AdsKit::NextDueTime() const {
    double due = _mediationInitialized ? NEVER : _settings.initDelay;
    if (_mode != Mode::Never)
        for (const Slot& slot : _slots)
            if (!slot.loaded && slot.loading) due = std::min(due, slot.loadStart + _settings.loadDelay);
    for (const Failure& failure : _failures)
        if (failure.askedIn < _advanceSerial) due = std::min(due, failure.askedAt);
    if (_showing) {
        if (_showing->displayed)
            due = std::min(due, _showing->closesAt);
        else if (_showing->askedIn < _advanceSerial)
            due = std::min(due, _showing->askedAt);
    }
    if (BannerDue()) due = std::min(due, _now);
    return due;
}

// On a fresh kit with default settings and a banner requested, Advance(2) initialises the
// mediation at 0.5, loads the slots and shows the banner at 1.5, then ends at 2.
void AdsKit::Advance(float seconds) {
    ++_advanceSerial;
    // Infinity counts as 0 like NaN and negative values, since an infinite target would never be
    // passed by a due time. A call of 0 seconds still raises the count and so delivers waiting
    // shows.
    const double target = _now + (seconds > 0.0f && std::isfinite(seconds) ? seconds : 0.0f);
    const std::uint64_t generation = _generation;
    for (;;) {
        const double due = NextDueTime();
        if (due > target) break;
        // The clock never runs backwards, even when the due time has already passed.
        _now = std::max(_now, due);
        ProcessDue();
        // A handler reset the kit: what this call was delivering no longer exists.
        if (_generation != generation) return;
    }
    _now = target;
}

// Returns after the start of the mediation, a display or a close, so that Advance works out the
// next due time from whatever the handlers changed.
void AdsKit::ProcessDue() {
    if (!_mediationInitialized && _settings.initDelay <= _now) {
        InitializeMediation();
        return;
    }
    if (_mode != Mode::Never)
        for (Slot& slot : _slots)
            if (!slot.loaded && slot.loading && slot.loadStart + _settings.loadDelay <= _now) slot.loaded = true;

    const std::uint64_t generation = _generation;
    DeliverFailures();
    if (_generation != generation) return;

    if (_showing && !_showing->displayed && _showing->askedIn < _advanceSerial && _showing->askedAt <= _now) {
        _showing->displayed = true;
        // The duration counts from the moment of display, not from the request.
        _showing->closesAt = _now + _showing->duration;
        _history[_showing->record].displayed = true;
        // A handler may close the advert, which empties _showing, so the call goes through its own
        // copy of the request.
        auto request = _showing->request;
        request->OnDisplayed.Invoke(std::string(_showing->unitId));
        return;
    }
    if (_showing && _showing->displayed && _showing->closesAt <= _now) {
        FinishShowing(_showing->pays);
        return;
    }
    UpdateBanner();
}

void AdsKit::InitializeMediation() {
    _mediationInitialized = true;
    for (Slot& slot : _slots) StartLoading(slot);
    engine::Log::Debug("[AdsKit] mediation initialized (mode {})", ModeName(_mode));
    const std::uint64_t generation = _generation;
    // Iterating over a local list keeps the loop valid if a callback resets the kit.
    auto callbacks = std::move(_mediationCallbacks);
    _mediationCallbacks.clear();
    for (auto& callback : callbacks) {
        callback();
        if (_generation != generation) return;
    }
    // The publisher kit starts once per process; a kit reset by tests does not announce it again.
    if (!_publisherKit.isInitialized()) _publisherKit.NotifyInitialized();
}

void AdsKit::DeliverFailures() {
    if (_failures.empty()) return;
    std::vector<Failure> due;
    // Entries not yet due move to the front and stay queued; the due ones gather behind keep. Both
    // groups keep the order in which they were asked for.
    auto keep = std::stable_partition(_failures.begin(), _failures.end(), [this](const Failure& f) {
        return !(f.askedIn < _advanceSerial && f.askedAt <= _now);
    });
    if (keep == _failures.end()) return;
    // Due entries leave the queue before any handler runs, because a handler may ask for another
    // show and add a failure to it.
    due.assign(std::make_move_iterator(keep), std::make_move_iterator(_failures.end()));
    _failures.erase(keep, _failures.end());
    const std::uint64_t generation = _generation;
    for (Failure& failure : due) {
        // This reference is valid only until the notification: a handler that asks for a show
        // grows _history and may move its records.
        ShowRecord& record = _history[failure.record];
        record.errorCode = failure.errorCode;
        record.open = false;
        if (failure.reloads) StartLoading(SlotOf(failure.kind));
        engine::Log::Debug("[AdsKit] {} failed to display, error {}", UnitIdOf(failure.kind), failure.errorCode);
        failure.request->OnFailedToDisplay.Invoke(std::string(UnitIdOf(failure.kind)), failure.errorCode);
        if (_generation != generation) return;
    }
}

void AdsKit::UpdateBanner() {
    if (!BannerDue()) return;
    auto request = _bannerRequest;
    if (_mode == Mode::Fail) {
        // Set before reporting, so BannerDue turns false and Advance can move on. The failure is
        // reported once until a new request or mode switch clears the flag.
        _bannerFailReported = true;
        if (request) request->OnFailedToDisplay.Invoke(std::string(BANNER_UNIT_ID), ERROR_DISPLAY_FAILED);
        return;
    }
    // The banner's slot stays loaded, so after HideBanner a new request can be shown without
    // another load delay.
    _bannerVisible = true;
    if (request) request->OnDisplayed.Invoke(std::string(BANNER_UNIT_ID));
}

// The showing is moved out and cleared before any notification, so a handler can already start an
// advert of another kind; the same kind has only just begun loading. The reward comes before
// OnHidden, and a reset in the reward handler cancels OnHidden.
void AdsKit::FinishShowing(bool rewarded) {
    Showing showing = std::move(*_showing);
    _showing.reset();
    ShowRecord& record = _history[showing.record];
    record.rewarded = rewarded;
    record.open = false;
    StartLoading(SlotOf(showing.kind));
    const std::string unitId(showing.unitId);
    const std::uint64_t generation = _generation;
    if (rewarded) {
        showing.request->OnReceivedReward.Invoke(unitId, _settings.reward);
        if (_generation != generation) return;
    }
    showing.request->OnHidden.Invoke(unitId);
}

void AdsKitDriver::OnUpdate() {
    _kit.Advance(engine::Time::unscaledDeltaTime());
}

// An existing driver is returned whatever kit is passed, which keeps repeated calls from Instance
// from adding more.
AdsKitDriver& AdsKitDriver::EnsureOn(engine::Engine& engine, AdsKit& kit) {
    if (auto* driver = engine.GetSystem<AdsKitDriver>()) return *driver;
    return engine.AddSystem<AdsKitDriver>(kit);
}

}  // namespace platform
