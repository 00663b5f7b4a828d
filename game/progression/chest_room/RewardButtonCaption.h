#pragma once
// The caption of the chest room's key advert button: how many keys the advert gives ("GET+3", or "GET+6" when
// the doubled key reward is switched on).
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "game/flow/CanvasElement.h"

namespace engine::ui {
class Text;
}

namespace clackway {

class IRemoteConfig;

class RewardButtonCaption final : public CanvasElement,
                                  public engine::di::Injectable,
                                  public engine::di::IInitializable {
public:
    explicit RewardButtonCaption(engine::ui::Text& text) : _text(text) {}

    void Inject(engine::di::Container& container) override;
    // Writes the caption.
    void Initialize() override;

private:
    engine::ui::Text& _text;
    IRemoteConfig* _remoteConfig = nullptr;
};

}  // namespace clackway
