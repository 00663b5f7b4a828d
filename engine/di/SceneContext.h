#pragma once
// The composition root of one scene: a container under a given parent (the project's or another scene's). Run()
// installs, injects every Injectable component of the scene, then starts each IInitializable once. Destroying it
// (with its scene) destroys the container, its objects and its signal handlers, once every dying object has run
// its OnDisable/OnDestroy (so none of them meets a freed collaborator). Scenes loaded through SceneLoading run it
// after every object of the scene has woken.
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
    // False before the container is made and once it has been destroyed.
    bool hasContainer() const noexcept { return _context.hasContainer(); }

    // Installers run in the order added (MonoInstallers of the scene, plain installers, methods).
    void AddInstaller(Installer& installer) { _context.AddInstaller(installer); }
    void AddInstaller(std::unique_ptr<Installer> installer) { _context.AddInstaller(std::move(installer)); }
    void AddInstaller(std::function<void(Container&)> install) { _context.AddInstaller(std::move(install)); }

    // Installs, injects the scene's Injectable components (inactive ones too, hierarchy order), then calls
    // Initialize once on every bound IInitializable and then every IInitializable component of the scene.
    // Runs once; the scene builder may call it when the scene is built, else it runs at this component's Start.
    // In a scene built by SceneLoading, calls before the scene has woken wait for it.
    void Run();
    bool hasRun() const noexcept { return _context.hasRun(); }

    void Start() override { Run(); }
    void OnDestroy() override;

private:
    friend class SceneLoading;

    Context _context;
    // Set by SceneLoading while the scene is built and woken.
    bool _holdRun = false;
};

}  // namespace engine::di
