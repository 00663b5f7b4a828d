#pragma once
// Fired when the player taps to topple the line.

namespace clackway {

class StartTopplingSignal {};

}  // namespace clackway
