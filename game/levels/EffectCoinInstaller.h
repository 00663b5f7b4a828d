#pragma once
// Binds EffectCoin::Pool, filled with its initial size while the level loads, and EffectCoin::Factory over it.
#include "engine/core/Prefab.h"
#include "engine/di/MonoInstaller.h"

namespace engine {
class Transform;
}

namespace clackway {

class EffectCoinInstaller : public engine::di::MonoInstaller {
public:
    // parent: where pooled effect coins live (null: roots of the scene). A negative initial size throws
    // ArgumentOutOfRangeError("initialSize").
    EffectCoinInstaller(engine::Transform* parent, engine::Prefab effectCoinTemplate, int initialSize);

    void InstallBindings(engine::di::Container& container) override;

private:
    engine::Transform* _parent;
    engine::Prefab _template;
    int _initialSize;
};

}  // namespace clackway
