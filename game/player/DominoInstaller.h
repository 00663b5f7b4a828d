#pragma once
// Binds the pools of pieces and scaffolds and their factories; both pools are filled with their initial size when
// the container's installers have run (while the level loads) and grow without limit after that.
#include "engine/core/Prefab.h"
#include "engine/di/MonoInstaller.h"

namespace clackway {

class DominoInstaller : public engine::di::MonoInstaller {
public:
    DominoInstaller(engine::Transform* dominoParent, engine::Prefab dominoTemplate, engine::Transform* scaffoldParent,
                    engine::Prefab scaffoldTemplate, int initialSize);

    void InstallBindings(engine::di::Container& container) override;

private:
    engine::Transform* _dominoParent;
    engine::Prefab _dominoTemplate;
    engine::Transform* _scaffoldParent;
    engine::Prefab _scaffoldTemplate;
    int _initialSize;
};

}  // namespace clackway
