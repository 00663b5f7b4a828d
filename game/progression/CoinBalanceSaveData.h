#pragma once
// The saved coin balance, never negative. One process-wide record, stored under "CoinBalance".
#include <string_view>

#include "game/progression/CoinBalanceVO.h"

namespace clackway {

class CoinBalanceSaveData {
public:
    static constexpr std::string_view KEY = "CoinBalance";

    // A fresh record: balance 0.
    CoinBalanceSaveData() = default;

    // The process-wide record: loaded from the save store on first use, fresh (and unwritten) when there is
    // no readable entry.
    static CoinBalanceSaveData& Instance();
    // Drops the cached record so that the next Instance() reads the store again. References die with it.
    static void ResetInstanceForTests();

    CoinBalanceVO balance() const { return _balance; }
    // The balance grows by amount; a sum beyond the 32-bit range throws ArgumentOutOfRangeError("value").
    void Add(CoinBalanceVO amount);
    void Update(CoinBalanceVO value) { _balance = value; }

    // Stores the record under KEY.
    void Save() const;
    // Balance 0; nothing is saved.
    void Reset() { _balance = CoinBalanceVO(); }

private:
    friend struct CoinBalanceSaveDataJson;

    CoinBalanceVO _balance;
};

}  // namespace clackway
