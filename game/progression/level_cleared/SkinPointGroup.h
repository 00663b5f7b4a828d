#pragma once
// The skin-point panel of the level-cleared scene: the target skin's thumbnail on every skin image, the gauge, the
// fill as a whole percentage, and an animator whose "Charging" flag plays while the gauge charges.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Weak.h"
#include "engine/di/Injectable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/flow/CanvasElement.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace clackway {

class Gauge;

class SkinPointGroup : public CanvasElement, public engine::di::Injectable {
public:
    // The animator's bool parameter that plays the charging look.
    static constexpr std::string_view PropertyCharging = "Charging";

    // The parts the scene builder wires.
    struct View {
        std::vector<engine::ui::Image*> skinImages;
        Gauge* gauge = nullptr;
        engine::ui::Text* percentageText = nullptr;
        engine::anim::Animator* animator = nullptr;
    };

    void Setup(View view);
    const View& view() const { return _view; }

    // The thumbnail sprite shown by every skin image.
    const std::string& skin() const { return _skin; }
    void setSkin(std::string sprite);

    float percentage() const { return _percentage; }
    // Clamped to 0..1; sets the gauge and the text "<floor(100 x value)>%".
    void setPercentage(float value);

    // One-shot: on subscription the "Charging" flag goes on; completes after `duration` seconds of game time. The
    // flag goes off when it ends for any reason; it ends early (without a value) when the group is destroyed.
    [[nodiscard]] engine::rx::Observable<engine::rx::Unit> ChargeAsync(float duration);

    // Deactivates the group.
    void Hide();

    // With a gauge snapshot in the container, the skin becomes its thumbnail.
    void Inject(engine::di::Container& container) override;
    void OnDestroy() override;

private:
    void SetCharging(bool charging);

    View _view;
    // Weak: the flag is reset from stream disposers that may run after the animator died.
    engine::Weak<engine::anim::Animator> _animator;
    std::string _skin;
    float _percentage = 0.0f;
    engine::rx::Subject<engine::rx::Unit> _destroyed;
};

}  // namespace clackway
