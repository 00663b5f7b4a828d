/*
 * Lays out a page's cells from the catalogue and the skin record, frames the applied skin and runs
 * the roulette over the locked cells. Inject creates the cells that everything else works on.
 * LotterySkinAsync starts LotteryRoutine on the page, and the routine changes cell states and
 * emits the winner's code but leaves the skin record untouched, so ownership has to be recorded by
 * whoever receives the code.
 */
#include "game/progression/select_skin/SkinPageBase.h"

#include <cstdint>
#include <limits>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "game/common/IEnumerableExtensions.h"
#include "game/common/SeededRandom.h"
#include "game/common/TweenPlayExtensions.h"
#include "game/progression/SkinMasterVO.h"
#include "game/progression/SkinMastersVO.h"
#include "game/progression/SkinSaveData.h"
#include "game/progression/select_skin/SkinItemCell.h"

namespace clackway {
namespace {

// Completes the roulette's observer when its routine ends without having emitted (the page went first).
class CompleteOnExit {
public:
    explicit CompleteOnExit(engine::rx::Observer<std::string> observer) : _observer(std::move(observer)) {}
    // Runs after a winner was emitted as well, so OnNext is followed by completion; on an early
    // return completion is all the observer gets.
    ~CompleteOnExit() { _observer.OnCompleted(); }
    CompleteOnExit(const CompleteOnExit&) = delete;
    CompleteOnExit& operator=(const CompleteOnExit&) = delete;

    void Emit(const std::string& code) const { _observer.OnNext(code); }

private:
    engine::rx::Observer<std::string> _observer;
};

}  // namespace

void SkinPageBase::Inject(engine::di::Container& container) {
    _skinSaveData = &container.Resolve<SkinSaveData>();
    _catalogue = &container.Resolve<SkinMastersVO>();
    auto& cellFactory = container.Resolve<SkinItemCell::Factory>();
    // CollectMasters is virtual, so it is called here and not in the constructor, where the
    // derived page's version could not be reached.
    if (_masters.empty()) _masters = CollectMasters(*_catalogue);
    for (const SkinMasterVO* master : _masters) {
        // Without an item parent the cells go directly under the page, so setItemParent has to be
        // called before injection.
        SkinItemCell& cell = cellFactory.Create(master->code(), _itemParent ? _itemParent : &transform());
        cell.setState(_skinSaveData->HasSkin(*master) ? SkinStateSwitchValue::Open : SkinStateSwitchValue::Empty);
        _skinItemMap.emplace_back(master->code(), &cell);
    }
    // Comes last because derived pages may ask HasLotteryCandidate, which would answer false while
    // the map is still empty.
    OnInjected(container);
}

void SkinPageBase::OnDestroy() {
    _onSelectItem.OnCompleted();
}

SkinItemCell* SkinPageBase::FindCell(std::string_view code) const {
    for (const auto& [cellCode, cell] : _skinItemMap)
        if (cellCode == code) return cell;
    return nullptr;
}

bool SkinPageBase::SelectSkin(std::string_view code) {
    if (!_skinSaveData->HasSkin(code)) return false;
    bool matched = false;
    // All cells are visited even after a match. An owned code from another page therefore clears
    // every frame here and returns false, which keeps one frame across the whole shop.
    for (const auto& [cellCode, cell] : _skinItemMap) {
        const bool isCode = cellCode == code;
        cell->ToggleSelect(isCode);
        matched = matched || isCode;
    }
    return matched;
}

void SkinPageBase::SelectSkinWithNotification(std::string_view code) {
    // A code not yet in the skin record fails in SelectSkin and is not announced, so a roulette
    // winner must be recorded as owned before this call.
    if (SelectSkin(code)) _onSelectItem.OnNext(std::string(code));
}

bool SkinPageBase::HasLotteryCandidate() const {
    for (const auto& entry : _skinItemMap)
        if (entry.second->isEmpty()) return true;
    return false;
}

float SkinPageBase::LotteryStepSeconds(std::int32_t step, std::int32_t steps) const {
    // With times 0.05 and 0.45, step 0 of 10 lasts 0.05 s, step 5 lasts 0.15 s and step 9 about
    // 0.37 s. Zero steps give the shortest time instead of a division by zero.
    const float t = steps > 0 ? static_cast<float>(step) / static_cast<float>(steps) : 0.0f;
    return _lotteryMinTime + (_lotteryMaxTime - _lotteryMinTime) * t * t;
}

engine::rx::Observable<std::string> SkinPageBase::LotterySkinAsync() {
    // The page may be destroyed between this call, the subscription and its end, so both lambdas
    // hold a weak reference and test it before use.
    engine::Weak<SkinPageBase> self(this);
    return engine::rx::Observable<std::string>::Create([self](engine::rx::Observer<std::string> observer) {
        SkinPageBase* page = self.get();
        if (!page) {
            observer.OnCompleted();
            return engine::rx::Subscription{};
        }
        const engine::RoutineHandle handle = page->StartRoutine(page->LotteryRoutine(observer));
        // Dropping the subscription stops the roulette, provided the page still exists.
        return engine::rx::Subscription([self, handle] {
            if (SkinPageBase* live = self.get()) live->StopRoutine(handle);
        });
    });
}

engine::Routine SkinPageBase::LotteryRoutine(engine::rx::Observer<std::string> observer) {
    const CompleteOnExit done(std::move(observer));
    std::vector<SkinItemCell*> empty;
    for (const auto& entry : _skinItemMap)
        if (entry.second->isEmpty()) empty.push_back(entry.second);
    if (empty.empty()) co_return;

    // A fresh generator per roulette, seeded from the game's random numbers: every draw is new in play, and a run
    // started from a given seed repeats exactly.
    const std::vector<SkinItemCell*> candidates = IEnumerableExtensions::Shuffle(
        empty, SeededRandom(engine::Random::Range(0, std::numeric_limits<std::int32_t>::max())));
    const auto n = static_cast<std::int32_t>(candidates.size());
    // A single candidate wins at once and skips the circling; it goes straight to the blink.
    SkinItemCell* result = candidates.front();
    if (n >= 2) {
        SkinItemCell* lit = nullptr;
        // Two full rounds. With three candidates the lit indices are 0, 1, 2, 0, 1, 2, so the last
        // one in the shuffled list wins: the shuffle decides the result, not the timing.
        for (std::int32_t j = 0; j < 2 * n; ++j) {
            SkinItemCell* cell = candidates[static_cast<std::size_t>(j % n)];
            cell->setState(SkinStateSwitchValue::Lottery);
            // The previous cell goes back to Empty, so one cell is lit at a time and the losers
            // remain candidates for the next roulette.
            if (lit && lit != cell) lit->setState(SkinStateSwitchValue::Empty);
            lit = cell;
            co_await engine::WaitForSeconds(LotteryStepSeconds(j, 2 * n));
        }
        result = lit;
    }

    // Two blinks that end on Show, so the winner is visible when it opens; with the pause after
    // them they take 0.55 s.
    result->Hide();
    co_await engine::WaitForSeconds(BLINK_SECONDS);
    result->Show();
    co_await engine::WaitForSeconds(BLINK_SECONDS);
    result->Hide();
    co_await engine::WaitForSeconds(BLINK_SECONDS);
    result->Show();
    co_await engine::WaitForSeconds(BLINK_SECONDS);
    co_await engine::WaitForSeconds(AFTER_BLINK_SECONDS);

    result->setState(SkinStateSwitchValue::Open);
    // Frames the winner only. The frame of the skin applied before stays until SelectSkin runs
    // with the new code.
    result->Select();
    co_await engine::WaitForSeconds(AFTER_OPEN_SECONDS);

    // The second yoyo loop plays the growth backwards, so the cell returns to its starting scale;
    // an odd loop count would leave it enlarged.
    engine::tween::Tween pop =
        engine::tween::DOScale(result->transform(), POP_SCALE, POP_SECONDS).SetLoops(2, engine::tween::LoopType::Yoyo);
    auto popping = TweenPlayExtensions::PlayAsync(std::move(pop));
    co_await engine::Await(std::move(popping));

    // Emitted only after the pop has finished, so whatever reacts to the winner does not cut into
    // the animation.
    done.Emit(result->skinCode());
}

}  // namespace clackway
