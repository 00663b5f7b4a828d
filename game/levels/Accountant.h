#pragma once
// The level's coin account: starts at the balance held when the game scene was loaded, grows by the value of
// every picked coin and, when skin points are off, by one coin for every domino that topples after the tap.
// With the coin feature off it neither listens nor counts and keeps the starting balance, so clearing such a
// level saves the balance unchanged.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/di/Injectable.h"
#include "engine/rx/CompositeSubscription.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/progression/CoinBalanceVO.h"

namespace clackway {

class Environments;
class IRemoteConfig;
class PlayerFacade;

class Accountant : public engine::Component, public engine::di::Injectable {
public:
    // Takes IRemoteConfig, the signal bus, the PlayerFacade, Environments and the starting CoinBalanceVO, then
    // sets the account up.
    void Inject(engine::di::Container& container) override;

    // Coins held now, including those held at level start.
    const engine::rx::ReadOnlyReactiveProperty<std::int32_t>& Balance() const { return _balance.AsReadOnly(); }
    std::int32_t balance() const { return _balance.value(); }
    // A negative value is stored as 0.
    void setBalance(std::int32_t value) { _balance.setValue(value < 0 ? 0 : value); }
    // Coins gained in this level: balance minus the starting balance.
    std::int32_t diff() const { return balance() - _startBalance.value(); }
    // The balance held when the game scene was loaded.
    CoinBalanceVO startBalance() const { return _startBalance; }

private:
    // Adds without passing the 32-bit maximum.
    void Add(std::int32_t amount);
    void PayForToppling();

    engine::rx::ReactiveProperty<std::int32_t> _balance{0};
    CoinBalanceVO _startBalance;
    PlayerFacade* _player = nullptr;
    Environments* _environments = nullptr;
    // One watch per domino, made at the tap.
    engine::rx::CompositeSubscription _toppling;
};

}  // namespace clackway
