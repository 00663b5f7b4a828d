/*
 * Draws the prizes for one chest-room visit and looks after the key skin they can contain. The
 * constructor settles the target from the save record, DoLottery() then draws by chance or from
 * the bag, and both ways share _hit so that the target comes out at most once. Drawing does not
 * mark the skin as owned; the caller adds it to the save record, and must do so before
 * RotateTargetSkin() for the search to skip it.
 */
#include "game/progression/chest_room/LotteryBox.h"

#include <fmt/format.h>

#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "game/progression/SkinMastersVO.h"
#include "game/progression/SkinSaveData.h"

namespace clackway {

std::string LotteryBox::LotteryItem::ToString() const {
    return fmt::format("{}.{}.{}", _itemType == ItemType::Skin ? "Skin" : "Coin", _skinCode, _numOfCoin);
}

LotteryBox::LotteryBox(std::int32_t numOfBox, std::int32_t oddsOfSkin, std::vector<std::int32_t> numOfBoxCoins,
                       SkinSaveData& skinSaveData, const SkinMastersVO& skinMasters)
    : _numOfBox(numOfBox),
      _oddsOfSkin(oddsOfSkin),
      _numOfBoxCoins(std::move(numOfBoxCoins)),
      _skinSaveData(skinSaveData),
      _skinMasters(skinMasters) {
    // Both checks come before the target is touched, because rotating it saves the record; a bad
    // argument therefore changes nothing.
    if (_numOfBox <= 0) throw engine::ArgumentOutOfRangeError("numOfBox", "at least one box is needed");
    if (_numOfBoxCoins.empty()) throw engine::ArgumentError("numOfBoxCoins", "a box needs coin amounts to hold");
    _targetSkinIndex = _skinSaveData.nextSkinIndex();
    // A saved index that no longer points into the key skins (the catalogue shrank) is moved on like an owned one,
    // so the room never reads past the list.
    const bool outside = _targetSkinIndex < -1 || _targetSkinIndex >= KeySkinCount();
    // The range test must come first, since IsKeySkinOwned() indexes the list without a check. A
    // saved -1 passes both tests and stays as no target.
    if (outside || (_targetSkinIndex >= 0 && IsKeySkinOwned(_targetSkinIndex))) RotateTargetSkin();
}

std::int32_t LotteryBox::KeySkinCount() const {
    return static_cast<std::int32_t>(_skinMasters.keyUnlockables().size());
}

bool LotteryBox::IsKeySkinOwned(std::int32_t index) const {
    return _skinSaveData.HasSkin(_skinMasters.keyUnlockables()[static_cast<std::size_t>(index)]);
}

std::string LotteryBox::targetSkinCode() const {
    if (!hasTarget()) return {};
    return _skinMasters.keyUnlockables()[static_cast<std::size_t>(_targetSkinIndex)].code();
}

void LotteryBox::RotateTargetSkin() {
    if (_targetSkinIndex == -1) return;
    const std::int32_t n = KeySkinCount();
    std::int32_t result = -1;
    // Start from a valid position even when the saved one lies outside the list.
    const std::int32_t from = n > 0 ? ((_targetSkinIndex % n) + n) % n : 0;
    // Running i up to n makes the current target the last candidate, so it is kept when it is the
    // sole skin not owned. With n = 4 and from = 2 the order is 3, 0, 1, 2.
    for (std::int32_t i = 1; i <= n; ++i) {
        const std::int32_t candidate = (from + i) % n;
        if (!IsKeySkinOwned(candidate)) {
            result = candidate;
            break;
        }
    }
    _skinSaveData.setNextSkinIndex(result);
    _skinSaveData.Save();
    _targetSkinIndex = result;
}

LotteryBox::LotteryItem LotteryBox::DoLottery() {
    if (_numOfOpenedBox >= _numOfBox) throw engine::InvalidOperationError("every box of the chest room is open");
    LotteryItem item = _numOfOpenedBox < NUM_OF_CHANCE_BOX ? DrawByChance() : DrawFromBag();
    ++_numOfOpenedBox;
    return item;
}

LotteryBox::LotteryItem LotteryBox::DrawByChance() {
    // The roll is made just when the target can still be won. With odds of 50, rolls 0 to 49 out
    // of 1000 give the skin, which is 5 percent.
    if (_hit || !hasTarget() || engine::Random::Range(0, ODDS_SCALE) >= _oddsOfSkin) {
        const int pick = engine::Random::Range(0, static_cast<int>(_numOfBoxCoins.size()));
        return LotteryItem::Coin(_numOfBoxCoins[static_cast<std::size_t>(pick)]);
    }
    _hit = true;
    return LotteryItem::Skin(targetSkinCode());
}

void LotteryBox::FillBag() {
    std::vector<LotteryItem> bag;
    const std::int32_t places = _numOfBox - _numOfOpenedBox;
    bag.reserve(static_cast<std::size_t>(places));
    // With 9 boxes, 3 of them open, amounts {10, 20, 50} and no hit, the 6 places become the skin,
    // 50, 20, 10, 50, 20.
    if (hasTarget() && !_hit) bag.push_back(LotteryItem::Skin(targetSkinCode()));
    // Coin amounts from the last entry backwards, wrapping: the bigger amounts come first.
    const auto count = static_cast<std::int32_t>(_numOfBoxCoins.size());
    for (std::int32_t k = 0; static_cast<std::int32_t>(bag.size()) < places; ++k)
        bag.push_back(LotteryItem::Coin(_numOfBoxCoins[static_cast<std::size_t>(count - 1 - (k % count))]));
    _bag = std::move(bag);
}

LotteryBox::LotteryItem LotteryBox::DrawFromBag() {
    // Filled at the first bag draw, when the outcome of the chance boxes is known. Each draw
    // removes one item, so the bag lasts exactly for the boxes left.
    if (!_bag) FillBag();
    const int pick = engine::Random::Range(0, static_cast<int>(_bag->size()));
    LotteryItem item = std::move((*_bag)[static_cast<std::size_t>(pick)]);
    _bag->erase(_bag->begin() + pick);
    if (item.itemType() == LotteryItem::ItemType::Skin) _hit = true;
    return item;
}

}  // namespace clackway
