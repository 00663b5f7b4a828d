#pragma once
// The chest room's prize draw for one visit: the first three boxes hold the target key skin by chance, the rest
// come from a bag that is sure to hold the target when it has not been drawn yet. The target's position in the
// key skins is kept in SkinSaveData across visits.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace clackway {

class SkinSaveData;
class SkinMastersVO;

class LotteryBox {
public:
    // Boxes that are drawn by chance before the bag is used.
    static constexpr std::int32_t NUM_OF_CHANCE_BOX = 3;
    // The per-mille scale of oddsOfSkin.
    static constexpr std::int32_t ODDS_SCALE = 1000;

    // One prize: a skin (by code) or an amount of coins.
    class LotteryItem {
    public:
        enum class ItemType : std::int32_t { Skin = 0, Coin = 1 };

        static LotteryItem Skin(std::string skinCode) { return LotteryItem(ItemType::Skin, std::move(skinCode), 0); }
        static LotteryItem Coin(std::int32_t numOfCoin) { return LotteryItem(ItemType::Coin, {}, numOfCoin); }

        ItemType itemType() const { return _itemType; }
        // The skin prize's code; empty for coins.
        const std::string& skinCode() const { return _skinCode; }
        // The coin prize's amount; 0 for a skin.
        std::int32_t numOfCoin() const { return _numOfCoin; }
        // "<type>.<skin code>.<coins>", e.g. "Coin..20" or "Skin.Ruby.0".
        std::string ToString() const;

        bool operator==(const LotteryItem&) const = default;

    private:
        LotteryItem(ItemType type, std::string skinCode, std::int32_t numOfCoin)
            : _itemType(type), _skinCode(std::move(skinCode)), _numOfCoin(numOfCoin) {}

        ItemType _itemType;
        std::string _skinCode;
        std::int32_t _numOfCoin;
    };

    // numOfBox must be positive and numOfBoxCoins not empty (ArgumentOutOfRangeError / ArgumentError naming them).
    // Takes the saved target and moves it on when that skin is owned already (saving the record).
    LotteryBox(std::int32_t numOfBox, std::int32_t oddsOfSkin, std::vector<std::int32_t> numOfBoxCoins,
               SkinSaveData& skinSaveData, const SkinMastersVO& skinMasters);

    // Opens one more box and returns its prize. Throws InvalidOperationError once every box is open.
    LotteryItem DoLottery();
    // Moves the target to the next key skin not owned (wrapping), or to -1 when all are owned; saves it.
    void RotateTargetSkin();

    std::int32_t numOfBox() const { return _numOfBox; }
    std::int32_t oddsOfSkin() const { return _oddsOfSkin; }
    std::int32_t numOfOpenedBox() const { return _numOfOpenedBox; }
    // Index into the key skins of the target; -1 when there is none.
    std::int32_t targetSkinIndex() const { return _targetSkinIndex; }
    bool hasTarget() const { return _targetSkinIndex >= 0; }
    // The target's code; empty when there is none.
    std::string targetSkinCode() const;
    // True once the target has been drawn in this visit.
    bool isHit() const { return _hit; }

private:
    std::int32_t KeySkinCount() const;
    bool IsKeySkinOwned(std::int32_t index) const;
    LotteryItem DrawByChance();
    LotteryItem DrawFromBag();
    void FillBag();

    std::int32_t _numOfBox;
    std::int32_t _oddsOfSkin = 1;
    std::int32_t _numOfOpenedBox = 0;
    std::int32_t _targetSkinIndex = -1;
    bool _hit = false;
    std::vector<std::int32_t> _numOfBoxCoins;
    std::optional<std::vector<LotteryItem>> _bag;
    SkinSaveData& _skinSaveData;
    const SkinMastersVO& _skinMasters;
};

}  // namespace clackway
