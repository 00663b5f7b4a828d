#pragma once
// Fired once on the first steering input of a level.

namespace clackway {

class StartLevelSignal {};

}  // namespace clackway
