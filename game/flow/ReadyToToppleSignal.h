#pragma once
// Fired when the camera has reached the first domino after the goal.

namespace clackway {

class ReadyToToppleSignal {};

}  // namespace clackway
