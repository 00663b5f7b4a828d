/*
 * Runs the chest room: a tapped chest costs one key, gets its prize from LotteryBox, and plays its
 * opening while input is locked. Inject() must come before Initialize(), which creates the lottery
 * box that the other methods read. Prizes and the spent key are saved before the animation starts,
 * so the routines that follow deal with display alone. A separate routine serves the advert button
 * and refills the keys, and UpdateControlGroup() picks the buttons to show from the boxes opened
 * and keys left. Leave() ends the visit, and _left keeps late taps and routines from acting
 * afterwards.
 */
#include "game/progression/chest_room/ScratchController.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputLock.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/SwitchItem.h"
#include "game/levels/CoinEffect3D.h"
#include "game/levels/CoinText.h"
#include "game/progression/CoinBalanceSaveData.h"
#include "game/progression/SkinMasterVO.h"
#include "game/progression/SkinMastersVO.h"
#include "game/progression/SkinSaveData.h"
#include "game/progression/chest_room/ScratchItem.h"
#include "game/progression/chest_room/TimelinePlayer.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsReporter.h"
#include "game/services/IRemoteConfig.h"

namespace clackway {
namespace {

// Throws an ArgumentError carrying the part's name when the pointer is null, so a layout mistake
// shows up at construction and not at the first tap.
template <typename T>
T& Require(T* part, std::string_view name) {
    if (!part) throw engine::ArgumentError(std::string(name), "the chest room's layout lacks it");
    return *part;
}

}  // namespace

std::int32_t ScratchController::RewardKeyCount(const IRemoteConfig& remoteConfig) {
    return remoteConfig.doubleKeyReward() ? DOUBLE_REWARD_KEY_COUNT : REWARD_KEY_COUNT;
}

// Later methods dereference these parts without checking, so a new required part belongs in this
// list. The coin effect is left out because it is optional and tested where it is used. Key slots
// and target icons may be lists of any length; just their entries are checked.
ScratchController::ScratchController(Variables variables, View view)
    : _variables(std::move(variables)), _view(std::move(view)) {
    Require(_view.rewardButton, "rewardButton");
    Require(_view.cancelButton, "cancelButton");
    Require(_view.nextButton, "nextButton");
    Require(_view.controlSwitch, "controlSwitch");
    Require(_view.prizeDialog, "prizeDialog");
    Require(_view.dialogCloseButton, "dialogCloseButton");
    Require(_view.rewardIcon, "rewardIcon");
    Require(_view.coinText, "coinText");
    if (_view.chests.size() != static_cast<std::size_t>(NUM_OF_BOX))
        throw engine::ArgumentError("chests", "the chest room needs exactly " + std::to_string(NUM_OF_BOX) + " chests");
    for (ScratchItem* chest : _view.chests) Require(chest, "chests");
    for (KeySwitchItem* slot : _view.keySlots) Require(slot, "keySlots");
    for (engine::ui::Image* icon : _view.targetSkinIcons) Require(icon, "targetSkinIcons");
    if (_variables.numOfBoxCoins.empty()) throw engine::ArgumentError("numOfBoxCoins", "a chest needs coin amounts");
    // The waiting group and the dialog timeline are found by name below the button and the dialog,
    // so renaming those children in the layout makes construction fail. Find() may give null,
    // which is why gameObject() is called behind a test.
    engine::Transform* waiting = _view.rewardButton->transform().Find(WAITING_GROUP);
    _waitingGroup = &Require(waiting ? &waiting->gameObject() : nullptr, WAITING_GROUP);
    engine::Transform* dialog = _view.prizeDialog->transform().Find(OPEN_DIALOG_TIMELINE);
    _openDialogTimeline =
        &Require(dialog ? dialog->gameObject().GetComponent<TimelinePlayer>() : nullptr, OPEN_DIALOG_TIMELINE);
}

ScratchController::~ScratchController() = default;

void ScratchController::Inject(engine::di::Container& container) {
    _skinSaveData = &container.Resolve<SkinSaveData>();
    _coinBalanceSaveData = &container.Resolve<CoinBalanceSaveData>();
    _skinMasters = &container.Resolve<SkinMastersVO>();
    _sceneLoader = &container.Resolve<ScratchSceneLoader>();
    _analyticsReporter = &container.Resolve<AnalyticsReporter>();
    _remoteConfig = &container.Resolve<IRemoteConfig>();
    AdManager* bound = container.TryResolve<AdManager>();
    // A manager bound in the container takes precedence; the shared instance is the fallback.
    _adManager = bound ? bound : &AdManager::Instance();
}

void ScratchController::Initialize() {
    // Must be created before the calls below, since UpdateControlGroup() and ShakeRoutine() read
    // it at once. Creating it may already move the saved target on, so the icon is chosen from the
    // box and not from the save record.
    _lotteryBox = std::make_unique<LotteryBox>(NUM_OF_BOX, _variables.oddsOfSkin, _variables.numOfBoxCoins,
                                               *_skinSaveData, *_skinMasters);

    if (!_lotteryBox->hasTarget()) {
        _view.rewardIcon->setValue(RewardIconSwitchValue::Coin);
    } else {
        _view.rewardIcon->setValue(RewardIconSwitchValue::Skin);
        const std::string sprite = std::string(SkinMasterVO::ThumbnailPath) + _lotteryBox->targetSkinCode();
        for (engine::ui::Image* icon : _view.targetSkinIcons) icon->setSprite(sprite);
    }

    for (std::size_t i = 0; i < _view.chests.size(); ++i) {
        ScratchItem& chest = *_view.chests[i];
        // The chest hands this index back when tapped, so it has to match the chest's place in
        // _view.chests.
        chest.setIndex(static_cast<std::int32_t>(i));
        chest.setOnTapped([this](std::int32_t index) { OpenChest(index); });
    }

    StartRoutine(RewardButtonRoutine());
    Own(_view.cancelButton->OnClickAsObservable().Subscribe([this](const engine::rx::Unit&) { Leave(); }));
    Own(_view.nextButton->OnClickAsObservable().Subscribe([this](const engine::rx::Unit&) { Leave(); }));
    Own(_view.dialogCloseButton->OnClickAsObservable().Subscribe(
        [this](const engine::rx::Unit&) { _view.prizeDialog->SetActive(false); }));

    const std::int32_t keyCount = _skinSaveData->keyCount();
    for (std::size_t i = 0; i < _view.keySlots.size(); ++i) {
        // Keys fill the slots from the front: with 2 keys, slots 0 and 1 show a key and the others
        // are empty.
        const bool hasKey = static_cast<std::int32_t>(i) < keyCount;
        // Keys left over from a doubled reward are shown even in the slots the layout keeps hidden.
        if (hasKey) _view.keySlots[i]->SetVisible(true);
        _view.keySlots[i]->setValue(hasKey ? KeySwitchValue::HasKey : KeySwitchValue::Empty);
    }

    UpdateControlGroup();
    StartRoutine(ShakeRoutine());
}

void ScratchController::OnDestroy() {
    // The room may go while it holds the input (its own unload, or the game scene replaced under it).
    if (_inputLock.isHeld()) UnlockInput();
}

void ScratchController::OpenChest(std::int32_t index) {
    // The held lock also stops a second chest from being opened while the first is still playing,
    // even if a tap gets through to this call.
    if (_left || _inputLock.isHeld() || !_lotteryBox) return;
    if (index < 0 || static_cast<std::size_t>(index) >= _view.chests.size())
        throw engine::ArgumentOutOfRangeError("index");
    ScratchItem& chest = *_view.chests[static_cast<std::size_t>(index)];
    if (chest.IsOpened()) return;
    const std::int32_t keyCount = _skinSaveData->keyCount();
    // Checked before the draw, so a tap without a key uses up no box and no prize.
    if (keyCount < 1) {
        chest.ShowKeyAlert();
        return;
    }

    LotteryBox::LotteryItem prize = _lotteryBox->DoLottery();
    // Taken before the prize is added, so that the coin text can later count up from the old
    // balance.
    const std::int32_t before = _coinBalanceSaveData->balance().value();
    if (prize.itemType() == LotteryBox::LotteryItem::ItemType::Coin) {
        chest.OpenBoxWithCoin(prize.numOfCoin());
        _coinBalanceSaveData->Add(CoinBalanceVO(prize.numOfCoin()));
        // Stored with the spent key, not after the opening plays: a game closed meanwhile keeps the prize.
        _coinBalanceSaveData->Save();
    } else {
        chest.OpenBoxWithSkin(prize.skinCode());
        _skinSaveData->AddSkinCode(prize.skinCode());
        // A won skin is also applied straight away. Both changes are stored by the Save() below,
        // together with the spent key.
        _skinSaveData->setCurrentSkinCode(prize.skinCode());
        _analyticsReporter->ReportGiveSkin(prize.skinCode(), AnalyticsReporter::SkinRoute::ChestRoom);
    }

    _skinSaveData->setKeyCount(keyCount - 1);
    _skinSaveData->Save();
    // Empties the last filled slot: going from 3 keys to 2 clears slot 2. There may be more keys
    // than slots, hence the bounds test.
    if (static_cast<std::size_t>(keyCount - 1) < _view.keySlots.size())
        _view.keySlots[static_cast<std::size_t>(keyCount - 1)]->setValue(KeySwitchValue::Empty);

    // The opening routine releases this lock at its end, so it must be taken before the routine
    // starts.
    LockInput();
    StartRoutine(OpenChestRoutine(index, std::move(prize), before));
}

// The prize is taken by value because the routine goes on after OpenChest() has returned.
engine::Routine ScratchController::OpenChestRoutine(std::int32_t index, LotteryBox::LotteryItem prize,
                                                    std::int32_t before) {
    ScratchItem& chest = *_view.chests[static_cast<std::size_t>(index)];
    co_await engine::Await(chest.openChestTimeline().PlayAsync());
    if (prize.itemType() == LotteryBox::LotteryItem::ItemType::Coin) {
        // Read again after the animation, so the text ends on the balance as it is now.
        const std::int32_t balance = _coinBalanceSaveData->balance().value();
        _view.coinText->UpdateText(before, balance);
        if (_view.coinEffect) {
            _view.coinEffect->fromRT = &chest.rectTransform();
            _view.coinEffect->toRT = &_view.coinText->rectTransform();
            _view.coinEffect->Play();
        }
    } else {
        _view.prizeDialog->SetActive(true);
        _openDialogTimeline->Play();
    }
    UpdateControlGroup();
    // Leaving holds the input until the room has gone.
    if (!_left) UnlockInput();
}

void ScratchController::UpdateControlGroup() {
    // Tested before the keys, because the last box can also spend the last key; the next button
    // then wins over the advert button.
    if (_lotteryBox->numOfOpenedBox() >= NUM_OF_BOX) {
        _view.controlSwitch->setValue(ControlSwitchValue::NextButton);
        return;
    }
    // With keys left the control switch stays as it is, and the player can go on choosing chests.
    if (_skinSaveData->keyCount() > 0) return;
    _view.controlSwitch->setValue(ControlSwitchValue::RewardButton);
    // Starts the delay just once: neither when the button is already showing nor when a delay is
    // running.
    if (!_view.cancelButton->gameObject().activeSelf() && !_cancelDelay.valid())
        _cancelDelay = StartRoutine(CancelButtonDelayRoutine());
}

engine::Routine ScratchController::CancelButtonDelayRoutine() {
    co_await engine::WaitForSecondsRealtime(_variables.cancelButtonDelayTime);
    // Clearing the handle tells UpdateControlGroup() and RefillKeys() that no delay is pending any
    // more.
    _cancelDelay = {};
    _view.cancelButton->gameObject().SetActive(true);
}

engine::Routine ScratchController::RewardButtonRoutine() {
    engine::ui::Button& button = *_view.rewardButton;
    for (;;) {
        // One click is handled at a time. The loop comes back here after the advert has finished,
        // so further clicks cannot start a second one.
        co_await engine::Await(button.OnClickAsObservable());
        if (!_adManager->IsRewardBasedVideoAdLoaded()) {
            button.setInteractable(false);
            _waitingGroup->SetActive(true);
            // Leaving the room also ends this wait, otherwise the routine would stay here until an
            // advert had loaded. The button and the waiting group are put back in both cases.
            co_await engine::WaitUntil([this] { return _adLoadCanceled || _adManager->IsRewardBasedVideoAdLoaded(); });
            button.setInteractable(true);
            _waitingGroup->SetActive(false);
        }
        if (_adLoadCanceled) co_return;
        const bool rewarded = co_await engine::Await(_adManager->ShowRewardBasedVideoAdAsync());
        // _left is tested again since the room may have been left while the advert was running;
        // keys are then not refilled.
        if (rewarded && !_left) RefillKeys();
    }
}

void ScratchController::RefillKeys() {
    const bool doubled = _remoteConfig->doubleKeyReward();
    const std::int32_t keyCount = RewardKeyCount(*_remoteConfig);
    // Sets the count and does not add to it, so keys still held are replaced by the reward.
    _skinSaveData->setKeyCount(keyCount);
    _skinSaveData->Save();
    _view.controlSwitch->setValue(ControlSwitchValue::ChooseKey);
    for (std::size_t i = 0; i < _view.keySlots.size(); ++i) {
        // The doubled reward needs more slots than the layout may show, so hidden ones are
        // switched on.
        if (doubled) _view.keySlots[i]->SetVisible(true);
        _view.keySlots[i]->setValue(static_cast<std::int32_t>(i) < keyCount ? KeySwitchValue::HasKey
                                                                            : KeySwitchValue::Empty);
    }
    // A delay still pending would show the cancel button while keys are back.
    if (_cancelDelay.valid()) {
        StopRoutine(_cancelDelay);
        _cancelDelay = {};
    }
    _view.cancelButton->gameObject().SetActive(false);
}

// Shakes one closed chest after another in a random order that is fixed for the visit.
engine::Routine ScratchController::ShakeRoutine() {
    const auto count = static_cast<std::int32_t>(_view.chests.size());
    std::vector<std::int32_t> keys(static_cast<std::size_t>(count));
    for (std::int32_t& key : keys) key = engine::Random::Range(0, count);
    std::vector<std::int32_t> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // Sorting positions by their random keys shuffles them: keys 5, 2, 5 give the order 1, 0, 2.
    // Equal keys keep their layout order.
    std::stable_sort(order.begin(), order.end(), [&keys](std::int32_t a, std::int32_t b) {
        return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
    });
    std::size_t next = 0;
    while (_lotteryBox->numOfOpenedBox() < NUM_OF_BOX) {
        ScratchItem* closed = nullptr;
        // At most one full round is searched, so the loop ends even when every chest is open. The
        // position carries over between shakes, so the next search starts behind the chest shaken
        // last.
        for (std::int32_t tries = 0; tries < count && !closed; ++tries) {
            ScratchItem* chest = _view.chests[static_cast<std::size_t>(order[next])];
            next = (next + 1) % order.size();
            if (!chest->IsOpened()) closed = chest;
        }
        if (!closed) co_return;
        closed->shakeChestTimeline().Play();
        co_await engine::WaitForSeconds(_variables.shakeBoxInterval);
    }
}

void ScratchController::Leave() {
    if (_left) return;
    // Set first, so a second press of either leave button does nothing and an opening still
    // playing does not release the input.
    _left = true;
    _adLoadCanceled = true;
    LockInput();
    // The target moves on at every departure, won or not, and is saved for the next visit. It
    // comes round to the same skin when no other key skin is missing.
    _lotteryBox->RotateTargetSkin();
    Own(_sceneLoader->UnloadAsync().Subscribe([this](const engine::rx::Unit&) { UnlockInput(); }));
}

// Does nothing when the lock is already held, so leaving during an opening keeps the one lock and
// a single release is enough.
void ScratchController::LockInput() {
    if (!_inputLock.isHeld()) _inputLock = engine::ui::InputLock::Acquire();
}

void ScratchController::UnlockInput() {
    _inputLock.Release();
}

}  // namespace clackway
