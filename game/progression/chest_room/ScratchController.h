#pragma once
// The chest room: nine closed chests and the player's keys. Each tap on a closed chest spends a key and opens it
// with a prize from the LotteryBox (coins or the room's target key skin). With the keys gone a rewarded advert
// refills them, and a cancel button appears after a delay; with every chest open the next button shows. Leaving
// moves the saved target past a won skin and unloads the room.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/routine/Routine.h"
#include "engine/ui/InputLock.h"
#include "game/progression/chest_room/LotteryBox.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace clackway {

class AdManager;
class AnalyticsReporter;
class CoinBalanceSaveData;
class CoinEffect3D;
class CoinText;
class ControlSwitchItem;
class IRemoteConfig;
class KeySwitchItem;
class RewardIconSwitchItem;
class ScratchItem;
class ScratchSceneLoader;
class SkinMastersVO;
class SkinSaveData;
class TimelinePlayer;

class ScratchController final : public engine::Component,
                                public engine::di::Injectable,
                                public engine::di::IInitializable {
public:
    static constexpr std::int32_t NUM_OF_BOX = 9;
    // Keys a rewarded advert gives, and with the doubled key reward.
    static constexpr std::int32_t REWARD_KEY_COUNT = 3;
    static constexpr std::int32_t DOUBLE_REWARD_KEY_COUNT = 6;
    // The prize dialog's timeline and the reward button's waiting child, found by name.
    static constexpr std::string_view OPEN_DIALOG_TIMELINE = "Timeline_OpenDialog";
    static constexpr std::string_view WAITING_GROUP = "Group_Waiting";

    // The keys a rewarded advert gives under this configuration.
    static std::int32_t RewardKeyCount(const IRemoteConfig& remoteConfig);

    // Tuning set in the layout.
    struct Variables {
        // Real seconds before the cancel button shows once the keys are gone.
        float cancelButtonDelayTime = 3.0f;
        // Seconds between two idle chest shakes.
        float shakeBoxInterval = 1.0f;
        // Per-mille chance for each of the first three chests to hold the target skin.
        std::int32_t oddsOfSkin = 100;
        // The coin amounts a chest can hold (must not be empty).
        std::vector<std::int32_t> numOfBoxCoins;
    };

    // The layout's references. The coin effect may be absent (no flight is shown).
    struct View {
        engine::ui::Button* rewardButton = nullptr;
        engine::ui::Button* cancelButton = nullptr;
        engine::ui::Button* nextButton = nullptr;
        std::vector<engine::ui::Image*> targetSkinIcons;
        std::vector<KeySwitchItem*> keySlots;
        std::vector<ScratchItem*> chests;
        ControlSwitchItem* controlSwitch = nullptr;
        engine::GameObject* prizeDialog = nullptr;
        engine::ui::Button* dialogCloseButton = nullptr;
        RewardIconSwitchItem* rewardIcon = nullptr;
        CoinEffect3D* coinEffect = nullptr;
        CoinText* coinText = nullptr;
    };

    // A missing reference, a chest count other than NUM_OF_BOX or no coin amounts throw ArgumentError naming it.
    ScratchController(Variables variables, View view);
    ~ScratchController() override;

    // Takes the save records, the catalogue, the room's loader, analytics and remote configuration; the ads
    // facade is AdManager::Instance() unless one is bound.
    void Inject(engine::di::Container& container) override;
    // Sets the room up and starts the idle shake.
    void Initialize() override;
    // Hands the input back if the room goes while it holds it.
    void OnDestroy() override;

    const Variables& variables() const { return _variables; }
    const View& view() const { return _view; }
    // The visit's prize draw (after Initialize).
    const LotteryBox& lotteryBox() const { return *_lotteryBox; }
    // Set once the room is being left; it also ends any wait for an advert.
    bool adLoadCanceled() const { return _adLoadCanceled; }
    // Input is held while a chest opens and while the room is being left.
    bool isInputLocked() const { return _inputLock.isHeld(); }

    // What a tap on the chest at that index does.
    void OpenChest(std::int32_t index);
    // What the cancel and next buttons do.
    void Leave();

private:
    engine::Routine OpenChestRoutine(std::int32_t index, LotteryBox::LotteryItem prize, std::int32_t before);
    engine::Routine RewardButtonRoutine();
    engine::Routine CancelButtonDelayRoutine();
    engine::Routine ShakeRoutine();
    void UpdateControlGroup();
    void RefillKeys();
    void LockInput();
    void UnlockInput();

    Variables _variables;
    View _view;
    engine::GameObject* _waitingGroup = nullptr;
    TimelinePlayer* _openDialogTimeline = nullptr;

    SkinSaveData* _skinSaveData = nullptr;
    CoinBalanceSaveData* _coinBalanceSaveData = nullptr;
    const SkinMastersVO* _skinMasters = nullptr;
    ScratchSceneLoader* _sceneLoader = nullptr;
    AnalyticsReporter* _analyticsReporter = nullptr;
    IRemoteConfig* _remoteConfig = nullptr;
    AdManager* _adManager = nullptr;

    std::unique_ptr<LotteryBox> _lotteryBox;
    engine::ui::InputLock _inputLock;
    engine::RoutineHandle _cancelDelay;
    bool _adLoadCanceled = false;
    bool _left = false;
};

}  // namespace clackway
