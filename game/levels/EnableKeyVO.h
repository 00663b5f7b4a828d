#pragma once
// Presence flag: bound into the game scene's container when the level's keys stay on the stage.

namespace clackway {

class EnableKeyVO {};

}  // namespace clackway
