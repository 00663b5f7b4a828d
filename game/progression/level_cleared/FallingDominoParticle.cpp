#include "game/progression/level_cleared/FallingDominoParticle.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/levels/LevelThemeMasterVO.h"
#include "game/player/DominoSkinModels.h"
#include "game/progression/SkinMasterVO.h"
#include "game/progression/level_cleared/ParticleColors.h"

namespace clackway {

namespace {

// A particle's own number in 0..1 for the given salt: particles carry no identity, but their sideways speed is
// drawn at random when they are emitted and gravity never changes it.
float Identity(const engine::anim::ParticleSystem::Particle& p, std::uint32_t salt) {
    std::uint32_t h = std::bit_cast<std::uint32_t>(p.velocity.x) * 0x9E3779B1u;
    h ^= std::bit_cast<std::uint32_t>(p.velocity.z) + 0x7F4A7C15u + (h << 6) + (h >> 2);
    h ^= salt * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

void FallingDominoParticle::Inject(engine::di::Container& container) {
    const SkinMasterVO& skin = container.Resolve<SkinMasterVO>();
    const LevelThemeMasterVO& theme = container.Resolve<LevelThemeMasterVO>();
    // The game's camera, which the level-cleared scene lies over.
    if (engine::Camera* camera = container.TryResolve<engine::Camera>()) _camera = engine::Weak<engine::Camera>(camera);
    DominoSkinModels* models = container.TryResolve<DominoSkinModels>();
    if (!models) models = &DominoSkinModels::Instance();

    // The model is a template: a short-lived copy gives its mesh and material.
    engine::GameObject& copy = engine::Instantiate(models->Load(skin.previewResourcesPath()), &transform());
    copy.SetActive(false);
    auto* filter = copy.GetComponentInChildren<engine::MeshFilter>(true);
    auto* modelRenderer = copy.GetComponentInChildren<engine::MeshRenderer>(true);
    std::shared_ptr<engine::Material> modelMaterial = modelRenderer ? modelRenderer->sharedMaterial() : nullptr;
    if (filter) _renderer.mesh = filter->sharedMesh();
    engine::Destroy(copy);
    if (!filter || !modelRenderer)
        engine::Log::Warning("FallingDominoParticle: the model {} has no mesh renderer", skin.previewResourcesPath());
    _renderer.enableGpuInstancing = false;

    std::shared_ptr<engine::Material> material;
    if (skin.code() == SkinMasterVO::DefaultSkinCode) {
        // A theme without a player material keeps the model's own look.
        material = theme.playerDomino() ? theme.playerDomino() : modelMaterial;
    } else if (skin.particleColors().size() > 1) {
        if (_particles) ParticleColors::CreateMinMaxGradient(*_particles, skin.particleColors());
        return;
    } else {
        material = modelMaterial;
    }
    _renderer.trailMaterial = material;
    _renderer.material = material;
}

void FallingDominoParticle::Start() {
    EnsurePieces();
}

void FallingDominoParticle::Play() {
    if (!_particles) return;
    EnsurePieces();
    _particles->Play();
}

void FallingDominoParticle::EnsurePieces() {
    // Disabled before it plays: disabling clears the particles.
    if (_particles && _particles->enabled()) _particles->setEnabled(false);
    if (!_canvas) {
        _canvas = &gameObject().scene().CreateGameObject(gameObject().name() + "Canvas");
        _canvas->AddComponent<engine::ui::Canvas>().setSortingOrder(_look.sortingOrder);
    }
    if (!_particles) return;
    // As many as can be alive at once: a cycle's (or a lifetime's) worth of the rate, and every burst.
    float alive = _particles->rateOverTime() * std::min(_particles->duration(), _particles->startLifetime());
    for (const auto& burst : _particles->bursts()) alive += static_cast<float>(burst.count);
    const auto wanted =
        static_cast<std::size_t>(std::min(static_cast<float>(_particles->maxParticles()), std::ceil(alive) + 1.0f));
    while (_pieces.size() < wanted) {
        engine::GameObject& piece = engine::GameObject::Create("FallingDomino", &_canvas->transform());
        auto& image = piece.AddComponent<engine::ui::Image>();
        image.setSprite(_look.sprite);
        image.setRaycastTarget(false);
        piece.SetActive(false);
        _pieces.push_back(&image);
    }
}

void FallingDominoParticle::Show(int count) {
    for (int i = count; i < _shownCount; ++i) _pieces[static_cast<std::size_t>(i)]->gameObject().SetActive(false);
    for (int i = _shownCount; i < count; ++i) _pieces[static_cast<std::size_t>(i)]->gameObject().SetActive(true);
    _shownCount = count;
}

void FallingDominoParticle::LateUpdate() {
    if (!_particles) return;
    if (_particles->IsAlive())
        _particles->Simulate(_particles->useUnscaledTime() ? engine::Time::unscaledDeltaTime()
                                                           : engine::Time::deltaTime());
    const engine::Camera* camera = _camera.get();
    if (!camera) camera = engine::Camera::main();
    const auto& particles = _particles->particles();
    if (!camera || particles.empty()) {
        Show(0);
        return;
    }
    // A particle that outruns the pool (a bigger burst than planned) waits for a picture rather than costing a
    // new one mid-effect.
    const int count = static_cast<int>(std::min(particles.size(), _pieces.size()));
    Show(count);
    const glm::vec3 up = camera->transform().up();
    const glm::vec2 screen = engine::ui::Screen::size();
    const engine::Color tint = _renderer.material ? _renderer.material->color() : engine::Color::White();
    for (int i = 0; i < count; ++i) {
        const engine::anim::ParticleSystem::Particle& p = particles[static_cast<std::size_t>(i)];
        engine::ui::Image& image = *_pieces[static_cast<std::size_t>(i)];
        // Through the viewport: the camera's own pixel size need not be the screen's.
        const glm::vec3 view = camera->WorldToViewportPoint(p.position);
        if (!(view.z > camera->nearClipPlane())) {
            image.setColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
            continue;
        }
        const glm::vec2 at = glm::vec2(view) * screen;
        const glm::vec2 top = glm::vec2(camera->WorldToViewportPoint(p.position + up * p.size)) * screen;
        const float height = glm::length(top - at);
        engine::ui::RectTransform& rect = image.rectTransform();
        rect.setSizeDelta({0.5f * height, height});
        engine::Transform& t = image.transform();
        t.setPosition({at.x, at.y, 0.0f});
        const float spin = _look.spinDegreesPerSecond * (2.0f * Identity(p, 1) - 1.0f);
        const float degrees = 360.0f * Identity(p, 2) + spin * p.age;
        t.setLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
        image.setColor(p.color * tint);
    }
}

}  // namespace clackway
