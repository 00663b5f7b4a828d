/*
 * Holds the coin balance in memory and converts it to and from a JSON object with the single field
 * _balance. Instance asks the store once and keeps the result; later changes touch only that copy
 * and reach the store when Save is called. Both ways in are guarded: a negative stored balance
 * throws on reading, and Add throws on a sum that is too large.
 */
#include "game/progression/CoinBalanceSaveData.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>

#include "engine/core/Errors.h"
#include "engine/save/SaveStoreJson.h"
#include "game/progression/SaveDataJson.h"

namespace clackway {

struct CoinBalanceSaveDataJson {
    static nlohmann::json ToJson(const CoinBalanceSaveData& record) { return {{"_balance", record._balance.value()}}; }

    static CoinBalanceSaveData FromJson(const nlohmann::json& json) {
        SaveDataJson::RequireObject(json);
        CoinBalanceSaveData record;
        const std::int32_t balance = SaveDataJson::Int32(json, "_balance", 0);
        // Checked before CoinBalanceVO would refuse the value itself, so that the error names the
        // stored field.
        if (balance < 0) throw std::runtime_error(SaveDataJson::Describe("_balance", "is negative"));
        record._balance = CoinBalanceVO(balance);
        return record;
    }
};

namespace {

std::unique_ptr<CoinBalanceSaveData>& Cached() {
    static std::unique_ptr<CoinBalanceSaveData> instance;
    return instance;
}

}  // namespace

CoinBalanceSaveData& CoinBalanceSaveData::Instance() {
    auto& instance = Cached();
    if (!instance) {
        std::optional<CoinBalanceSaveData> loaded =
            engine::save::SaveStore().LoadAs<CoinBalanceSaveData>(KEY, &CoinBalanceSaveDataJson::FromJson);
        instance = std::make_unique<CoinBalanceSaveData>(loaded ? *loaded : CoinBalanceSaveData());
    }
    return *instance;
}

void CoinBalanceSaveData::ResetInstanceForTests() {
    Cached().reset();
}

void CoinBalanceSaveData::Add(CoinBalanceVO amount) {
    // Summed wide so that an overflow is refused like any other out-of-range balance.
    const std::int64_t sum = std::int64_t{_balance.value()} + amount.value();
    // Throws before the assignment, so a refused amount leaves the balance as it was: 2147483647
    // plus 1 is 2147483648 in 64 bits and is refused. Neither part can be negative, so no lower
    // bound is needed.
    if (sum > std::numeric_limits<std::int32_t>::max())
        throw engine::ArgumentOutOfRangeError("value", "the coin balance cannot hold that many coins");
    _balance = CoinBalanceVO(static_cast<std::int32_t>(sum));
}

void CoinBalanceSaveData::Save() const {
    engine::save::SaveStore().Save(KEY, CoinBalanceSaveDataJson::ToJson(*this));
}

}  // namespace clackway
