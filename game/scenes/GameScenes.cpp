/*
 * Ties scene names to the free functions that lay the scenes out, so that opening a scene by name
 * can find its builder. No scene is built at this point: each call hands over a name and a
 * function, whose scene and container arrive later as arguments.
 */
#include "game/scenes/GameScenes.h"

#include "engine/di/SceneLoading.h"
#include "game/flow/SceneLoader.h"
#include "game/scenes/ContinueScene.h"
#include "game/scenes/GameApplication.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LevelClearedScene.h"
#include "game/scenes/LevelFailedScene.h"
#include "game/scenes/NewSkinScene.h"
#include "game/scenes/ScratchScene.h"
#include "game/scenes/SelectSkinScene.h"
#include "game/scenes/StartUpScenes.h"

namespace clackway {

void RegisterGameScenes(engine::di::SceneLoading& loading) {
    loading.RegisterScene(GameApplication::LOADING_SCENE, BuildLoadingScene);
    loading.RegisterScene(GameApplication::INITIALIZE_SCENE, BuildInitializeScene);
    // The name comes from the loader's own constant, so the registered name cannot drift from it;
    // the call gets it as a std::string copy.
    loading.RegisterScene(std::string(GameSceneLoader::SCENE_NAME), BuildGameScene);
    loading.RegisterScene(std::string(ContinueSceneLoader::SCENE_NAME), BuildContinueScene);
    loading.RegisterScene(std::string(LevelFailedSceneLoader::SCENE_NAME), BuildLevelFailedScene);
    loading.RegisterScene(std::string(ScratchSceneLoader::SCENE_NAME), BuildScratchScene);
    loading.RegisterScene(std::string(NewSkinSceneLoader::SCENE_NAME), BuildNewSkinScene);
    loading.RegisterScene(std::string(LevelClearedSceneLoader::SCENE_NAME), BuildLevelClearedScene);
    loading.RegisterScene(std::string(SelectSkinSceneLoader::SCENE_NAME), BuildSelectSkinScene);
}

}  // namespace clackway
