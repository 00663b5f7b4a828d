#include "game/player/ChainRelay.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/player/Domino.h"

namespace clackway {
namespace {

// Pushes the relay gives one piece before it leaves it standing.
constexpr int MAX_PUSHES = 4;

}  // namespace

ChainRelay::ChainRelay(float relaySeconds) : _relaySeconds(std::max(relaySeconds, 0.0f)) {}

void ChainRelay::Start(std::span<Domino* const> trail, bool forward) {
    Stop();
    _forward = forward;
    _trail.assign(trail.begin(), trail.end());
    // At most one pending entry per piece: the pending list never grows during the topple.
    _pending.reserve(_trail.size());
    for (std::size_t i = 0; i < _trail.size(); ++i) {
        _subscriptions.Add(_trail[i]->FirstToppleAsObservable().Subscribe(
            [this, i](const engine::rx::Unit&) { Toppled(i, engine::Time::time()); }));
        _subscriptions.Add(_trail[i]->TouchedOtherDominoAsObservable().Subscribe(
            [this, i](Domino* const& other) { Touched(i, other); }));
    }
}

void ChainRelay::Stop() {
    _subscriptions.Clear();
    _pending.clear();
    _trail.clear();
}

void ChainRelay::Toppled(std::size_t index, float now) {
    const std::size_t next = _forward ? index + 1 : index - 1;
    if (next >= _trail.size() || _trail[next]->isToppling()) return;
    _pending.push_back({next, now + _relaySeconds});
}

void ChainRelay::Touched(std::size_t index, const Domino* other) {
    Domino& piece = *_trail[index];
    if (piece.isToppling()) return;
    // Its neighbours touch it as the wave passes; anything else is another stretch of the trail falling into it,
    // often from the side or the front. Pushed along the wave at once, it falls the wave's way instead of starting
    // a wave running back, which would meet the real one head on and wedge the pieces in between.
    const bool neighbour =
        (index > 0 && _trail[index - 1] == other) || (index + 1 < _trail.size() && _trail[index + 1] == other);
    if (neighbour) return;
    if (_forward) {
        piece.PokeForward();
    } else {
        piece.PokeBack();
    }
}

void ChainRelay::Update(float now) {
    std::size_t kept = 0;
    for (const Pending& p : _pending) {
        Domino& piece = *_trail[p.index];
        if (piece.isToppling() || !piece.isActiveAndEnabled()) continue;
        if (now < p.deadline) {
            _pending[kept++] = p;
            continue;
        }
        if (_forward) {
            piece.PokeForward();
        } else {
            piece.PokeBack();
        }
        // A piece propped by fallen ones may need a few pushes to get over.
        if (p.pushes + 1 < MAX_PUSHES) _pending[kept++] = {p.index, now + _relaySeconds, p.pushes + 1};
    }
    _pending.resize(kept);
}

}  // namespace clackway
