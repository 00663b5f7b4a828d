/*
 * Hides the prompt at initialization, then lets the debug switch drive the text's active flag,
 * while clicks come from a trigger on the graphic's object.
 */
#include "game/flow/TapToDefeat.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ObservableEventTrigger.h"
#include "engine/ui/Text.h"
#include "game/services/DebugSettings.h"

namespace clackway {

void TapToDefeat::Inject(engine::di::Container& container) {
    _debugSettings = &container.Resolve<DebugSettings>();
}

void TapToDefeat::Initialize() {
    Hide();
    // Skip(1) drops the value delivered on subscription, so the switch's starting value leaves the
    // text as it was.
    Own(_debugSettings->EnableTapToDefeat().Skip(1).Subscribe([this](const bool& on) {
        if (_text) _text->gameObject().SetActive(on);
    }));
}

engine::rx::Observable<engine::rx::Unit> TapToDefeat::OnClickAsObservable() const {
    if (!_graphic) {
        engine::Log::Error("TapToDefeat: no tappable area was wired, so the prompt can never be tapped");
        return engine::rx::Observable<engine::rx::Unit>::Never();
    }
    engine::GameObject& area = _graphic->gameObject();
    auto* trigger = area.GetComponent<engine::ui::ObservableEventTrigger>();
    // Added on the first request and found again by later ones, so repeated calls share one
    // trigger.
    if (!trigger) trigger = &area.AddComponent<engine::ui::ObservableEventTrigger>();
    return trigger->OnPointerClickAsObservable().AsUnit();
}

}  // namespace clackway
