#pragma once
// Keeps a live score of the player's line: how many placed dominoes were on the path line half a second after being
// put down and have since struck another domino, against the number placed minus one.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/rx/CompositeSubscription.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subscription.h"

namespace engine::di {
class SignalBus;
}

namespace clackway {

class Domino;
class PlayerFacade;

class Evaluator : public engine::Component, public engine::di::Injectable, public engine::di::IInitializable {
public:
    // How long after being put down a domino must still be on the line to count, in game seconds.
    static constexpr float ON_LINE_CHECK_SECONDS = 0.5f;

    // Takes the signal bus and the PlayerFacade.
    void Inject(engine::di::Container& container) override;
    // Starts counting; both values end with the component.
    void Initialize() override;
    void OnDestroy() override;

    // Placed dominoes minus one, never below 0; 0 until the first change of the count.
    const engine::rx::ReadOnlyReactiveProperty<std::int32_t>& Denominator() const { return _denominator.AsReadOnly(); }
    std::int32_t denominator() const { return _denominator.value(); }
    // Placed dominoes that were on the line at their check and have struck another domino since.
    const engine::rx::ReadOnlyReactiveProperty<std::int32_t>& Numerator() const { return _numerator.AsReadOnly(); }
    std::int32_t numerator() const { return _numerator.value(); }
    // Placed dominoes on the line now.
    std::int32_t onLineCount() const;

private:
    void WatchAdditions();
    void Check(Domino& domino);

    engine::di::SignalBus* _signalBus = nullptr;
    PlayerFacade* _player = nullptr;
    engine::rx::ReactiveProperty<std::int32_t> _denominator{0};
    engine::rx::ReactiveProperty<std::int32_t> _numerator{0};
    engine::rx::Subscription _additions;
    // The pending half-second checks and the strike watches of counted dominoes.
    engine::rx::CompositeSubscription _checks;
    engine::rx::CompositeSubscription _subscriptions;
};

}  // namespace clackway
