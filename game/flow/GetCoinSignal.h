#pragma once
// Fired when the player picks up a coin.

namespace clackway {

class Coin;

class GetCoinSignal {
public:
    explicit GetCoinSignal(Coin& coin) : _coin(&coin) {}
    Coin& coin() const { return *_coin; }

private:
    Coin* _coin;
};

}  // namespace clackway
