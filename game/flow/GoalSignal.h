#pragma once
// Fired once when the player domino reaches the goal.

namespace clackway {

class GoalSignal {};

}  // namespace clackway
