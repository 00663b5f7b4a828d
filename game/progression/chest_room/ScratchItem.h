#pragma once
// One chest of the chest room: tapped while closed, it asks the room to open it; opened, it shows its prize
// (a coin amount or the won skin's thumbnail). Its look, timelines and texts are wired by the scene builder.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/flow/CanvasElement.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace clackway {

class ScratchSwitchItem;
class TimelinePlayer;

class ScratchItem final : public CanvasElement {
public:
    static constexpr std::string_view OPEN_CHEST_TIMELINE = "Timeline_OpenChest";
    static constexpr std::string_view SHAKE_CHEST_TIMELINE = "Timeline_ShakeChest";
    static constexpr std::string_view SKIN_IMAGE_PATH = "Group_Opened/Group_Skin/Image_Skin";

    // The parts the layout provides: the chest's own closed/opened look, its key-alert timeline, the opened group
    // (whose switch shows the coin view at Close and the skin view at Open) and the coin amount text.
    struct Parts {
        ScratchSwitchItem* chestSwitch = nullptr;
        TimelinePlayer* keyAlertTimeline = nullptr;
        ScratchSwitchItem* openedGroup = nullptr;
        engine::ui::Text* coinText = nullptr;
    };

    ScratchItem() = default;

    // Takes the parts and finds the two timelines and the skin image among the children by their names; a missing
    // part throws ArgumentError naming it.
    void Construct(const Parts& parts);

    // The chest's position in the room's list.
    std::int32_t Index() const noexcept { return _index; }
    void setIndex(std::int32_t index) noexcept { _index = index; }
    // Called with Index when a closed chest is tapped.
    void setOnTapped(std::function<void(std::int32_t)> onTapped) { _onTapped = std::move(onTapped); }
    bool IsOpened() const noexcept { return _isOpened; }

    // The chest's tap: asks the room to open it while it is closed.
    void Tap();
    // Shows the chest opened with a coin amount.
    void OpenBoxWithCoin(std::int32_t numOfCoin);
    // Shows the chest opened with the skin of that code.
    void OpenBoxWithSkin(std::string_view skinCode);
    // Plays the key-alert timeline (a tap without keys).
    void ShowKeyAlert();

    TimelinePlayer& openChestTimeline() const { return *_openChestTimeline; }
    TimelinePlayer& shakeChestTimeline() const { return *_shakeChestTimeline; }
    TimelinePlayer& keyAlertTimeline() const { return *_parts.keyAlertTimeline; }
    ScratchSwitchItem& chestSwitch() const { return *_parts.chestSwitch; }
    ScratchSwitchItem& openedGroup() const { return *_parts.openedGroup; }
    engine::ui::Text& coinText() const { return *_parts.coinText; }
    engine::ui::Image& skinImage() const { return *_skinImage; }

private:
    void ShowOpened();

    Parts _parts;
    TimelinePlayer* _openChestTimeline = nullptr;
    TimelinePlayer* _shakeChestTimeline = nullptr;
    engine::ui::Image* _skinImage = nullptr;
    std::function<void(std::int32_t)> _onTapped;
    std::int32_t _index = 0;
    bool _isOpened = false;
};

}  // namespace clackway
