/*
 * Keeps the two buttons, the stored value and the haptics service in step by sending the starting
 * value and each click through one setter.
 */
#include "game/flow/HapticToggleButton.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/routine/RxTime.h"
#include "engine/ui/Button.h"
#include "game/services/TapticEngine.h"

namespace clackway {

void HapticToggleButton::Initialize() {
    setIsOn(_isOn);
    std::vector<engine::rx::Observable<engine::rx::Unit>> clicks;
    if (_onButton) clicks.push_back(_onButton->OnClickAsObservable());
    // Either button may be left unwired; clicks from those present are merged into one stream.
    if (_offButton) clicks.push_back(_offButton->OnClickAsObservable());
    // A double tap that lands in one frame must not switch twice.
    Own(engine::rx::BatchFrame(engine::rx::Observable<engine::rx::Unit>::Merge(std::move(clicks)))
            .Subscribe([this](const std::vector<engine::rx::Unit>&) { setIsOn(!_isOn); }));
}

void HapticToggleButton::setIsOn(bool isOn) {
    _isOn = isOn;
    // The visible button shows the current state, so clicking the on button turns haptics off.
    if (_onButton) _onButton->gameObject().SetActive(isOn);
    if (_offButton) _offButton->gameObject().SetActive(!isOn);
    TapticEngine::setEnabled(isOn);
}

}  // namespace clackway
