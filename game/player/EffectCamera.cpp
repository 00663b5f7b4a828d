/*
 * Runs the confetti cannon for the length of a subscription and turns its trigger reports into
 * units. Nothing is activated until someone subscribes.
 */
#include "game/player/EffectCamera.h"

#include <memory>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"

namespace clackway {

using engine::rx::Observable;
using engine::rx::Observer;
using engine::rx::Subscription;
using engine::rx::Unit;

Observable<Unit> EffectCamera::PlayCannonAsync() {
    // Held weakly because the stream may outlive the particle system; subscribing after that emits
    // nothing and does not complete.
    return Observable<Unit>::Create([cannon = engine::Weak<engine::anim::ParticleSystem>::From(_cannonParticle)](
                                        Observer<Unit> observer) -> Subscription {
        engine::anim::ParticleSystem* particles = cannon.get();
        if (!particles) return Subscription{};
        particles->gameObject().SetActive(true);
        particles->Play();
        auto triggers = std::make_shared<Subscription>(
            particles->OnParticleTriggerAsObservable().Subscribe([observer](int) { observer.OnNext(Unit{}); }));
        // The trigger subscription ends first, so stopping and hiding the cannon cannot reach the
        // observer.
        return Subscription([cannon, triggers] {
            triggers->Dispose();
            if (engine::anim::ParticleSystem* p = cannon.get()) {
                p->Stop();
                p->gameObject().SetActive(false);
            }
        });
    });
}

}  // namespace clackway
