/*
 * Runs the scene's container over the components found in its hierarchy, and puts off destroying
 * that container until the scene's dying objects are done.
 */
#include "engine/di/SceneContext.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"

namespace engine::di {

void SceneContext::Run() {
    // A held call is dropped, not queued: whoever clears the flag must call Run again.
    if (_holdRun || _context.hasRun()) return;
    // Both lists are filled before the context runs, so components created during the run are not
    // in them.
    std::vector<Injectable*> injectables;
    std::vector<IInitializable*> initializables;
    for (GameObject* root : gameObject().scene().rootObjects()) {
        for (Injectable* object : root->GetComponentsInChildren<Injectable>(true)) injectables.push_back(object);
        for (IInitializable* object : root->GetComponentsInChildren<IInitializable>(true))
            initializables.push_back(object);
    }
    _context.Run(injectables, initializables);
}

void SceneContext::OnDestroy() {
    // Later objects of the same scene still run OnDisable/OnDestroy on what the container made.
    gameObject().scene().engine().AfterDestroyWalk([this] { _context.Destroy(); });
}

}  // namespace engine::di
