#include "game/common/AnimatorExtensions.h"

#include <map>
#include <memory>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"
#include "engine/rx/ReactiveProperty.h"

namespace clackway::AnimatorExtensions {
namespace {

using Key = std::pair<const engine::anim::Animator*, int>;

class IsEndUpdater;

struct Entry {
    engine::Weak<engine::anim::Animator> animator;
    IsEndUpdater* updater = nullptr;
    std::unique_ptr<engine::rx::ReactiveProperty<bool>> property;
};

// The ReactivePropertyMap: one entry per (animator, layer index).
std::map<Key, Entry>& ReactivePropertyMap() {
    static std::map<Key, Entry> map;
    return map;
}

// Refreshes the map's entries of its engine once per frame and drops those whose animator is gone. When the engine
// ends, its entries go with it.
class IsEndUpdater final : public engine::EngineSystem {
public:
    ~IsEndUpdater() override {
        EraseWhere([this](const Entry& e) { return e.updater == this; });
    }

    void OnUpdate() override {
        auto& map = ReactivePropertyMap();
        for (auto it = map.begin(); it != map.end();) {
            Entry& entry = it->second;
            if (entry.updater != this) {
                ++it;
                continue;
            }
            const engine::anim::Animator* animator = entry.animator.get();
            if (!animator || animator->isDestroyed()) {
                it = map.erase(it);
                continue;
            }
            // Keep the entry alive while a subscriber's reaction runs (it may ask for more entries).
            const Key key = it->first;
            entry.property->setValue(IsEnd(*animator, key.second));
            it = map.upper_bound(key);
        }
    }

private:
    template <typename Pred>
    static void EraseWhere(Pred pred) {
        auto& map = ReactivePropertyMap();
        for (auto it = map.begin(); it != map.end();) it = pred(it->second) ? map.erase(it) : std::next(it);
    }
};

IsEndUpdater& UpdaterOf(engine::Engine& engine) {
    if (auto* updater = engine.GetSystem<IsEndUpdater>()) return *updater;
    return engine.AddSystem<IsEndUpdater>();
}

}  // namespace

bool IsEnd(const engine::anim::Animator& animator, int layerIndex) {
    if (!animator.gameObject().activeInHierarchy()) return true;
    return animator.GetCurrentAnimatorStateInfo(layerIndex).normalizedTime >= 1.0f;
}

engine::rx::ReadOnlyReactiveProperty<bool> GetIsEndReactiveProperty(engine::anim::Animator& animator, int layerIndex) {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) throw engine::InvalidOperationError("GetIsEndReactiveProperty needs a running Engine");
    auto& map = ReactivePropertyMap();
    const Key key{&animator, layerIndex};
    auto found = map.find(key);
    // An entry of an animator that died (and whose address is now reused) does not count.
    if (found != map.end() && found->second.animator.get() != &animator) {
        map.erase(found);
        found = map.end();
    }
    if (found == map.end()) {
        Entry entry;
        entry.animator = engine::Weak<engine::anim::Animator>::From(animator);
        entry.updater = &UpdaterOf(*engine);
        entry.property = std::make_unique<engine::rx::ReactiveProperty<bool>>(IsEnd(animator, layerIndex));
        found = map.emplace(key, std::move(entry)).first;
    }
    return found->second.property->AsReadOnly();
}

int reactivePropertyCount() {
    return static_cast<int>(ReactivePropertyMap().size());
}

}  // namespace clackway::AnimatorExtensions
