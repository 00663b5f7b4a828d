#pragma once
// The composition root of one scene: a container under a given parent (the project's or another scene's). Run()
// installs, injects every Injectable component of the scene, then starts each IInitializable once. Destroying it
// (with its scene) destroys the container, its objects and its signal handlers.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/di/Context.h"

namespace engine::di {

class SceneContext : public Component {
public:
    SceneContext() = default;
    explicit SceneContext(Container* parent) : _context(parent) {}

    // Only before the container exists.
    void setParentContainer(Container* parent) { _context.setParent(parent); }
    Container* parentContainer() const noexcept { return _context.parentContainer(); }
    // The scene's container (made on first use, so a loader can add extra bindings before Run).
    Container& container() { return _context.container(); }

    // Installers run in the order added (MonoInstallers of the scene, plain installers, methods).
    void AddInstaller(Installer& installer) { _context.AddInstaller(installer); }
    void AddInstaller(std::unique_ptr<Installer> installer) { _context.AddInstaller(std::move(installer)); }
    void AddInstaller(std::function<void(Container&)> install) { _context.AddInstaller(std::move(install)); }

    // Installs, injects the scene's Injectable components (inactive ones too, hierarchy order), then calls
    // Initialize once on every bound IInitializable and then every IInitializable component of the scene.
    // Runs once; the scene builder calls it when the scene is built, else it runs at this component's Start.
    void Run();
    bool hasRun() const noexcept { return _context.hasRun(); }

    void Start() override { Run(); }
    void OnDestroy() override { _context.Destroy(); }

private:
    Context _context;
};

}  // namespace engine::di
