/*
 * Builds the shop's three pages under the panel's group and keeps the applied skin, the shown page
 * and the input locks in step. Inject must run before Initialize, which makes the pages through
 * the container's factories and then subscribes to pages, panel and buttons. Taps and page
 * notifications meet in SelectSkinItem, which frames and saves. Arrow clicks pass through OnPage
 * to the panel, whose finished move comes back through OnMoveFinished.
 */
#include "game/progression/select_skin/SelectSkinController.h"

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LoadLevelSignal.h"
#include "game/progression/CoinBalanceSaveData.h"
#include "game/progression/SkinSaveData.h"
#include "game/progression/select_skin/CoinSkinPage.h"
#include "game/progression/select_skin/KeySkinPage.h"
#include "game/progression/select_skin/PageControl.h"
#include "game/progression/select_skin/RewardSkinPage.h"
#include "game/progression/select_skin/SkinItemCell.h"
#include "game/progression/select_skin/SwipablePanel.h"

namespace clackway {

SelectSkinController::SelectSkinController(View view) : _view(view) {
    // The other methods use these pointers without testing them again, so a missing one has to
    // stop construction.
    if (!_view.canvas) throw engine::ArgumentError("canvas");
    if (!_view.swipablePanel) throw engine::ArgumentError("swipablePanel");
    if (!_view.panelItemGroup) throw engine::ArgumentError("panelItemGroup");
    if (!_view.backButton) throw engine::ArgumentError("backButton");
    if (!_view.leftButton) throw engine::ArgumentError("leftButton");
    if (!_view.rightButton) throw engine::ArgumentError("rightButton");
    if (!_view.pageControl) throw engine::ArgumentError("pageControl");
}

void SelectSkinController::Inject(engine::di::Container& container) {
    _container = &container;
    _signalBus = &container.Resolve<engine::di::SignalBus>();
    _skinSaveData = &container.Resolve<SkinSaveData>();
    _coinBalance = &container.Resolve<CoinBalanceSaveData>();
    // Held by value, so pages and panel are laid out for the canvas size known at injection.
    _canvasSize = container.Resolve<CanvasSize>();
}

void SelectSkinController::PlacePage(SkinPageBase& page, std::int32_t index) const {
    engine::ui::RectTransform& rect = page.rectTransform();
    const float width = _canvasSize.width;
    // With a width of 1080 the pages get x 540, 1620 and 2700, one canvas width apart; y stays as
    // the template set it.
    rect.setAnchoredPosition({width * 0.5f + width * static_cast<float>(index), rect.anchoredPosition().y});
    glm::vec3 local = page.transform().localPosition();
    local.z = 0.0f;
    page.transform().setLocalPosition(local);
}

void SelectSkinController::Initialize() {
    engine::Transform* group = &_view.panelItemGroup->transform();
    // The order fixes the page indices: 0 coin, 1 reward, 2 key. The list must stay PageCount
    // long, because the dots and the arrow limits use that constant and not the list's size.
    _pages = {&_container->Resolve<CoinSkinPage::Factory>().CreateUnder(group),
              &_container->Resolve<RewardSkinPage::Factory>().CreateUnder(group),
              &_container->Resolve<KeySkinPage::Factory>().CreateUnder(group)};
    for (std::size_t i = 0; i < _pages.size(); ++i) PlacePage(*_pages[i], static_cast<std::int32_t>(i));

    // Needs the pages to exist, since it frames the applied skin on them. The code is already the
    // current one, so nothing is saved here.
    SelectSkinItem(_skinSaveData->currentSkinCode());
    for (SkinPageBase* page : _pages)
        Own(page->OnSelectItemAsObservable().Subscribe([this](const std::string& code) { SelectSkinItem(code); }));

    SwipablePanel& panel = *_view.swipablePanel;
    engine::ui::RectTransform& panelRect = panel.rectTransform();
    panelRect.setSizeDelta({_canvasSize.width * static_cast<float>(PageCount - 1), panelRect.sizeDelta().y});
    Own(panel.OnMoveFinishedAsObservable().Subscribe([this](const int& index) { OnMoveFinished(index); }));
    Own(panel.OnTapAsObservable().Subscribe([this](const glm::vec2& position) { OnTap(position); }));

    _view.pageControl->setCount(PageCount);

    // First lets a single click through, so the level load is fired once however often the button
    // is pressed.
    Own(_view.backButton->OnClickAsObservable().First().Subscribe([this](const engine::rx::Unit&) { OnBack(); }));
    Own(_view.leftButton->OnClickAsObservable().Subscribe([this](const engine::rx::Unit&) { OnPage(-1); }));
    Own(_view.rightButton->OnClickAsObservable().Subscribe([this](const engine::rx::Unit&) { OnPage(+1); }));
}

void SelectSkinController::setCurrentPage(std::int32_t page) {
    _currentPage = page;
    for (std::size_t i = 0; i < _pages.size(); ++i) _pages[i]->setSelected(static_cast<std::int32_t>(i) == page);
    _view.pageControl->setIndex(page);
}

void SelectSkinController::OnMoveFinished(std::int32_t index) {
    setCurrentPage(index);
    // Page 0 turns the left arrow off, page 2 the right one, and page 1 leaves both on.
    _view.leftButton->setInteractable(index > 0);
    _view.rightButton->setInteractable(index < PageCount - 1);
    _slideLock.Release();
}

void SelectSkinController::OnTap(glm::vec2 screenPosition) {
    if (_currentPage < 0 || static_cast<std::size_t>(_currentPage) >= _pages.size()) return;
    for (const auto& [code, cell] : _pages[static_cast<std::size_t>(_currentPage)]->skinItemMap()) {
        // Only the shown page's cells are tested and the first hit ends the search. A locked
        // skin's code is passed on too; SelectSkinItem ignores it.
        if (cell->IsCollideObject(screenPosition, *_view.canvas)) {
            SelectSkinItem(code);
            return;
        }
    }
}

void SelectSkinController::SelectSkinItem(std::string_view code) {
    if (!_skinSaveData->HasSkin(code)) return;
    // Every page is called, so that a frame on another page is cleared. It must be SelectSkin and
    // not SelectSkinWithNotification, which would lead back into this method through the page
    // subscriptions.
    for (SkinPageBase* page : _pages) page->SelectSkin(code);
    if (code != _skinSaveData->currentSkinCode()) {
        _skinSaveData->setCurrentSkinCode(std::string(code));
        _skinSaveData->Save();
    }
}

engine::ui::InputLock SelectSkinController::LockInput() {
    return engine::ui::InputLock::Acquire();
}

void SelectSkinController::OnBack() {
    _leaving = true;
    _signalBus->Fire(LoadLevelSignal(std::nullopt, CoinBalanceVO(_coinBalance->balance().value())));
    // Kept apart from _slideLock because OnMoveFinished releases that one; a slide ending after
    // the back click must not reopen the input.
    _leaveLock = LockInput();
    Own(gameObject().scene().engine().sceneManager().sceneLoaded().First().Subscribe(
        [this](const std::string&) { _leaveLock.Release(); }));
}

void SelectSkinController::OnPage(std::int32_t step) {
    if (_leaving) return;
    SwipablePanel& panel = *_view.swipablePanel;
    // A slide past either end would never report a finished move, and the lock taken for it would stay for good.
    const std::int32_t target = panel.currentIndex() + step;
    if (target < 0 || target >= panel.pageCount()) return;
    // Taken before the slide starts, so that a move finishing within the call still finds the lock
    // to release.
    _slideLock = LockInput();
    step < 0 ? panel.SlideLeft() : panel.SlideRight();
}

}  // namespace clackway
