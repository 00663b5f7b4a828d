#pragma once
// A gesture source that only polls the primary pointer every frame: a gesture begins on the first frame the button
// is held inside the screen and ends on the first frame it is not held (or at an application pause or resume).
// Built entirely in its constructor; needs a running engine; lives until disposed.
#include <glm/vec2.hpp>

#include "engine/rx/CompositeSubscription.h"
#include "engine/rx/Subject.h"
#include "game/player/IObservableInput.h"

namespace clackway {

class ObservableAxisInput final : public IObservableInput {
public:
    ObservableAxisInput();
    ~ObservableAxisInput() override { Dispose(); }
    ObservableAxisInput(const ObservableAxisInput&) = delete;
    ObservableAxisInput& operator=(const ObservableAxisInput&) = delete;

    // The primary pointer's position in input units.
    static glm::vec2 mousePosition();

    engine::rx::Observable<glm::vec2> BeginAsObservable() const override { return _begin.AsObservable(); }
    engine::rx::Observable<glm::vec2> EndAsObservable() const override { return _end.AsObservable(); }
    engine::rx::Observable<glm::vec2> UpdateAsObservable() const override { return _update.AsObservable(); }

    // Ends every subscription and drops the subscribers of the three streams.
    void Dispose();

private:
    void Tick();
    void End();

    engine::rx::Subject<glm::vec2> _begin;
    engine::rx::Subject<glm::vec2> _end;
    engine::rx::Subject<glm::vec2> _update;
    engine::rx::CompositeSubscription _disposables;
    bool _inGesture = false;
    glm::vec2 _lastUpdate{0.0f};
};

}  // namespace clackway
