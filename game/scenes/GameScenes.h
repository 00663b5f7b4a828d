#pragma once
// The game's scene list: every scene the game opens, by name, with the builder that lays it out.
namespace engine::di {
class SceneLoading;
}

namespace clackway {

// Registers the start-up scenes, the game scene and the five scenes added on top of it.
void RegisterGameScenes(engine::di::SceneLoading& loading);

}  // namespace clackway
