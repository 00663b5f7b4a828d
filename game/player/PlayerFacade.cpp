#include "game/player/PlayerFacade.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <glm/geometric.hpp>
#include <limits>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Weak.h"
#include "engine/di/Container.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/resources/Resources.h"
#include "engine/routine/RxTime.h"
#include "game/levels/Layer.h"
#include "game/player/ChainRelay.h"
#include "game/player/CrashDetector.h"
#include "game/player/Domino.h"
#include "game/player/DominoPutAnimator.h"
#include "game/player/DominoPutter.h"
#include "game/player/DominoTemplateSettings.h"
#include "game/player/FallingDetector.h"
#include "game/player/GoalDetector.h"
#include "game/player/OverlappingDetector.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerDomino.h"

namespace clackway {
namespace {

using engine::rx::Observable;
using engine::rx::Observer;
using engine::rx::Subscription;
using engine::rx::Unit;

// The time the trail gets before its first rest test: a chain that has just been poked may not have started to
// move yet, and would read as asleep.
constexpr float TOPPLE_SETTLE_SECONDS = 1.0f;
// How often the player's position is sampled for the moving state.
constexpr float MOVING_SAMPLE_SECONDS = 0.1f;
// The placement cast's box is flat: only the footprint matters.
constexpr float CAST_HALF_HEIGHT = 0.0001f;
// "Unlimited": far beyond any stage, yet finite for the sweep's transforms.
constexpr float CAST_DISTANCE = 1e6f;
// Share of a straight neighbour's gap that a piece put down in a turn must leave ahead of the newest one.
constexpr float ROOM_SHARE_OF_STRAIGHT_GAP = 0.25f;

}  // namespace

PlayerFacade::PlayerFacade() = default;

PlayerFacade::~PlayerFacade() = default;

void PlayerFacade::Inject(engine::di::Container& container) {
    _settings = container.TryResolve<Settings>();
    _playerDomino = &container.Resolve<PlayerDomino>();
    _skinFactory = container.TryResolve<DominoSkin::Factory>();
    try {
        _chainRelaySeconds = DominoTemplateSettings::Load(engine::resources::Resources::Instance()).chainRelaySeconds;
    } catch (const std::exception& e) {
        engine::Log::Error("PlayerFacade: the chain relay keeps {} s: {}", _chainRelaySeconds, e.what());
    }
}

const PlayerFacade::Settings& PlayerFacade::settings() const {
    static const Settings fallback;
    return _settings ? *_settings : fallback;
}

void PlayerFacade::Initialize() {
    if (_skinFactory) {
        _skinFactory->MoveNext();
        _playerDomino->ChangeSkin(_skinFactory->Create());
    }

    const engine::Weak<PlayerFacade> self = engine::Weak<PlayerFacade>::From(*this);

    // Crash target: the frame's physics reports (walls first, then dominoes other than the newest) come before the
    // frame's None, and the first value of the frame wins.
    std::vector<Observable<CrashTarget>> sources;
    if (_refs.crashDetector) {
        const Observable<Domino*> crash = _refs.crashDetector->CrashAsObservable();
        sources.push_back(
            crash.Where([](Domino* d) { return d == nullptr; }).Select([](Domino*) { return CrashTarget::Wall; }));
        // With no domino placed there is no newest one to spare: every report passes, a wall's too.
        sources.push_back(crash
                              .Where([self](Domino* d) {
                                  const PlayerFacade* facade = self.get();
                                  return facade && (facade->_dominoList.empty() || d != facade->_dominoList.newest());
                              })
                              .Select([](Domino*) { return CrashTarget::Domino; }));
    }
    sources.push_back(engine::rx::EveryUpdate().Select([](std::int64_t) { return CrashTarget::None; }));
    _disposables.Add(engine::rx::BatchFrame(Observable<CrashTarget>::Merge(std::move(sources)))
                         .Subscribe([self](const std::vector<CrashTarget>& frame) {
                             if (PlayerFacade* facade = self.get(); facade && !frame.empty())
                                 facade->setCrashTarget(frame.front());
                         }));

    // Moving state: the latest position every 0.1 s, compared in consecutive, non-overlapping pairs.
    auto pending = std::make_shared<std::optional<glm::vec3>>();
    const Observable<glm::vec3> positions = engine::rx::EveryUpdate().Select([self](std::int64_t) {
        const PlayerFacade* facade = self.get();
        return facade ? facade->dominoTransform().position() : glm::vec3(0.0f);
    });
    _disposables.Add(
        engine::rx::Sample(positions, MOVING_SAMPLE_SECONDS).Subscribe([self, pending](const glm::vec3& p) {
            if (!pending->has_value()) {
                *pending = p;
                return;
            }
            const glm::vec3 first = **pending;
            pending->reset();
            if (PlayerFacade* facade = self.get()) facade->_isMoving.setValue(!engine::math::VectorEquals(first, p));
        }));
}

void PlayerFacade::Update() {
    if (_placing > 0) PlaceDominoIfPossible();
}

void PlayerFacade::OnDestroy() {
    _disposables.Dispose();
    _placedDomino.OnCompleted();
}

Observable<Unit> PlayerFacade::ControlAsync(ObservableFloatingStartPositionInput& input) {
    ObservableFloatingStartPositionInput* source = &input;
    const engine::Weak<PlayerFacade> self = engine::Weak<PlayerFacade>::From(*this);
    return Observable<Unit>::Create([source, self](const Observer<Unit>&) -> Subscription {
        PlayerFacade* facade = self.get();
        if (!facade) return {};
        auto steering =
            std::make_shared<Subscription>(facade->controller().ControlAsync(*source).Subscribe([](const Unit&) {}));
        auto started = std::make_shared<bool>(false);
        auto firstSpeed = std::make_shared<Subscription>();
        *firstSpeed = facade->controller()
                          .Speed()
                          .Where([](float speed) { return speed > 0.0f; })
                          .First()
                          .Subscribe([self, started](const float&) {
                              PlayerFacade* f = self.get();
                              if (!f || *started) return;
                              *started = true;
                              ++f->_placing;
                              // This very frame may already carry the first domino.
                              f->PlaceDominoIfPossible();
                          });
        return Subscription([self, steering, started, firstSpeed] {
            firstSpeed->Dispose();
            steering->Dispose();
            if (PlayerFacade* f = self.get(); f && *started) --f->_placing;
            *started = false;
        });
    });
}

void PlayerFacade::PlaceDominoIfPossible() {
    if (_dominoList.empty()) {
        PlaceDomino();
        return;
    }
    glm::vec3 d = dominoTransform().position() - _dominoList.last()->transform().position();
    d.y = 0.0f;
    const float spacing = settings().distanceBetweenDominoes();
    if (!(glm::dot(d, d) > spacing * spacing)) return;
    if (!_refs.overlappingDetector || !_refs.overlappingDetector->isOverlapping()) return;
    if (!_refs.controller || !_refs.controller->isGrounded()) return;
    if (!LeavesRoomAheadOfNewest()) return;
    PlaceDomino();
}

bool PlayerFacade::LeavesRoomAheadOfNewest() const {
    // In a tight turn the next piece comes down rotated, its inner corner close in front of the newest piece's
    // foot: the newest then presses on that corner low down and cannot tip it, and a chain started there stalls.
    // The footprint a piece would get here must keep, within the newest piece's width, a quarter of the gap a
    // straight neighbour at the spacing leaves. Asking for more makes the player wait further into a hairpin, so
    // the piece comes down turned 50 degrees or more from the newest and is pushed more sideways than forwards.
    const engine::Transform& newest = _dominoList.last()->transform();
    const engine::Transform& piece = _playerDomino->transform();
    const glm::vec3 size = _playerDomino->boxCollider().size();
    const glm::vec2 half(size.x * 0.5f, size.z * 0.5f);
    const glm::quat toNewest = glm::inverse(newest.rotation());
    const glm::vec3 right = toNewest * piece.right();
    const glm::vec3 forward = toNewest * piece.forward();
    const glm::vec3 center = toNewest * (piece.position() - newest.position());
    glm::vec2 corners[4];
    const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 c = center + right * (signs[i][0] * half.x) + forward * (signs[i][1] * half.y);
        corners[i] = {c.x, c.z};
    }
    // The nearest point of the footprint within |x| <= half width: its corners inside the band, and its edges
    // where they cross the band's sides.
    float nearest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 a = corners[i];
        const glm::vec2 b = corners[(i + 1) % 4];
        if (std::abs(a.x) <= half.x) nearest = std::min(nearest, a.y);
        for (const float side : {-half.x, half.x}) {
            if ((a.x - side) * (b.x - side) >= 0.0f) continue;
            const float t = (side - a.x) / (b.x - a.x);
            nearest = std::min(nearest, a.y + t * (b.y - a.y));
        }
    }
    return nearest >= half.y + ROOM_SHARE_OF_STRAIGHT_GAP * (settings().distanceBetweenDominoes() - 2.0f * half.y);
}

Domino* PlayerFacade::PlaceDomino() {
    auto* physics = engine::physics::PhysicsSystem::Current();
    if (!physics || !_playerDomino || !_refs.putter) return nullptr;
    const engine::Transform& piece = _playerDomino->transform();
    const glm::vec3 size = _playerDomino->boxCollider().size();
    const glm::vec3 halfExtents(size.x * 0.5f, CAST_HALF_HEIGHT, size.z * 0.5f);
    const std::uint32_t mask = ~(Layer::Bumper.mask() | (1u << static_cast<std::uint32_t>(gameObject().layer())));
    engine::physics::RaycastHit hit;
    if (!physics->BoxCast(_playerDomino->center().position(), halfExtents, {0.0f, -1.0f, 0.0f}, hit, piece.rotation(),
                          CAST_DISTANCE, mask, engine::physics::QueryTriggerInteraction::Ignore))
        return nullptr;
    const glm::vec3 at = piece.position();
    const glm::vec3 position(at.x, hit.point.y, at.z);
    if (_skinFactory) {
        _skinFactory->MoveNext();
        _playerDomino->ChangeSkin(_skinFactory->Create());
    }
    Domino& domino = _refs.putter->Put(position, piece.localRotation(), _playerDomino->material());
    _dominoList.Add(domino);
    _placedDomino.OnNext(&domino);
    return &domino;
}

Observable<Unit> PlayerFacade::ToppleForwardAllAsync() {
    return ToppleAllAsync(true);
}

Observable<Unit> PlayerFacade::ToppleBackAllAsync() {
    return ToppleAllAsync(false);
}

Observable<Unit> PlayerFacade::ToppleAllAsync(bool forward) {
    const engine::Weak<PlayerFacade> self = engine::Weak<PlayerFacade>::From(*this);
    return Observable<Unit>::Create([self, forward](const Observer<Unit>& observer) -> Subscription {
        PlayerFacade* facade = self.get();
        if (!facade) {
            observer.OnCompleted();
            return {};
        }
        const std::vector<Domino*> snapshot = facade->_dominoList.items();
        for (Domino* domino : snapshot) domino->putAnimator().Stop();
        if (!snapshot.empty()) {
            if (forward) {
                snapshot.front()->PokeForward();
            } else {
                snapshot.back()->PokeBack();
            }
        }
        struct State {
            explicit State(float relaySeconds) : relay(relaySeconds) {}
            ChainRelay relay;
            Subscription relayFrames;
            Subscription timer;
            Subscription frames;
        };
        auto state = std::make_shared<State>(facade->_chainRelaySeconds);
        std::weak_ptr<State> weakState = state;
        state->relay.Start(snapshot, forward);
        state->relayFrames = engine::rx::EveryUpdate().Subscribe([weakState](std::int64_t) {
            if (auto s = weakState.lock()) s->relay.Update(engine::Time::time());
        });
        // At rest means every domino of the list asleep, tested once after the wait and then every frame.
        auto test = [self, observer, weakState]() {
            const PlayerFacade* f = self.get();
            if (f)
                for (const Domino* domino : f->_dominoList)
                    if (!domino->isSleeping()) return;
            if (auto s = weakState.lock()) s->frames.Dispose();
            if (f) observer.OnNext(Unit{});
            observer.OnCompleted();
        };
        state->timer = engine::rx::Timer(TOPPLE_SETTLE_SECONDS).Subscribe([weakState, test](const Unit&) {
            auto s = weakState.lock();
            if (!s) return;
            s->frames = engine::rx::EveryUpdate().Subscribe([test](std::int64_t) { test(); });
            test();
        });
        return Subscription([state] {
            state->relayFrames.Dispose();
            state->relay.Stop();
            state->frames.Dispose();
            state->timer.Dispose();
        });
    });
}

void PlayerFacade::TryGoBackward() {
    if (Domino* last = _dominoList.RemoveLast()) last->Dispose();
}

void PlayerFacade::Show() {
    if (_playerDomino) _playerDomino->Show();
}

void PlayerFacade::Hide() {
    if (_playerDomino) _playerDomino->Hide();
}

void PlayerFacade::ToggleFrontArrow(bool flag) {
    if (_playerDomino) _playerDomino->ToggleFrontArrow(flag);
}

engine::Transform& PlayerFacade::dominoTransform() const {
    return _playerDomino->transform();
}

const engine::rx::ReadOnlyReactiveProperty<bool>& PlayerFacade::IsAboutToFalling() const {
    return _refs.fallingDetector->IsAboutToFalling();
}

bool PlayerFacade::isAboutToFalling() const {
    return _refs.fallingDetector && _refs.fallingDetector->isAboutToFalling();
}

glm::vec3 PlayerFacade::fallingDirection() const {
    return _refs.fallingDetector ? _refs.fallingDetector->direction() : glm::vec3(0.0f);
}

const engine::rx::ReadOnlyReactiveProperty<bool>& PlayerFacade::IsInGoal() const {
    return _refs.goalDetector->IsInGoal();
}

bool PlayerFacade::isInGoal() const {
    return _refs.goalDetector && _refs.goalDetector->isInGoal();
}

const std::shared_ptr<engine::Material>& PlayerFacade::material() const {
    return _playerDomino->material();
}

void PlayerFacade::setMaterial(std::shared_ptr<engine::Material> material) {
    _playerDomino->setMaterial(std::move(material));
}

void PlayerFacade::setCrashTarget(CrashTarget target) {
    switch (target) {
        case CrashTarget::None:
        case CrashTarget::Wall:
        case CrashTarget::Domino:
            break;
        default:
            throw engine::ArgumentOutOfRangeError("crashTarget");
    }
    _crashTarget = target;
    _isCrashing.setValue(target != CrashTarget::None);
}

}  // namespace clackway
