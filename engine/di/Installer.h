#pragma once
// A unit of bindings: fills a container. Installers run in the order they are listed.
#include <span>

namespace engine::di {

class Container;

class Installer {
public:
    virtual ~Installer() = default;
    virtual void InstallBindings(Container& container) = 0;
};

// Runs each installer on the container in order, then creates the bindings marked NonLazy.
void RunInstallers(Container& container, std::span<Installer* const> installers);

}  // namespace engine::di
