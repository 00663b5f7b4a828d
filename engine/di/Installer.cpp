/*
 * Runs the listed installers before creating NonLazy objects, so these can use bindings from later
 * installers; null entries are skipped.
 */
#include "engine/di/Installer.h"

#include "engine/di/Container.h"

namespace engine::di {

void RunInstallers(Container& container, std::span<Installer* const> installers) {
    for (Installer* installer : installers) {
        if (installer) installer->InstallBindings(container);
    }
    container.InstantiateNonLazy();
}

}  // namespace engine::di
