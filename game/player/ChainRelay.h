#pragma once
// Keeps a toppling wave going along a trail whose stretches lie within a piece's reach of each other. A piece that
// another stretch knocks over sideways or backwards, before the wave reaches it, would fall away from the piece
// after it and start a wave running back. So a standing piece hit by anything but its neighbours is pushed along
// the wave at once; and when a piece has toppled and the next one along the wave still stands a moment later
// (propped, or left without a push), that one is pushed on, as the fallen piece would have pushed it.
#include <cstddef>
#include <span>
#include <vector>

#include "engine/rx/CompositeSubscription.h"

namespace clackway {

class Domino;

class ChainRelay {
public:
    // relaySeconds: how long the next piece may stand after its neighbour toppled before it is pushed on; longer
    // than a piece takes to pass the wave on by itself, so an unbroken chain is never touched.
    explicit ChainRelay(float relaySeconds);
    ChainRelay(const ChainRelay&) = delete;
    ChainRelay& operator=(const ChainRelay&) = delete;

    // Watches a trail that topples forward (oldest to newest) or back (newest to oldest). Allocates here, once.
    void Start(std::span<Domino* const> trail, bool forward);
    // Stops watching; nothing more is pushed.
    void Stop();
    // Once a frame, with the game clock: pushes each piece whose neighbour behind it toppled relaySeconds ago while
    // it still stands.
    void Update(float now);

private:
    // A piece the wave should reach by `deadline`.
    struct Pending {
        std::size_t index = 0;
        float deadline = 0.0f;
        int pushes = 0;  // pushes given so far
    };

    void Toppled(std::size_t index, float now);
    void Touched(std::size_t index, const Domino* other);

    float _relaySeconds = 0.0f;
    bool _forward = true;
    std::vector<Domino*> _trail;
    std::vector<Pending> _pending;
    engine::rx::CompositeSubscription _subscriptions;
};

}  // namespace clackway
