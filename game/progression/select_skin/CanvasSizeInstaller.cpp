#include "game/progression/select_skin/CanvasSizeInstaller.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/di/Binder.h"
#include "engine/di/Container.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/select_skin/CanvasScalerAdjuster.h"
#include "game/progression/select_skin/CanvasSize.h"

namespace clackway {

void CanvasSizeInstaller::InstallBindings(engine::di::Container& container) {
    CanvasScalerAdjuster::Adjust(_scaler);
    // Switching the object off and on refits the canvas with the new weight before its size is read.
    engine::GameObject& canvasObject = _scaler.gameObject();
    canvasObject.SetActive(false);
    canvasObject.SetActive(true);
    const glm::vec2 size = engine::ui::RectTransform::On(canvasObject).size();
    container.Bind<CanvasSize>().FromInstance(std::make_unique<CanvasSize>(size)).AsSingle();
}

}  // namespace clackway
