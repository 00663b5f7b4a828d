#pragma once
// The dominoes that rain down when a level is cleared. The particle system moves them; each one is shown as a
// small domino picture on a screen canvas of its own (under the scene's UI), placed where the game's camera sees
// the particle, as large as the particle, turning as it falls, and tinted with the applied skin's colour: the colour of
// its material (the theme's player material for the default skin) times the particle's, which carries the skin's
// particle colours when it has several. The particle system itself stays disabled, so that the renderer does not
// also draw it as plain squares, and is stepped here.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/di/Injectable.h"

namespace engine {
class Camera;
class GameObject;
class Material;
struct Mesh;
}  // namespace engine
namespace engine::anim {
class ParticleSystem;
}
namespace engine::ui {
class Image;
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

    // How each piece is shown (from the scene's layout).
    struct Look {
        // The picture's name in the UI sprite library: an upright tile, twice as tall as wide.
        std::string sprite;
        // The pieces' canvas; below the scene's own canvas so its texts and buttons stay on top.
        int sortingOrder = 0;
        // The fastest turn, in degrees a second; each piece turns at its own rate up to it, either way.
        float spinDegreesPerSecond = 0.0f;
    };

    FallingDominoParticle() = default;
    explicit FallingDominoParticle(engine::anim::ParticleSystem* particles) : _particles(particles) {}

    engine::anim::ParticleSystem* particles() const { return _particles; }
    void setParticles(engine::anim::ParticleSystem* particles) { _particles = particles; }
    // The drawing set-up; the scene gives it its material, the skin changes it at injection.
    const Renderer& renderer() const { return _renderer; }
    void setRendererMaterial(std::shared_ptr<engine::Material> material) { _renderer.material = std::move(material); }
    const Look& look() const { return _look; }
    void setLook(Look look) { _look = std::move(look); }
    // The pictures shown this frame, one per live particle, in the particle system's order.
    int shownCount() const { return _shownCount; }
    const engine::ui::Image& shown(int index) const { return *_pieces.at(static_cast<std::size_t>(index)); }

    // Reads the applied SkinMasterVO and the LevelThemeMasterVO and sets up the drawing (see the type comment).
    void Inject(engine::di::Container& container) override;
    void Play();

    void Start() override;
    // Steps the particles and lays the pictures over them, after the camera has moved this frame.
    void LateUpdate() override;

private:
    // The canvas, and pictures enough for the particles that can be alive at once.
    void EnsurePieces();
    void Show(int count);

    engine::anim::ParticleSystem* _particles = nullptr;
    Renderer _renderer;
    Look _look;
    // The camera bound in the scene's container (the game's); else the main camera.
    engine::Weak<engine::Camera> _camera;
    engine::GameObject* _canvas = nullptr;
    std::vector<engine::ui::Image*> _pieces;
    int _shownCount = 0;
};

}  // namespace clackway
