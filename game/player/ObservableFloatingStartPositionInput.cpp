#include "game/player/ObservableFloatingStartPositionInput.h"

#include <glm/geometric.hpp>

namespace clackway {

ObservableFloatingStartPositionInput::ObservableFloatingStartPositionInput(IObservableInput& input,
                                                                           float maxDistanceBetweenStartAndCurrent)
    : _input(input), _maxDistance(maxDistanceBetweenStartAndCurrent) {
    _disposables.Add(_input.BeginAsObservable().Subscribe([this](const glm::vec2& p) { OnBegin(p); }));
    _disposables.Add(_input.UpdateAsObservable().Subscribe([this](const glm::vec2& p) { OnUpdate(p); }));
    _disposables.Add(_input.EndAsObservable().Subscribe([this](const glm::vec2&) { OnEnd(); }));
}

void ObservableFloatingStartPositionInput::Dispose() {
    _disposables.Dispose();
    _update = engine::rx::Subject<glm::vec2>();
}

void ObservableFloatingStartPositionInput::OnBegin(glm::vec2 position) {
    if (!_awaitingBegin) return;
    _awaitingBegin = false;
    _startActive = true;
    _start = position;
}

void ObservableFloatingStartPositionInput::OnUpdate(glm::vec2 position) {
    // The update reaches the combination before the start point moves: the first vector uses the old start.
    _hasUpdate = true;
    _latestUpdate = position;
    if (_hasStart) _update.OnNext(_latestUpdate - _latestStart);

    if (!_startActive || _disposables.isDisposed()) return;
    const glm::vec2 d = position - _start;
    const float length = glm::length(d);
    // Placed back from the finger rather than moved forward from the old start, so that a maximum of 0 puts it
    // exactly on the finger.
    if (length > _maxDistance) _start = position - d / length * _maxDistance;
    _hasStart = true;
    _latestStart = _start;
    _update.OnNext(_latestUpdate - _latestStart);
}

void ObservableFloatingStartPositionInput::OnEnd() {
    _startActive = false;
    _awaitingBegin = true;
    _hasUpdate = false;
    _hasStart = false;
}

}  // namespace clackway
