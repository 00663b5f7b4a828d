#pragma once
// The dominoes that rain down when a level is cleared: particles drawn as the applied skin's preview mesh, with
// the skin's material (the theme's player material for the default skin) or its particle colours.
#include <memory>

#include "engine/core/Component.h"
#include "engine/di/Injectable.h"

namespace engine {
class Material;
struct Mesh;
}  // namespace engine
namespace engine::anim {
class ParticleSystem;
}

namespace clackway {

class FallingDominoParticle : public engine::Component, public engine::di::Injectable {
public:
    // How the particles are drawn: each particle is the mesh; the trail uses its own material.
    struct Renderer {
        std::shared_ptr<engine::Mesh> mesh;
        std::shared_ptr<engine::Material> material;
        std::shared_ptr<engine::Material> trailMaterial;
        bool enableGpuInstancing = true;
    };

    FallingDominoParticle() = default;
    explicit FallingDominoParticle(engine::anim::ParticleSystem* particles) : _particles(particles) {}

    engine::anim::ParticleSystem* particles() const { return _particles; }
    void setParticles(engine::anim::ParticleSystem* particles) { _particles = particles; }
    // The drawing set-up; the scene gives it its material, the skin changes it at injection.
    const Renderer& renderer() const { return _renderer; }
    void setRendererMaterial(std::shared_ptr<engine::Material> material) { _renderer.material = std::move(material); }

    // Reads the applied SkinMasterVO and the LevelThemeMasterVO and sets up the drawing (see the type comment).
    void Inject(engine::di::Container& container) override;
    void Play();

private:
    engine::anim::ParticleSystem* _particles = nullptr;
    Renderer _renderer;
};

}  // namespace clackway
