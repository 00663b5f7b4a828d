/*
 * Carries a pooled piece through repeated lives: SetReferences wires its parts, Inject fetches the
 * push forces and builds the streams, and Dispose hands the piece back, resets it and builds
 * streams for the next spawn. Pushes leave as a force at the top marker. Physics callbacks come
 * back in and feed the on-line, sleeping and touch streams, while the toppling detector supplies
 * the tilt state. Observers of the on-line, sleeping and touch streams must subscribe anew for
 * each spawn, because those streams are replaced.
 */
#include "game/player/Domino.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Weak.h"
#include "engine/di/Container.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/levels/Tag.h"
#include "game/player/DominoPutAnimator.h"
#include "game/player/DominoSkinContainer.h"
#include "game/player/TopplingDetector.h"
#include "game/services/TapticEngine.h"

namespace clackway {

using engine::physics::ForceMode;
using engine::physics::Rigidbody;

Domino& Domino::Factory::Create(glm::vec3 localPosition, const glm::quat& localRotation) {
    return _pool.SpawnLocalAt(localPosition, localRotation);
}

void Domino::Pool::OnSpawned(Domino& item) {
    // A non-null pool marks the piece as spawned; Dispose relies on this to tell whether there is
    // anything to return.
    item._pool = this;
}

void Domino::Pool::OnDespawned(Domino& item) {
    item._pool = nullptr;
}

Domino::~Domino() = default;

void Domino::SetReferences(const References& references) {
    // Rewiring drops the old body first, so only the current one reports its motion here.
    if (_refs.rigidbody) _refs.rigidbody->RemoveMotionListener(*this);
    _refs = references;
    if (_refs.rigidbody) {
        _refs.rigidbody->AddMotionListener(*this);
        // The body's pose is recorded as it is now, so this has to run before physics moves the
        // body.
        _bodyLocalPosition = _refs.rigidbody->transform().localPosition();
        _bodyLocalRotation = _refs.rigidbody->transform().localRotation();
    }
}

void Domino::Inject(engine::di::Container& container) {
    _settings = &container.Resolve<Settings>();
    Initialize();
}

void Domino::Initialize() {
    // Replacing the properties destroys the old ones, so a reference taken from IsOnLine() or
    // IsSleeping() must not be kept across a Dispose.
    _isOnLine = std::make_unique<engine::rx::ReactiveProperty<bool>>(false);
    _isSleeping = std::make_unique<engine::rx::ReactiveProperty<bool>>(false);

    if (_refs.topplingDetector) {
        // Only the first topple of each spawn is felt; from then on the body may settle once it rests, so a long
        // chain costs only its moving front (a piece nudged but still upright must stay dynamic, or it would
        // stand in the wave's way as a static wall).
        _disposables.Add(
            IsToppling().Where([](bool toppling) { return toppling; }).First().Subscribe([this](const bool&) {
                if (_refs.rigidbody) _refs.rigidbody->setSettleable(true);
                TapticEngine::Feedback(TapticEngine::FeedbackType::ImpactLight);
                _firstTopple.OnNext(engine::rx::Unit{});
            }));
    }
    ToggleBackArrow(false);
    if (_refs.skinContainer) {
        // Held weakly because the skin container may be destroyed before this cleanup runs, which
        // happens when Dispose clears the subscriptions.
        engine::Weak<DominoSkinContainer> container(_refs.skinContainer);
        _disposables.Add(engine::rx::Subscription([container] {
            if (DominoSkinContainer* c = container.get()) c->Dispose();
        }));
    }
}

void Domino::Awake() {
    // Pooled copies are not started by a context: the detector looks at its piece once it has been injected.
    if (_refs.topplingDetector) _refs.topplingDetector->Initialize();
}

void Domino::Dispose() {
    Pool* pool = _pool;
    if (pool == nullptr || isDestroyed()) return;
    // OnDespawned nulls _pool during this call, so a second Dispose stops at the guard above.
    pool->Despawn(*this);
    _disposables.Clear();
    engine::Transform& t = transform();
    t.setLocalPosition(glm::vec3(0.0f));
    t.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.setLocalScale(glm::vec3(1.0f));
    // When the body sits on the root itself, the reset above has already placed it and the
    // recorded pose must not overwrite that.
    if (_refs.rigidbody && &_refs.rigidbody->transform() != &t) {
        // The body child has moved with the physics; the next spawn starts upright from its authored place.
        _refs.rigidbody->transform().setLocalPosition(_bodyLocalPosition);
        _refs.rigidbody->transform().setLocalRotation(_bodyLocalRotation);
    }
    if (_refs.rigidbody) {
        // Undoes what the last life left on the body: settling allowed by the first topple, and
        // the interpolation and continuous detection set by PushDown.
        _refs.rigidbody->setSettleable(false);
        _refs.rigidbody->setInterpolation(Rigidbody::Interpolation::None);
        _refs.rigidbody->setCollisionDetectionMode(Rigidbody::CollisionDetectionMode::Discrete);
    }
    // The detector still holds the last spawn's tilt; the reset piece is upright again before its streams rebuild.
    if (_refs.topplingDetector) _refs.topplingDetector->Initialize();
    // Runs after Clear, so the new first-topple subscription is not thrown away with the old ones.
    Initialize();
}

void Domino::Push(float force, glm::vec3 direction) {
    // Acting at the top instead of the centre of mass gives the force a lever arm, so the piece
    // tips over rather than just sliding.
    _refs.rigidbody->AddForceAtPosition(force * direction, _refs.top->position(), ForceMode::Force);
}

void Domino::PokeForward() {
    Push(_settings->pushForce(), _refs.rigidbody->transform().forward());
}

void Domino::PokeBack() {
    // The negative force turns the forward axis around, so the piece falls the opposite way to
    // PokeForward.
    Push(-_settings->pushForce(), _refs.rigidbody->transform().forward());
}

void Domino::PushDown(glm::vec3 direction) {
    _refs.putAnimator->Stop();
    _refs.rigidbody->setInterpolation(Rigidbody::Interpolation::Interpolate);
    _refs.rigidbody->setCollisionDetectionMode(Rigidbody::CollisionDetectionMode::Continuous);
    const float length = glm::length(direction);
    // A zero direction cannot be normalised, so the body keeps its new modes but gets no push.
    // Otherwise only the direction counts: (0, -3, 4) has length 5 and becomes (0, -0.6, 0.8).
    if (length <= 0.0f) return;
    Push(_settings->pushForceWhenFalling(), direction / length);
}

void Domino::ChangeSkin(DominoSkin& skin) {
    _refs.skinContainer->Change(skin);
}

void Domino::ToggleBackArrow(bool flag) {
    if (_refs.backArrow) _refs.backArrow->SetActive(flag);
    // Played after activation, because in the piece template the animator sits on the arrow object
    // itself.
    if (flag && _refs.backArrowAnimator) _refs.backArrowAnimator->Play("Poke", 0, 0.0f);
}

engine::rx::Observable<Domino*> Domino::TouchedOtherDominoAsObservable() const {
    return _touchedOtherDomino->AsObservable();
}

const engine::rx::ReadOnlyReactiveProperty<bool>& Domino::IsToppling() const {
    return _refs.topplingDetector->IsToppling();
}

bool Domino::isToppling() const {
    return _refs.topplingDetector->isToppling();
}

void Domino::setMaterial(std::shared_ptr<engine::Material> material) {
    _refs.skinContainer->setMaterial(std::move(material));
}

void Domino::OnBodyTriggerEnter(engine::physics::Collider& other) {
    if (other.gameObject().CompareTag(Tag::Line.name())) _isOnLine->setValue(true);
}

void Domino::OnBodyTriggerExit(engine::physics::Collider& other) {
    if (other.gameObject().CompareTag(Tag::Line.name())) _isOnLine->setValue(false);
}

void Domino::OnBodyCollisionEnter(const engine::physics::Collision& collision) {
    if (!isActiveAndEnabled()) return;
    Domino* other = nullptr;
    if (collision.rigidbody) other = collision.rigidbody->GetComponentInParent<Domino>();
    // Falls back to the touched object when the collision has no rigidbody or that body belongs to
    // no piece.
    if (!other && collision.gameObject) other = collision.gameObject->GetComponentInParent<Domino>();
    if (other && other != this) _touchedOtherDomino->OnNext(other);
}

void Domino::OnRigidbodyMoved(Rigidbody& body) {
    if (isActiveAndEnabled()) _isSleeping->setValue(body.IsSleeping());
}

void Domino::OnEnable() {
    // Motion reports are ignored while the piece is inactive, so the sleeping state is read afresh
    // here.
    if (_refs.rigidbody) _isSleeping->setValue(_refs.rigidbody->IsSleeping());
    // The first activation keeps the original subject and whoever subscribed to it early. Later
    // ones need a new subject, since OnDisable completed the old one.
    if (!_touchedEnded) return;
    _touchedOtherDomino = std::make_unique<engine::rx::Subject<Domino*>>();
    _touchedEnded = false;
}

void Domino::OnDisable() {
    _touchedOtherDomino->OnCompleted();
    _touchedEnded = true;
    _deactivated.OnNext(engine::rx::Unit{});
}

void Domino::OnDestroy() {
    // Without this the body would go on reporting to a destroyed piece.
    if (_refs.rigidbody) _refs.rigidbody->RemoveMotionListener(*this);
}

}  // namespace clackway
