#pragma once
// One look of a domino: a model whose renderer takes the piece's material. DominoSkin::Factory makes copies of a
// skin's models one after another, so consecutive pieces show consecutive models.
#include <cstddef>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Material;
class MeshRenderer;
struct Prefab;
}  // namespace engine
namespace engine::di {
class Container;
}

namespace clackway {

class DominoSkinModels;
class SkinMasterVO;

class DominoSkin : public engine::Component {
public:
    class Factory;

    DominoSkin() = default;
    explicit DominoSkin(engine::MeshRenderer* meshRenderer) : _meshRenderer(meshRenderer) {}

    // Sets the renderer's material; a skin without a renderer ignores it.
    void setMaterial(std::shared_ptr<engine::Material> material);
    engine::MeshRenderer* meshRenderer() const { return _meshRenderer; }
    void Show();
    void Hide();

private:
    engine::MeshRenderer* _meshRenderer = nullptr;
};

// The models of one skin (its skinResourcesPaths, loaded when first reached), repeated endlessly in order.
class DominoSkin::Factory {
public:
    // Models come from the container's DominoSkinModels when it has one, else from the process-wide one.
    Factory(engine::di::Container& container, const SkinMasterVO& master);
    // The skin is the container's SkinMasterVO (so that a plain Bind<DominoSkin::Factory>() works).
    explicit Factory(engine::di::Container& container);

    // Steps to the next model and makes it current; always true (the sequence never ends).
    bool MoveNext();
    // The model most recently stepped to, or null before the first MoveNext.
    const engine::Prefab* current() const { return _current; }
    // A copy of the current model, injected from the factory's container. InvalidOperationError before MoveNext.
    DominoSkin& Create();

    const SkinMasterVO& master() const { return _master; }

private:
    engine::di::Container& _container;
    const SkinMasterVO& _master;
    DominoSkinModels& _models;
    std::size_t _next = 0;
    const engine::Prefab* _current = nullptr;
};

}  // namespace clackway
