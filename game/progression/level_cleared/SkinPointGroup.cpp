/*
 * Shows progress towards a skin through its pictures, a gauge with a percentage text, and a
 * charging flag on the animator. The sprite name and the fraction are kept in the group as well as
 * passed to the view, so both can be set before or after Setup.
 */
#include "game/progression/level_cleared/SkinPointGroup.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Weak.h"
#include "engine/di/Container.h"
#include "engine/routine/RxTime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/SkinPointVO.h"
#include "game/progression/level_cleared/Gauge.h"

namespace clackway {

void SkinPointGroup::Setup(View view) {
    _view = std::move(view);
    _animator = engine::Weak<engine::anim::Animator>(_view.animator);
    for (engine::ui::Image* image : _view.skinImages)
        if (image) image->setSprite(_skin);
    setPercentage(_percentage);
}

void SkinPointGroup::setSkin(std::string sprite) {
    _skin = std::move(sprite);
    for (engine::ui::Image* image : _view.skinImages)
        if (image) image->setSprite(_skin);
}

void SkinPointGroup::setPercentage(float value) {
    _percentage = Gauge::Clamp01(value);
    if (_view.gauge) _view.gauge->setPercentage(_percentage);
    if (_view.percentageText) {
        // Rounding down keeps 100% for a full gauge: 0.999 gives 99.9 and shows 99%.
        const auto whole = static_cast<int>(std::floor(std::clamp(100.0f * _percentage, 0.0f, 100.0f)));
        _view.percentageText->setText(std::to_string(whole) + "%");
    }
}

// Does nothing until subscribed to. Each subscription turns charging on, emits once after the
// duration and completes; completing or disposing turns charging off.
engine::rx::Observable<engine::rx::Unit> SkinPointGroup::ChargeAsync(float duration) {
    engine::Weak<SkinPointGroup> self(this);
    return engine::rx::Observable<engine::rx::Unit>::Create(
        [self, duration](engine::rx::Observer<engine::rx::Unit> observer) -> engine::rx::Subscription {
            SkinPointGroup* group = self.get();
            // A group that is gone by the time of subscribing gives completion without a value.
            if (!group) {
                observer.OnCompleted();
                return {};
            }
            group->SetCharging(true);
            // Destruction of the group cuts the timer short, so the observer may see completion
            // with no value before it. The shared pointer lets the returned subscription's closure
            // keep the timer.
            auto timer = std::make_shared<engine::rx::Subscription>(
                engine::rx::Timer(duration)
                    .TakeUntil(group->_destroyed.AsObservable())
                    .Subscribe([observer](const engine::rx::Unit&) { observer.OnNext(engine::rx::Unit{}); },
                               [observer, self] {
                                   if (SkinPointGroup* g = self.get()) g->SetCharging(false);
                                   observer.OnCompleted();
                               }));
            return engine::rx::Subscription([timer, self] {
                timer->Dispose();
                if (SkinPointGroup* g = self.get()) g->SetCharging(false);
            });
        });
}

void SkinPointGroup::Hide() {
    SetVisible(false);
}

void SkinPointGroup::Inject(engine::di::Container& container) {
    if (const SkinPointVO* skinPoint = container.TryResolve<SkinPointVO>()) setSkin(skinPoint->thumbnailPath());
}

void SkinPointGroup::OnDestroy() {
    // Done directly, because the completion handler that the next line sets off reaches the group
    // only through a weak handle.
    SetCharging(false);
    _destroyed.OnNext(engine::rx::Unit{});
}

void SkinPointGroup::SetCharging(bool charging) {
    if (engine::anim::Animator* animator = _animator.get()) animator->SetBool(PropertyCharging, charging);
}

}  // namespace clackway
