#pragma once
// Installer of a scene's container: fits the scene's canvas scaler to the phone's shape, makes the new weight take
// effect at once, and binds the resulting canvas size (one page's width and height) as a single instance.
#include "engine/di/Installer.h"

namespace engine::ui {
class CanvasScaler;
}

namespace clackway {

class CanvasSizeInstaller final : public engine::di::Installer {
public:
    // The scaler must outlive the installation (it is the scene's own canvas).
    explicit CanvasSizeInstaller(engine::ui::CanvasScaler& scaler) noexcept : _scaler(scaler) {}

    void InstallBindings(engine::di::Container& container) override;

private:
    engine::ui::CanvasScaler& _scaler;
};

}  // namespace clackway
