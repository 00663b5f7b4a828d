#pragma once
// One domino piece: a rigid body standing on a scaffold until it topples, with its skin container, put animation
// and back arrow. Reports whether it rests, topples, touches another piece or stands in a line trigger, and can be
// poked forwards, backwards or pushed down. Pieces come from Domino::Pool and go back there on Dispose.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/di/Injectable.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rx/CompositeSubscription.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/player/NumberedPool.h"

namespace engine {
class Material;
}
namespace engine::anim {
class Animator;
}
namespace engine::physics {
class Collider;
struct Collision;
}  // namespace engine::physics

namespace clackway {

class DominoPutAnimator;
class DominoSkin;
class DominoSkinContainer;
class TopplingDetector;

class Domino : public engine::Component,
               public engine::di::Injectable,
               private engine::physics::RigidbodyMotionListener {
public:
    // Push forces of the pieces (one project-wide record from the application settings).
    class Settings {
    public:
        Settings() = default;
        Settings(float pushForce, float pushForceWhenFalling)
            : _pushForce(pushForce), _pushForceWhenFalling(pushForceWhenFalling) {}
        // Newtons at the top of the piece for one fixed step when it is poked.
        float pushForce() const { return _pushForce; }
        // Newtons of the push that sends a piece over an edge with the falling player.
        float pushForceWhenFalling() const { return _pushForceWhenFalling; }
        bool operator==(const Settings&) const = default;

    private:
        float _pushForce = 0.0f;
        float _pushForceWhenFalling = 0.0f;
    };

    class Pool;

    // Spawns pieces from the pool and places them under the domino parent.
    class Factory {
    public:
        explicit Factory(Pool& pool) : _pool(pool) {}
        // A piece from the pool with its local position and rotation set (relative to the domino parent).
        Domino& Create(glm::vec3 localPosition, const glm::quat& localRotation);
        Pool& pool() const { return _pool; }

    private:
        Pool& _pool;
    };

    // Pieces made from the domino template; each new one is named after the template plus its creation number
    // ("Domino001", ...). Spawned pieces are active, pooled ones inactive.
    class Pool : public NumberedPool<Domino> {
    public:
        using NumberedPool::NumberedPool;

    protected:
        void OnSpawned(Domino& item) override;
        void OnDespawned(Domino& item) override;
    };

    // The parts of the template a piece works with (what an editor would wire).
    struct References {
        engine::physics::Rigidbody* rigidbody = nullptr;
        DominoPutAnimator* putAnimator = nullptr;
        DominoSkinContainer* skinContainer = nullptr;
        engine::GameObject* backArrow = nullptr;
        engine::anim::Animator* backArrowAnimator = nullptr;
        TopplingDetector* topplingDetector = nullptr;
        engine::Transform* top = nullptr;
        engine::Transform* center = nullptr;
        engine::Transform* bottom = nullptr;
    };

    ~Domino() override;

    void SetReferences(const References& references);

    // Takes the push settings, then Initialize.
    void Inject(engine::di::Container& container) override;
    // Builds the piece's streams; runs at injection and again at the end of every Dispose.
    void Initialize();
    // Returns the piece to its pool; does nothing when it is not spawned or has been destroyed.
    void Dispose();

    void PokeForward();
    void PokeBack();
    // Stops the put animation, makes the body interpolated and continuous, and pushes along the direction.
    void PushDown(glm::vec3 direction);
    void ChangeSkin(DominoSkin& skin);
    // Shows or hides the back arrow; showing it plays its "Poke" state from the start.
    void ToggleBackArrow(bool flag);
    // Collisions the body starts with other pieces; completes when the piece is deactivated.
    engine::rx::Observable<Domino*> TouchedOtherDominoAsObservable() const;
    // Emits at the first topple of each spawn: the moment the piece's light impact haptic is due.
    engine::rx::Observable<engine::rx::Unit> FirstToppleAsObservable() const { return _firstTopple.AsObservable(); }
    // Emits once each time the piece is deactivated (despawned or its object switched off).
    engine::rx::Observable<engine::rx::Unit> DeactivatedAsObservable() const { return _deactivated.AsObservable(); }

    engine::physics::Rigidbody& rigidbody() const { return *_refs.rigidbody; }
    engine::Transform& top() const { return *_refs.top; }
    engine::Transform& center() const { return *_refs.center; }
    engine::Transform& bottom() const { return *_refs.bottom; }
    DominoPutAnimator& putAnimator() const { return *_refs.putAnimator; }
    DominoSkinContainer& skinContainer() const { return *_refs.skinContainer; }
    TopplingDetector& topplingDetector() const { return *_refs.topplingDetector; }

    const engine::rx::ReadOnlyReactiveProperty<bool>& IsOnLine() const { return _isOnLine->AsReadOnly(); }
    bool isOnLine() const { return _isOnLine->value(); }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsSleeping() const { return _isSleeping->AsReadOnly(); }
    bool isSleeping() const { return _isSleeping->value(); }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsToppling() const;
    bool isToppling() const;
    // Passes the material to the skin container.
    void setMaterial(std::shared_ptr<engine::Material> material);

    // The pool that spawned the piece, or null while it is pooled or was never pooled.
    Pool* pool() const { return _pool; }

    // Contact reports of the piece's body, relayed by its DominoTag.
    void OnBodyTriggerEnter(engine::physics::Collider& other);
    void OnBodyTriggerExit(engine::physics::Collider& other);
    void OnBodyCollisionEnter(const engine::physics::Collision& collision);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Follows the body's sleeping state as the physics reports it: a piece at rest costs nothing per frame.
    void OnRigidbodyMoved(engine::physics::Rigidbody& body) override;

    void Push(float force, glm::vec3 direction);

    References _refs;
    // Where the body rests relative to the piece's root; a reset piece puts it back there.
    glm::vec3 _bodyLocalPosition{0.0f};
    glm::quat _bodyLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    const Settings* _settings = nullptr;
    std::unique_ptr<engine::rx::ReactiveProperty<bool>> _isOnLine =
        std::make_unique<engine::rx::ReactiveProperty<bool>>(false);
    std::unique_ptr<engine::rx::ReactiveProperty<bool>> _isSleeping =
        std::make_unique<engine::rx::ReactiveProperty<bool>>(false);
    std::unique_ptr<engine::rx::Subject<Domino*>> _touchedOtherDomino =
        std::make_unique<engine::rx::Subject<Domino*>>();
    engine::rx::Subject<engine::rx::Unit> _deactivated;
    engine::rx::Subject<engine::rx::Unit> _firstTopple;
    engine::rx::CompositeSubscription _disposables;
    bool _touchedEnded = false;
    Pool* _pool = nullptr;
};

}  // namespace clackway
