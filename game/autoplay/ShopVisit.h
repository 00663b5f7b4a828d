#pragma once
// One seeded visit of the autoplay driver to the skin shop, played through the real pointer. In order: it buys
// while the coin page can, sometimes watches the coin advert, turns to the reward page by a swipe, a flick or the
// paging button and there watches the advert when the driver wants adverts, sometimes looks at the key page,
// sometimes applies an owned skin of the shown page, and goes back. It acts only while the shop takes input and has
// been quiet for a moment (roulettes, adverts and slides lock the input), touches nothing while an advert shows, and
// goes back after VISIT_FRAMES whatever it was doing.
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}
namespace engine::ui {
class PointerSource;
}

namespace clackway {

class AutoplayRng;
class SelectSkinController;
class SkinSaveData;

// The driver's hands, as a visit uses them.
class AutoplayHands {
public:
    virtual ~AutoplayHands() = default;
    // Presses the named object's centre when it is tappable now and releases it on the next frame; false, and no
    // press, otherwise.
    virtual bool TryTap(engine::Scene& scene, std::string_view name) = 0;
    // Presses a screen point (pixels, y up) and releases it on the next frame.
    virtual void TapAt(glm::vec2 at) = 0;
    // The raw pointer, for drags.
    virtual engine::ui::PointerSource& pointer() = 0;
};

// What the shop visits of one attempt brought, skin codes in the order they came (the AttemptReporter reads it from
// the skin record).
struct ShopHaul {
    std::vector<std::string> bought;
    std::vector<std::string> won;
    std::vector<std::string> applied;

    // For the attempt line: ", bought Wood, won Candy, applied Marble", or nothing when nothing came.
    std::string Describe() const;
    void Clear();
};

class ShopVisit {
public:
    // The visit's steps, in the order they are taken.
    enum class Step : std::int32_t {
        Buy,
        CoinAdvert,
        ToRewardPage,
        RewardAdvert,
        ToKeyPage,
        ApplySkin,
        Leave,
        // Back was tapped; the game scene is on its way.
        Leaving,
    };
    // How a page is turned to the next one.
    enum class PageTurn : std::int32_t { Swipe, Flick, Button };

    // The driver's pace, in frames: between two taps, before a new scene is touched, and how long an advert
    // button is waited for.
    struct Pace {
        std::int64_t tapInterval = 20;
        std::int64_t settleFrames = 30;
        std::int64_t advertPatience = 3 * 60;
    };

    // Longest visit: then it goes back whatever it was doing.
    static constexpr std::int64_t VISIT_FRAMES = 40 * 60;
    // Frames the shop must take input, with no advert showing, before the next action: a roulette or an advert
    // that is about to lock the input gets the time to do so.
    static constexpr std::int64_t QUIET_FRAMES = 10;
    // A slow drag covers this much of a page width, over SWIPE_FRAMES; a flick FLICK_PAGES over FLICK_FRAMES.
    static constexpr float SWIPE_PAGES = 0.65f;
    static constexpr int SWIPE_FRAMES = 36;
    static constexpr float FLICK_PAGES = 0.12f;
    static constexpr int FLICK_FRAMES = 6;
    // Turns of a page tried before the visit moves on without it.
    static constexpr int PAGE_TURN_TRIES = 3;
    // Taps on the buy button that bought nothing before the visit moves on.
    static constexpr int BUY_TRIES = 2;

    // Draws every choice of the visit from the driver's generator; `frame` is the frame the shop appeared in and
    // `skins` the record as the visit begins.
    ShopVisit(AutoplayRng& rng, bool wantsAdvert, Pace pace, std::int64_t frame, const SkinSaveData& skins);

    // One frame with the shop on top, before the engine steps; true when the hands did something.
    bool Act(engine::Scene& scene, AutoplayHands& hands, std::int64_t frame);

    Step step() const noexcept { return _step; }

private:
    // A drag in progress: pressed at `from`, moved evenly to `to` over `frames` frames, released there.
    struct Drag {
        glm::vec2 from{0.0f};
        glm::vec2 to{0.0f};
        int frames = 1;
        int done = 0;
    };

    bool Quiet(std::int64_t frame);
    bool TakeStep(engine::Scene& scene, const SelectSkinController* controller, AutoplayHands& hands,
                  std::int64_t frame);
    // Turns towards page `target`: the seeded way first, then the paging button. True when the page is shown.
    bool TurnPage(engine::Scene& scene, const SelectSkinController& controller, AutoplayHands& hands, int target,
                  PageTurn turn);
    // Starts a leftward drag over the shown page covering `pages` page widths in `frames` frames.
    bool StartDrag(const SelectSkinController& controller, float pages, int frames);
    bool ApplySkin(const SelectSkinController& controller, AutoplayHands& hands);
    void MoveTo(Step step);
    void FeedDrag(AutoplayHands& hands);

    const SkinSaveData& _skins;
    Pace _pace;
    std::int64_t _since;
    std::int64_t _stepSince;
    std::int64_t _lastAction;
    std::int64_t _quietFrames = 0;
    Step _step = Step::Buy;
    int _stepTries = 0;
    std::optional<Drag> _drag;

    // The seeded choices.
    bool _wantsAdvert;
    bool _wantsCoinAdvert;
    PageTurn _toRewardPage;
    bool _visitsKeyPage;
    PageTurn _toKeyPage;
    bool _appliesSkin;
    double _applyPick;

    bool _coinAdvertDone = false;
    // The record's purchase count when the buy button was last found to have worked.
    std::int32_t _purchasesSeen = 0;
};

}  // namespace clackway
