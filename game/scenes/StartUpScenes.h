#pragma once
// The two start-up scenes: the loading splash, which waits for the advert services and leads to the
// initialisation scene, and the initialisation scene, which fires the first LoadLevelSignal.
namespace engine {
class Scene;
}
namespace engine::di {
class SceneContext;
}

namespace clackway {

// Content path of the loading scene's tuning.
inline constexpr const char* LOADING_SCENE_CONTENT = "scenes/loading";

void BuildLoadingScene(engine::Scene& scene, engine::di::SceneContext& context);
void BuildInitializeScene(engine::Scene& scene, engine::di::SceneContext& context);

}  // namespace clackway
