#pragma once
// The camera that shows the goal's confetti cannon, a particle system whose trigger marks each burst's arrival.
#include "engine/core/Component.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace engine::anim {
class ParticleSystem;
}

namespace clackway {

class EffectCamera : public engine::Component {
public:
    explicit EffectCamera(engine::anim::ParticleSystem& cannonParticle) : _cannonParticle(cannonParticle) {}

    engine::anim::ParticleSystem& cannonParticle() const { return _cannonParticle; }

    // On subscription activates the cannon and plays it; emits a unit for every trigger report of the cannon and
    // never completes by itself. Ending the subscription stops the cannon and deactivates its object.
    engine::rx::Observable<engine::rx::Unit> PlayCannonAsync();

private:
    engine::anim::ParticleSystem& _cannonParticle;
};

}  // namespace clackway
