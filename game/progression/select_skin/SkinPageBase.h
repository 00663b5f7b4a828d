#pragma once
// Base of the skin shop's three pages: the page's skins as cells (owned ones open), the applied skin's frame, the
// roulette that picks one of the page's locked skins, and the input lock around it. A page's buttons react only
// while it is the shown page (`selected`).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/di/Injectable.h"
#include "engine/routine/Routine.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/ui/InputLock.h"
#include "game/flow/CanvasElement.h"

namespace engine {
class Transform;
}
namespace clackway {

class SkinItemCell;
class SkinMasterVO;
class SkinMastersVO;
class SkinSaveData;

class SkinPageBase : public CanvasElement, public engine::di::Injectable {
public:
    // The roulette's fixed beats: the blink, the pause after it, the pause after opening, the pop.
    static constexpr float BLINK_SECONDS = 0.1f;
    static constexpr float AFTER_BLINK_SECONDS = 0.15f;
    static constexpr float AFTER_OPEN_SECONDS = 0.1f;
    static constexpr float POP_SCALE = 1.2f;
    static constexpr float POP_SECONDS = 0.2f;

    // The authored parts: the container of the cells and the roulette's shortest and longest step, in seconds.
    void setItemParent(engine::Transform* parent) noexcept { _itemParent = parent; }
    void setLotteryTimes(float minTime, float maxTime) noexcept {
        _lotteryMinTime = minTime;
        _lotteryMaxTime = maxTime;
    }
    float lotteryMinTime() const noexcept { return _lotteryMinTime; }
    float lotteryMaxTime() const noexcept { return _lotteryMaxTime; }

    // The skins of this page, in order.
    const std::vector<const SkinMasterVO*>& masters() const noexcept { return _masters; }
    // One cell per skin, in `masters` order.
    const std::vector<std::pair<std::string, SkinItemCell*>>& skinItemMap() const noexcept { return _skinItemMap; }
    // The cell of a code on this page, or null.
    SkinItemCell* FindCell(std::string_view code) const;

    // True while this page is the shown one; its buttons react only then.
    bool selected() const noexcept { return _selected; }
    void setSelected(bool selected) noexcept { _selected = selected; }

    // Codes this page has made current (applied skins); the controller applies and saves them.
    [[nodiscard]] engine::rx::Observable<std::string> OnSelectItemAsObservable() const {
        return _onSelectItem.AsObservable();
    }

    // Takes the cell factory, the catalogue and the skin record, then lays out the cells; pages
    // continue their own set-up in OnInjected.
    void Inject(engine::di::Container& container) final;
    void OnDestroy() override;

    // Frames the cell of an owned code and unframes the others; false, with nothing changed, for a code not owned
    // or not on this page.
    bool SelectSkin(std::string_view code);
    // SelectSkin, and when it matched, tells the controller.
    void SelectSkinWithNotification(std::string_view code);

    // The source with the UI input locked while it runs.
    template <typename T>
    [[nodiscard]] static engine::rx::Observable<T> LockInputAsync(engine::rx::Observable<T> source) {
        return engine::ui::InputLock::Around(std::move(source));
    }

    // Whether the roulette has a locked skin to pick.
    bool HasLotteryCandidate() const;
    // Runs the roulette over the page's locked skins and emits the winner's code, now open and framed. Ends without a
    // value when there is no candidate or the page is destroyed first.
    [[nodiscard]] engine::rx::Observable<std::string> LotterySkinAsync();
    // Seconds of roulette step j of `steps` (the steps slow down quadratically).
    float LotteryStepSeconds(std::int32_t step, std::int32_t steps) const;

protected:
    // The clicks of one of this page's buttons that count: those made while the page is shown.
    [[nodiscard]] engine::rx::Observable<engine::rx::Unit> WhileSelected(
        const engine::rx::Observable<engine::rx::Unit>& clicks) const {
        return clicks.Where([this](const engine::rx::Unit&) { return _selected; });
    }

    // The skins this page shows, from the catalogue.
    virtual std::vector<const SkinMasterVO*> CollectMasters(const SkinMastersVO& catalogue) const = 0;
    // The page's own set-up, after the cells exist.
    virtual void OnInjected(engine::di::Container&) {}

    SkinSaveData& skinSaveData() const { return *_skinSaveData; }
    const SkinMastersVO& catalogue() const { return *_catalogue; }

private:
    engine::Routine LotteryRoutine(engine::rx::Observer<std::string> observer);

    engine::Transform* _itemParent = nullptr;
    float _lotteryMinTime = 0.0f;
    float _lotteryMaxTime = 0.0f;
    bool _selected = false;
    std::vector<const SkinMasterVO*> _masters;
    std::vector<std::pair<std::string, SkinItemCell*>> _skinItemMap;
    engine::rx::Subject<std::string> _onSelectItem;
    SkinSaveData* _skinSaveData = nullptr;
    const SkinMastersVO* _catalogue = nullptr;
};

}  // namespace clackway
