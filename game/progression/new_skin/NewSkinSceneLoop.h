#pragma once
// The new-skin scene's controller: offers one reward skin for a rewarded advert. A rewarded advert makes the skin
// owned and applied; the no-thanks text, shown after a delay, declines. Either way the scene unloads itself.
#include <optional>

#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/progression/SkinMasterVO.h"

namespace engine::ui {
class ObservableEventTrigger;
}

namespace clackway {

class AnalyticsReporter;
class NewSkinSceneLoader;
class RewardBasedVideoAdButton;
class SkinSaveData;

class NewSkinSceneLoop : public engine::Component, public engine::di::Injectable, public engine::di::IInitializable {
public:
    // The scene's pieces (wired by the scene builder) and the no-thanks delay in seconds of game time.
    struct View {
        RewardBasedVideoAdButton* adButton = nullptr;
        engine::ui::ObservableEventTrigger* noThanksText = nullptr;
        float noThanksDelaySec = 0.0f;
    };

    void Setup(const View& view) { _view = view; }
    const View& view() const { return _view; }

    // Takes the offered skin, the skin record, analytics and the scene's loader.
    void Inject(engine::di::Container& container) override;
    // Arms the offer, hides the no-thanks text and schedules it.
    void Initialize() override;

    const SkinMasterVO& offeredSkin() const { return *_skinMaster; }
    // True once the scene has asked to be unloaded.
    bool unloading() const { return _unloading; }

private:
    void OnAdvertAnswered(bool rewarded);
    void Unload();

    View _view;
    std::optional<SkinMasterVO> _skinMaster;
    AnalyticsReporter* _analyticsReporter = nullptr;
    SkinSaveData* _skinSaveData = nullptr;
    NewSkinSceneLoader* _sceneLoader = nullptr;
    engine::rx::Subject<engine::rx::Unit> _declined;
    bool _unloading = false;
};

}  // namespace clackway
