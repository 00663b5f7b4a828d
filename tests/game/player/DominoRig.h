#pragma once
// A headless stage for the domino tests: an engine with the tuned physics world and animation, a flat ground,
// the project's domino and toppling settings, the domino pools of DominoInstaller and a DominoPutter to put with.
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/Installer.h"
#include "engine/di/PrefabInstantiation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "game/player/Domino.h"
#include "game/player/DominoInstaller.h"
#include "game/player/DominoPrefabs.h"
#include "game/player/DominoPutter.h"
#include "game/player/DominoScaffold.h"
#include "game/player/DominoTemplateSettings.h"
#include "game/player/TopplingDetector.h"
#include "game/progression/ApplicationSettings.h"

namespace clackway::testing {

// One piece of a trail: where its base stands and which way it faces (radians about +y).
struct TrailPiece {
    glm::vec3 base{0.0f};
    float heading = 0.0f;
    glm::quat rotation() const { return glm::angleAxis(heading, glm::vec3(0.0f, 1.0f, 0.0f)); }
};

// Straight runs of `run` pieces alternating with quarter arcs of `radius`, turning left then right. With `jitter`
// each gap is longer by up to that much (a fixed sequence), as when the player moves a frame's way past the spacing.
inline std::vector<TrailPiece> Trail(int count, float spacing, int run = 20, float radius = 4.0f,
                                     glm::vec3 start = glm::vec3(0.0f), float jitter = 0.0f) {
    std::vector<TrailPiece> out;
    glm::vec3 p = start;
    float heading = 0.0f;
    const float turn = spacing / radius;
    const int arc = static_cast<int>(std::lround(1.5707963f / turn));
    float phase = 0.0f;
    int segment = 0;
    int inSegment = 0;
    for (int i = 0; i < count; ++i) {
        out.push_back({p, heading});
        const float t = segment % 2 == 0 ? 0.0f : ((segment / 2) % 2 == 0 ? -turn : turn);
        const float mid = heading + t * 0.5f;
        phase = std::fmod(phase + 0.618034f, 1.0f);
        p += glm::vec3(std::sin(mid), 0.0f, std::cos(mid)) * (spacing + jitter * phase);
        heading += t;
        if (++inSegment >= (segment % 2 == 0 ? run : arc)) {
            inSegment = 0;
            ++segment;
        }
    }
    return out;
}

class DominoRig {
public:
    explicit DominoRig(int initialPoolSize = 8)
        : resources(engine::resources::Resources::DefaultContentDir()),
          shape(DominoTemplateSettings::Load(resources)),
          app(ApplicationSettings::Load(resources)) {
        physics = &engine::physics::PhysicsSystem::Install(engine, shape.world);
        DominoPrefabs::ConfigureLayers(*physics);
        engine::anim::AnimationSystem::Install(engine);
        container.BindInstance(const_cast<Domino::Settings&>(app.dominoSettings()));
        container.BindInstance(const_cast<TopplingDetector::Settings&>(app.topplingSettings()));

        engine::GameObject& ground = engine::GameObject::Create("Ground");
        ground.transform().setPosition({0.0f, -1.0f, 0.0f});
        auto& box = ground.AddComponent<engine::physics::BoxCollider>();
        box.setSize({800.0f, 2.0f, 800.0f});
        box.setMaterial({shape.groundFriction, 0.0f});

        dominoParent = &engine::GameObject::Create("Dominoes").transform();
        scaffoldParent = &engine::GameObject::Create("Scaffolds").transform();
        engine::GameObject& installers = engine::GameObject::Create("Installers");
        auto& installer = installers.AddComponent<DominoInstaller>(
            dominoParent, DominoPrefabs::Piece(shape), scaffoldParent, DominoPrefabs::Scaffold(shape), initialPoolSize);
        engine::di::Installer* list[] = {&installer};
        engine::di::RunInstallers(container, list);
        pool = &container.Resolve<Domino::Pool>();
        scaffoldPool = &container.Resolve<DominoScaffold::Pool>();
    }

    // A player object with a putter injected from the rig's container (after any skin factory was bound).
    DominoPutter& MakePutter() {
        engine::GameObject& player = engine::GameObject::Create("Player");
        auto& putter = player.AddComponent<DominoPutter>();
        engine::di::InjectGameObject(container, player);
        return putter;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.02f);
    }

    // Puts the trail down as the player would, a piece every `framesApart` frames.
    std::vector<Domino*> Lay(DominoPutter& putter, const std::vector<TrailPiece>& trail, int framesApart = 2) {
        std::vector<Domino*> pieces;
        for (const TrailPiece& p : trail) {
            pieces.push_back(&putter.Put(p.base, p.rotation(), material));
            Frames(framesApart);
        }
        return pieces;
    }

    static bool Fallen(const Domino& d) { return d.isToppling(); }

    engine::Engine engine;
    engine::resources::Resources resources;
    const DominoTemplateSettings& shape;
    const ApplicationSettings& app;
    engine::physics::PhysicsSystem* physics = nullptr;
    engine::di::Container container;
    engine::Transform* dominoParent = nullptr;
    engine::Transform* scaffoldParent = nullptr;
    Domino::Pool* pool = nullptr;
    DominoScaffold::Pool* scaffoldPool = nullptr;
    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>("Trail", "Standard");
};

}  // namespace clackway::testing
