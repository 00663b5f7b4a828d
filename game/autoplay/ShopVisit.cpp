/*
 * Plays a shop visit as a step machine that Act advances once per frame. A running drag is fed
 * first; otherwise Quiet must agree, then the time limit is checked, and TakeStep runs until a
 * step acts or has to wait. The random choices are drawn in the constructor, so later code only
 * reads them. MoveTo changes the step and clears the try counter that the buying, advert and
 * paging steps share.
 */
#include "game/autoplay/ShopVisit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/autoplay/AutoplayRng.h"
#include "game/progression/SkinMasterVO.h"
#include "game/progression/SkinSaveData.h"
#include "game/progression/select_skin/SelectSkinController.h"
#include "game/progression/select_skin/SkinItemCell.h"
#include "game/progression/select_skin/SkinPageBase.h"
#include "game/scenes/SceneBuilding.h"
#include "game/scenes/SelectSkinScene.h"
#include "platform/AdsKit.h"

namespace clackway {

namespace {

// Indices into the controller's page list. The visit goes through them in rising order, because
// its turns only go right.
constexpr int COIN_PAGE = 0;
constexpr int REWARD_PAGE = 1;
constexpr int KEY_PAGE = 2;

// Chances of the visit's optional actions.
constexpr double COIN_ADVERT_CHANCE = 1.0 / 3.0;
constexpr double KEY_PAGE_CHANCE = 0.5;
constexpr double APPLY_SKIN_CHANCE = 0.5;

const SelectSkinController* FindController(engine::Scene& scene) {
    engine::GameObject* object = scenes::FindObject(scene, std::string(SelectSkinSceneObjects::CONTROLLER));
    return object ? object->GetComponent<SelectSkinController>() : nullptr;
}

// Null for an index outside the list; an entry may be null too, so callers test the result.
const SkinPageBase* ShownPage(const SelectSkinController& controller) {
    const int index = controller.currentPage();
    const auto& pages = controller.pages();
    if (index < 0 || static_cast<std::size_t>(index) >= pages.size()) return nullptr;
    return pages[static_cast<std::size_t>(index)];
}

glm::vec2 CentreOf(SkinItemCell& cell) {
    return cell.rectTransform().worldRect().center();
}

}  // namespace

// Every code carries its own label and leading comma: two purchases give ", bought Wood, bought
// Oak".
std::string ShopHaul::Describe() const {
    std::string text;
    for (const std::string& code : bought) text += fmt::format(", bought {}", code);
    for (const std::string& code : won) text += fmt::format(", won {}", code);
    for (const std::string& code : applied) text += fmt::format(", applied {}", code);
    return text;
}

void ShopHaul::Clear() {
    bought.clear();
    won.clear();
    applied.clear();
}

// The draws run in the order the header declares the members, and all are made even if a choice
// goes unused; reordering them changes what a seed plays. _lastAction starts one tap interval
// back, so only the settle and quiet waits delay the first action. The skin record is held by
// reference and must outlive the visit.
ShopVisit::ShopVisit(AutoplayRng& rng, bool wantsAdvert, Pace pace, std::int64_t frame, const SkinSaveData& skins)
    : _skins(skins),
      _pace(pace),
      _since(frame),
      _stepSince(frame),
      _lastAction(frame - pace.tapInterval),
      _wantsAdvert(wantsAdvert),
      _wantsCoinAdvert(rng.Chance(COIN_ADVERT_CHANCE)),
      _toRewardPage(static_cast<PageTurn>(rng.Below(3))),
      _visitsKeyPage(rng.Chance(KEY_PAGE_CHANCE)),
      _toKeyPage(rng.Chance(0.5) ? PageTurn::Flick : PageTurn::Button),
      _appliesSkin(rng.Chance(APPLY_SKIN_CHANCE)),
      _applyPick(rng.Unit()) {
    _purchasesSeen = skins.rouletteCount();
}

// Counts a frame per call, so it must run at most once a frame. Only a missing event system or a
// showing advert resets the count; the settle and tap waits leave it running. With the default
// pace, a tap at frame 100 allows the next at 120 at the earliest.
bool ShopVisit::Quiet(std::int64_t frame) {
    if (!engine::ui::EventSystem::current() || platform::AdsKit::Instance().isShowing()) {
        _quietFrames = 0;
        return false;
    }
    ++_quietFrames;
    return _quietFrames >= QUIET_FRAMES && frame - _since >= _pace.settleFrames &&
           frame - _lastAction >= _pace.tapInterval;
}

bool ShopVisit::Act(engine::Scene& scene, AutoplayHands& hands, std::int64_t frame) {
    // A drag skips the quiet check: once pressed, the pointer has to be moved and released even if
    // input locks meanwhile.
    if (_drag) {
        FeedDrag(hands);
        // The tap interval counts from the release, not from the start of the drag.
        if (!_drag) _lastAction = frame;
        return true;
    }
    if (!Quiet(frame)) return false;
    // The comparison relies on Leave and Leaving being the last steps of the enum.
    if (frame - _since > VISIT_FRAMES && _step < Step::Leave) {
        engine::Log::Debug("autoplay: the shop visit ran out of time at step {}", static_cast<int>(_step));
        MoveTo(Step::Leave);
    }
    const SelectSkinController* controller = FindController(scene);
    if (!controller && _step < Step::Leave) MoveTo(Step::Leave);
    // Several steps may pass without a tap (nothing to do there); each frame ends at the first that acts.
    for (int guard = 0; guard < 8; ++guard) {
        // No action and an unchanged step means waiting, so the loop ends; a changed step is tried
        // at once in the same frame.
        const Step before = _step;
        const bool acted = TakeStep(scene, controller, hands, frame);
        if (acted) {
            _lastAction = frame;
            return true;
        }
        if (_step == before) return false;
    }
    return false;
}

void ShopVisit::MoveTo(Step step) {
    _step = step;
    _stepTries = 0;
}

// True means the frame is used up. False asks Act to run the new step, or to wait if the step
// stayed the same.
bool ShopVisit::TakeStep(engine::Scene& scene, const SelectSkinController* controller, AutoplayHands& hands,
                         std::int64_t frame) {
    if (_step != Step::Leave && _step != Step::Leaving && !controller) {
        MoveTo(Step::Leave);
        return false;
    }
    switch (_step) {
        case Step::Buy:
            // A tap that bought nothing (the shop refused it) is not repeated for ever.
            if (_skins.rouletteCount() != _purchasesSeen) {
                _purchasesSeen = _skins.rouletteCount();
                _stepTries = 0;
            }
            // Two refused taps in a row end the buying; a purchase in between sets the count back
            // to 0.
            if (_stepTries < BUY_TRIES && controller->currentPage() == COIN_PAGE &&
                hands.TryTap(scene, SelectSkinSceneObjects::UNLOCK_BUTTON)) {
                ++_stepTries;
                return true;
            }
            MoveTo(_wantsCoinAdvert && !_coinAdvertDone ? Step::CoinAdvert : Step::ToRewardPage);
            return false;
        case Step::CoinAdvert:
            // Marked done before the tap, so a button that cannot be tapped also uses up the only
            // try and Buy cannot loop back here. Returning to Buy gives it fresh tries.
            _coinAdvertDone = true;
            MoveTo(Step::Buy);
            // The coins it pays may buy another skin.
            return controller->currentPage() == COIN_PAGE &&
                   hands.TryTap(scene, SelectSkinSceneObjects::COIN_AD_BUTTON);
        case Step::ToRewardPage:
            // False from TurnPage means the turn is still under way; reporting an action makes the
            // next look wait a tap interval.
            if (!TurnPage(scene, *controller, hands, REWARD_PAGE, _toRewardPage)) return true;
            MoveTo(Step::RewardAdvert);
            // Starts the advert wait here, since MoveTo does not touch this time.
            _stepSince = frame;
            return false;
        case Step::RewardAdvert: {
            // The page is checked again because TurnPage also returns true when it gives up.
            if (!_wantsAdvert || controller->currentPage() != REWARD_PAGE) {
                MoveTo(Step::ToKeyPage);
                return false;
            }
            if (_stepTries == 0 && hands.TryTap(scene, SelectSkinSceneObjects::REWARD_AD_BUTTON)) {
                ++_stepTries;
                return true;
            }
            // Waits a while for the advert to load, then goes on without it; after a tap, the roulette (if the
            // advert paid) has ended by the time the visit is quiet again.
            if (_stepTries == 0 && frame - _stepSince < _pace.advertPatience) return false;
            MoveTo(Step::ToKeyPage);
            return false;
        }
        case Step::ToKeyPage:
            if (!_visitsKeyPage || controller->currentPage() == KEY_PAGE) {
                MoveTo(Step::ApplySkin);
                return false;
            }
            if (!TurnPage(scene, *controller, hands, KEY_PAGE, _toKeyPage)) return true;
            MoveTo(Step::ApplySkin);
            return false;
        case Step::ApplySkin:
            // Moves on first, so applying is tried once whether or not a cell gets tapped.
            MoveTo(Step::Leave);
            return _appliesSkin && ApplySkin(*controller, hands);
        case Step::Leave:
            // Back is tapped again until the controller reports that it is leaving.
            if (controller && controller->isLeaving()) {
                MoveTo(Step::Leaving);
                return false;
            }
            return hands.TryTap(scene, SelectSkinSceneObjects::BACK_BUTTON);
        case Step::Leaving:
            return false;
    }
    return false;
}

bool ShopVisit::TurnPage(engine::Scene& scene, const SelectSkinController& controller, AutoplayHands& hands, int target,
                         PageTurn turn) {
    if (controller.currentPage() == target) return true;
    // The seeded turn and two button presses use up the three tries; the next call gives up.
    if (_stepTries >= PAGE_TURN_TRIES) {
        engine::Log::Debug("autoplay: page {} did not come after {} tries; the visit goes on", target, _stepTries);
        return true;
    }
    // A turn that did not take is tried again with the paging button.
    const PageTurn how = _stepTries == 0 ? turn : PageTurn::Button;
    ++_stepTries;
    // Indexed by PageTurn, so the order must match the enum.
    static constexpr const char* TURN_NAMES[] = {"a swipe", "a flick", "the button"};
    engine::Log::Debug("autoplay: turns from page {} to page {} by {}", controller.currentPage(), target,
                       TURN_NAMES[static_cast<int>(how)]);
    switch (how) {
        case PageTurn::Swipe:
            // If no drag can start, the button is pressed in the same call.
            if (StartDrag(controller, SWIPE_PAGES, SWIPE_FRAMES)) return false;
            break;
        case PageTurn::Flick:
            if (StartDrag(controller, FLICK_PAGES, FLICK_FRAMES)) return false;
            break;
        case PageTurn::Button:
            break;
    }
    // An untappable button costs no try, so only VISIT_FRAMES bounds this wait.
    if (!hands.TryTap(scene, SelectSkinSceneObjects::RIGHT_BUTTON)) {
        // Nothing to press this frame (a slide may still run): the next quiet frame tries again.
        --_stepTries;
    }
    return false;
}

bool ShopVisit::StartDrag(const SelectSkinController& controller, float pages, int frames) {
    const SkinPageBase* page = ShownPage(controller);
    if (!page || page->skinItemMap().empty()) return false;
    // The finger goes down on the shown page's rightmost cell, so that a drag to the left stays on screen.
    SkinItemCell* start = nullptr;
    for (const auto& [code, cell] : page->skinItemMap())
        if (cell && (!start || CentreOf(*cell).x > CentreOf(*start).x)) start = cell;
    if (!start) return false;
    const glm::vec2 from = CentreOf(*start);
    // On a screen 1000 pixels wide a swipe travels 650 pixels left and a flick 120. The -1 marks a
    // finger not yet down; at least one frame keeps FeedDrag's division valid.
    _drag = Drag{from, from - glm::vec2(pages * engine::ui::Screen::width(), 0.0f), std::max(frames, 1), -1};
    return true;
}

// Sends one pointer event per call: a 6-frame flick takes a press, six moves and a release, 8
// frames in all.
void ShopVisit::FeedDrag(AutoplayHands& hands) {
    Drag& drag = *_drag;
    engine::ui::PointerSource& pointer = hands.pointer();
    if (drag.done < 0) {
        pointer.Down(drag.from);
    } else if (drag.done < drag.frames) {
        // The +1 makes the first move leave the start and the last one land exactly on the end
        // point.
        const float t = static_cast<float>(drag.done + 1) / static_cast<float>(drag.frames);
        pointer.Move(drag.from + (drag.to - drag.from) * t);
    } else {
        pointer.Up(drag.to);
        // This ends the life of what `drag` refers to, hence the return before the increment.
        _drag.reset();
        return;
    }
    ++drag.done;
}

bool ShopVisit::ApplySkin(const SelectSkinController& controller, AutoplayHands& hands) {
    const SkinPageBase* page = ShownPage(controller);
    if (!page) return false;
    std::vector<SkinItemCell*> owned;
    for (const auto& [code, cell] : page->skinItemMap())
        if (cell && _skins.HasSkin(code) && code != _skins.currentSkinCode()) owned.push_back(cell);
    if (owned.empty()) return false;
    // Scales the fraction drawn at the start to the cells found now: 0.7 of 4 gives 2.8, so index
    // 2. The min keeps a fraction of 1 inside the list.
    const auto pick =
        std::min(owned.size() - 1, static_cast<std::size_t>(_applyPick * static_cast<double>(owned.size())));
    SkinItemCell& cell = *owned[pick];
    engine::Log::Debug("autoplay: applies skin {}", cell.skinCode());
    hands.TapAt(CentreOf(cell));
    return true;
}

}  // namespace clackway
