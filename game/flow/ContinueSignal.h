#pragma once
// The player's answer to the continue offer.
#include <cstdint>

namespace clackway {

class ContinueSignal {
public:
    enum class State : std::int32_t { None = 0, Rejected = 1, Accepted = 2 };

    explicit ContinueSignal(State state) : _state(state) {}
    State state() const { return _state; }

private:
    State _state;
};

}  // namespace clackway
