#pragma once
// Turns a gesture source into steering vectors: the vector from a start point to the finger, where the start point
// is dragged along behind the finger so that it never lies farther than maxDistanceBetweenStartAndCurrent away.
// Each update after the first of a gesture gives two vectors: first against the start point as it stood, then
// against the dragged one (at most the maximum distance long). The first update gives only the second.
#include <glm/vec2.hpp>

#include "engine/rx/CompositeSubscription.h"
#include "engine/rx/Subject.h"
#include "game/player/IObservableInput.h"

namespace clackway {

class ObservableFloatingStartPositionInput {
public:
    // Builds the pipeline at once; the input must outlive this object (or its streams must end first).
    ObservableFloatingStartPositionInput(IObservableInput& input, float maxDistanceBetweenStartAndCurrent);
    ~ObservableFloatingStartPositionInput() { Dispose(); }
    ObservableFloatingStartPositionInput(const ObservableFloatingStartPositionInput&) = delete;
    ObservableFloatingStartPositionInput& operator=(const ObservableFloatingStartPositionInput&) = delete;

    // The wrapped input's begin and end streams, unchanged.
    engine::rx::Observable<glm::vec2> BeginAsObservable() const { return _input.BeginAsObservable(); }
    engine::rx::Observable<glm::vec2> EndAsObservable() const { return _input.EndAsObservable(); }
    // The steering vectors.
    engine::rx::Observable<glm::vec2> UpdateAsObservable() const { return _update.AsObservable(); }
    float maxDistanceBetweenStartAndCurrent() const noexcept { return _maxDistance; }

    // Ends the pipeline and drops the steering vectors' subscribers.
    void Dispose();

private:
    void OnBegin(glm::vec2 position);
    void OnUpdate(glm::vec2 position);
    void OnEnd();

    IObservableInput& _input;
    engine::rx::Subject<glm::vec2> _update;
    engine::rx::CompositeSubscription _disposables;
    float _maxDistance;

    // Start stream: waits for a gesture's first begin, then drags the start point on each update.
    bool _awaitingBegin = true;
    bool _startActive = false;
    glm::vec2 _start{0.0f};
    // The latest values of the update and start streams since the gesture began.
    bool _hasUpdate = false;
    bool _hasStart = false;
    glm::vec2 _latestUpdate{0.0f};
    glm::vec2 _latestStart{0.0f};
};

}  // namespace clackway
