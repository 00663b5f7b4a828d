#include "game/flow/SkinButton.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/rx/AsyncSubject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/StartLevelSignal.h"
#include "game/progression/CoinBalanceSaveData.h"
#include "game/progression/SkinMasterVO.h"
#include "game/progression/SkinMastersVO.h"
#include "game/progression/SkinSaveData.h"
#include "game/services/DebugSettings.h"

namespace clackway {

void SkinButton::Inject(engine::di::Container& container) {
    _debugSettings = &container.Resolve<DebugSettings>();
    _skinMasters = &container.Resolve<SkinMastersVO>();
    _coinBalance = &container.Resolve<CoinBalanceSaveData>();
    _skinSave = &container.Resolve<SkinSaveData>();
    _signalBus = &container.Resolve<engine::di::SignalBus>();
    _selectSkinSceneLoader = container.TryResolve<SelectSkinSceneLoader>();
    // The shop replaces the scene this button lives in, so its opening is kept by the outermost container.
    _loadOwner = &container;
    while (_loadOwner->parent()) _loadOwner = _loadOwner->parent();
}

void SkinButton::Initialize() {
    Own(_debugSettings->EnableSkinButton().Subscribe([this](const bool& on) {
        // Once the player has steered the button stays away for the rest of the level, whatever the switch does.
        if (!_levelStarted) SetVisible(on);
    }));
    if (_exclamationMark && NothingToBuy()) _exclamationMark->gameObject().SetActive(false);
    if (_button) Own(_button->OnClickAsObservable().Subscribe([this](const engine::rx::Unit&) { OnClick(); }));
    Own(_signalBus->GetStream<StartLevelSignal>().First().Subscribe([this](const StartLevelSignal&) {
        _levelStarted = true;
        SetVisible(false);
    }));
}

bool SkinButton::NothingToBuy() const {
    if (_skinSave->HasAllSkins(_skinMasters->coinUnlockables())) return true;
    return _coinBalance->balance().value() < SkinMasterVO::CalcRouletteCost(_skinSave->rouletteCount());
}

void SkinButton::OnClick() {
    if (_opening) return;
    _opening = true;
    // The flag is cleared by whichever ending comes; an opening that finishes at once clears it before the
    // subscription is even stored.
    _openSubscription = OpenSkinShopAsync().Subscribe(
        [](const engine::rx::Unit&) {},
        [this](std::exception_ptr) {
            engine::Log::Error("SkinButton: opening the skin shop failed; the button listens again");
            _opening = false;
        },
        [this] { _opening = false; });
}

engine::rx::Observable<engine::rx::Unit> SkinButton::OpenSkinShopAsync() {
    if (!_selectSkinSceneLoader) {
        engine::Log::Error("SkinButton: no skin shop loader is bound; the click does nothing");
        return engine::rx::Observable<engine::rx::Unit>::Return(engine::rx::Unit{});
    }
    auto opened = std::make_shared<engine::rx::AsyncSubject<engine::rx::Unit>>();
    _loadOwner->Own(_selectSkinSceneLoader->LoadAsync(engine::LoadSceneMode::Single)
                        .Subscribe([opened](const engine::rx::Unit& unit) { opened->OnNext(unit); },
                                   [opened](std::exception_ptr error) { opened->OnError(std::move(error)); },
                                   [opened] { opened->OnCompleted(); }));
    return opened->AsObservable();
}

}  // namespace clackway
