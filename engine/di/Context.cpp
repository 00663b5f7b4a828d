/*
 * Takes one container through a single life: installers fill it, the given objects are injected,
 * the IInitializables are started, and Destroy ends it. The AddInstaller forms all feed one
 * pointer list, which keeps the order of adding across them. _hasRun with no container marks a
 * context that is finished.
 */
#include "engine/di/Context.h"

#include <algorithm>

#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/di/Installer.h"

namespace engine::di {

namespace {
// Adapts a plain function to an installer.
class MethodInstaller final : public Installer {
public:
    explicit MethodInstaller(std::function<void(Container&)> install) : _install(std::move(install)) {}
    void InstallBindings(Container& container) override { _install(container); }

private:
    std::function<void(Container&)> _install;
};
}  // namespace

Context::~Context() {
    Destroy();
}

void Context::setParent(Container* parent) {
    if (_container) throw InvalidOperationError("The parent of a context can only be set before its container exists");
    _parent = parent;
}

Container& Context::container() {
    if (!_container) {
        if (_hasRun) throw InvalidOperationError("The context has been destroyed");
        _container = std::make_unique<Container>(_parent);
    }
    return *_container;
}

void Context::AddInstaller(Installer& installer) {
    _installers.push_back(&installer);
}

void Context::AddInstaller(std::unique_ptr<Installer> installer) {
    if (!installer) throw ArgumentError("installer", "null installer");
    _installers.push_back(installer.get());
    _ownedInstallers.push_back(std::move(installer));
}

void Context::AddInstaller(std::function<void(Container&)> install) {
    if (!install) throw ArgumentError("install", "empty install method");
    AddInstaller(std::make_unique<MethodInstaller>(std::move(install)));
}

void Context::Run(std::span<Injectable* const> injectables, std::span<IInitializable* const> initializables) {
    if (_hasRun) return;
    // Must come before _hasRun is set, because container() throws when the flag is up and no
    // container exists.
    Container& c = container();
    // Set before the installers run, so a nested Run returns at once and a run that throws is not
    // repeated.
    _hasRun = true;
    RunInstallers(c, _installers);
    for (Injectable* object : injectables) {
        if (object) object->Inject(c);
    }
    // The whole list is resolved before the first Initialize, so bound objects already exist when
    // any of them starts.
    std::vector<IInitializable*> order = c.ResolveInitializables();
    for (IInitializable* object : initializables) {
        if (object && std::find(order.begin(), order.end(), object) == order.end()) order.push_back(object);
    }
    for (IInitializable* object : order) object->Initialize();
}

void Context::Destroy() {
    _hasRun = true;
    _container.reset();
}

}  // namespace engine::di
