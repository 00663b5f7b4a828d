/*
 * Runs the scene as a race between two one-shot inputs, the advert button and the no-thanks text,
 * both of which end in Unload. Inject must run before Initialize, whose handlers use the resolved
 * analytics, save data and loader. The _declined subject cuts off a pending advert answer, and
 * _unloading makes the first exit final.
 */
#include "game/progression/new_skin/NewSkinSceneLoop.h"

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/routine/RxTime.h"
#include "engine/ui/ObservableEventTrigger.h"
#include "game/flow/SceneLoader.h"
#include "game/progression/SkinSaveData.h"
#include "game/services/AnalyticsReporter.h"
#include "game/services/RewardBasedVideoAdButton.h"

namespace clackway {

void NewSkinSceneLoop::Inject(engine::di::Container& container) {
    // The skin is copied into the optional; offeredSkin() may be called only after this.
    _skinMaster = container.Resolve<SkinMasterVO>();
    _analyticsReporter = &container.Resolve<AnalyticsReporter>();
    _skinSaveData = &container.Resolve<SkinSaveData>();
    _sceneLoader = &container.Resolve<NewSkinSceneLoader>();
}

void NewSkinSceneLoop::Initialize() {
    if (_view.adButton) {
        // Only the first click counts, so there is no second try: an unrewarded answer unloads the
        // scene as well.
        _view.adButton->OnClickAsObservable()
            .First()
            .Subscribe([this](const engine::rx::Unit&) {
                // A decline before the answer drops the answer.
                _view.adButton->ShowAdAsync()
                    .First()
                    .TakeUntil(_declined.AsObservable())
                    .Subscribe([this](const bool& rewarded) { OnAdvertAnswered(rewarded); })
                    .AddTo(*this);
            })
            .AddTo(*this);
    }
    if (_view.noThanksText) {
        engine::GameObject& noThanks = _view.noThanksText->gameObject();
        noThanks.SetActive(false);
        // The timer holds the text weakly and does nothing if the object is gone when the delay
        // ends.
        engine::Weak<engine::GameObject> text(&noThanks);
        engine::rx::Timer(_view.noThanksDelaySec)
            .Subscribe([text](const engine::rx::Unit&) {
                if (engine::GameObject* object = text.get()) object->SetActive(true);
            })
            .AddTo(*this);
        _view.noThanksText->OnPointerClickAsObservable()
            .First()
            .Subscribe([this](const engine::ui::PointerEventData&) {
                // The decline goes out before the unload starts, so TakeUntil has already ended a
                // pending advert stream.
                _declined.OnNext(engine::rx::Unit{});
                Unload();
            })
            .AddTo(*this);
    }
}

void NewSkinSceneLoop::OnAdvertAnswered(bool rewarded) {
    if (rewarded && !_unloading) {
        _analyticsReporter->ReportRewardNewSkin();
        _analyticsReporter->ReportGiveSkin(_skinMaster->code(), AnalyticsReporter::SkinRoute::NewSkin);
        // The skin becomes owned before it becomes current, and one Save stores both changes.
        _skinSaveData->AddSkinCode(_skinMaster->code());
        _skinSaveData->setCurrentSkinCode(_skinMaster->code());
        _skinSaveData->Save();
    }
    Unload();
}

void NewSkinSceneLoop::Unload() {
    if (_unloading) return;
    _unloading = true;
    _sceneLoader->UnloadAsync().Subscribe([](const engine::rx::Unit&) {}).AddTo(*this);
}

}  // namespace clackway
