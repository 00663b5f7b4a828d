#pragma once
// A composition root: owns a container under a given parent, runs its installers, injects the objects it is
// given and starts every IInitializable once. SceneContext wraps one per scene; the project uses one directly.
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/Installer.h"

namespace engine::di {

class IInitializable;
class Injectable;

class Context {
public:
    explicit Context(Container* parent = nullptr) : _parent(parent) {}
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Only before the container exists (before container() or Run()).
    void setParent(Container* parent);
    Container* parentContainer() const noexcept { return _parent; }

    // The context's container, made on first use under the parent.
    Container& container();
    bool hasContainer() const noexcept { return _container != nullptr; }

    // Installers run in the order added; a referenced installer must outlive the context.
    void AddInstaller(Installer& installer);
    void AddInstaller(std::unique_ptr<Installer> installer);
    void AddInstaller(std::function<void(Container&)> install);

    // Installs, creates NonLazy bindings, injects `injectables` in order, then calls Initialize once on every
    // bound IInitializable (binding order) and every one of `initializables` (given order). Runs only once.
    void Run(std::span<Injectable* const> injectables = {}, std::span<IInitializable* const> initializables = {});
    bool hasRun() const noexcept { return _hasRun; }

    // Destroys the container (and with it its objects and signal handlers); the context can not run again.
    void Destroy();

private:
    Container* _parent;
    std::vector<Installer*> _installers;
    std::vector<std::unique_ptr<Installer>> _ownedInstallers;
    // Declared last: handlers in the container may point into owned installers, so it goes first.
    std::unique_ptr<Container> _container;
    bool _hasRun = false;
};

}  // namespace engine::di
