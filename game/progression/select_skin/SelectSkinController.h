#pragma once
// The skin shop: three pages side by side in a swipable panel (coin skins, reward skins, key skins), the page dots,
// paging and back buttons. Tapping an owned skin on the shown page applies and saves it; back returns to the game.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/ui/InputLock.h"
#include "game/progression/select_skin/CanvasSize.h"

namespace engine::di {
class SignalBus;
}
namespace engine::ui {
class Button;
class Canvas;
class RectTransform;
}  // namespace engine::ui

namespace clackway {

class CoinBalanceSaveData;
class CoinSkinPage;
class KeySkinPage;
class PageControl;
class RewardSkinPage;
class SkinPageBase;
class SkinSaveData;
class SwipablePanel;

class SelectSkinController final : public engine::Component,
                                   public engine::di::Injectable,
                                   public engine::di::IInitializable {
public:
    static constexpr std::int32_t PageCount = 3;

    // The layout's references, all required.
    struct View {
        engine::ui::Canvas* canvas = nullptr;
        SwipablePanel* swipablePanel = nullptr;
        engine::ui::RectTransform* panelItemGroup = nullptr;
        engine::ui::Button* backButton = nullptr;
        engine::ui::Button* leftButton = nullptr;
        engine::ui::Button* rightButton = nullptr;
        PageControl* pageControl = nullptr;
    };
    // A missing reference throws ArgumentError naming it.
    explicit SelectSkinController(View view);

    // The shown page; setting it marks exactly that page selected and moves the dots.
    std::int32_t currentPage() const noexcept { return _currentPage; }
    void setCurrentPage(std::int32_t page);
    // Coin, reward and key page, once set up.
    const std::vector<SkinPageBase*>& pages() const noexcept { return _pages; }
    const View& view() const noexcept { return _view; }
    // True from the back click on.
    bool isLeaving() const noexcept { return _leaving; }

    // Takes the signal bus, the page factories, the records and the canvas size.
    void Inject(engine::di::Container& container) override;
    // Creates the pages, marks the applied skin and wires the panel and the buttons.
    void Initialize() override;

    // Applies an owned skin: every page frames it, and it becomes the saved current skin.
    void SelectSkinItem(std::string_view code);
    // Locks the UI input until the handle is released.
    static engine::ui::InputLock LockInput();

private:
    void PlacePage(SkinPageBase& page, std::int32_t index) const;
    void OnMoveFinished(std::int32_t index);
    void OnTap(glm::vec2 screenPosition);
    void OnBack();
    void OnPage(std::int32_t step);

    View _view;
    engine::di::SignalBus* _signalBus = nullptr;
    SkinSaveData* _skinSaveData = nullptr;
    CoinBalanceSaveData* _coinBalance = nullptr;
    engine::di::Container* _container = nullptr;
    CanvasSize _canvasSize;
    std::vector<SkinPageBase*> _pages;
    std::int32_t _currentPage = 0;
    bool _leaving = false;
    // Held while a paging slide runs, and from the back click until the next scene has loaded.
    engine::ui::InputLock _slideLock;
    engine::ui::InputLock _leaveLock;
};

}  // namespace clackway
