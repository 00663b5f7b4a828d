#pragma once
// The shop's second page: the reward skins. A watched advert runs the roulette over the locked reward skins and
// applies the winner; with every reward skin owned the advert button stays off and the sold-out label says so.
#include <vector>

#include "engine/di/PrefabFactory.h"
#include "engine/routine/Routine.h"
#include "game/progression/select_skin/SkinPageBase.h"

namespace engine {
class GameObject;
}

namespace clackway {

class AnalyticsReporter;
class RewardBasedVideoAdButton;

class RewardSkinPage : public SkinPageBase {
public:
    // Makes fresh copies of the reward page's template.
    using Factory = engine::di::PrefabFactory<RewardSkinPage>;

    // The page template's parts: the advert button (required) and the sold-out label (may be absent).
    struct Parts {
        RewardBasedVideoAdButton* adButton = nullptr;
        engine::GameObject* soldOutLabel = nullptr;
    };
    // A missing advert button throws ArgumentError("adButton").
    explicit RewardSkinPage(Parts parts);

    RewardBasedVideoAdButton& adButton() const noexcept { return *_parts.adButton; }

    // The advert button may be pressed exactly while a reward skin is still locked.
    void UpdateButton();

    // Arms the advert cycle.
    void Start() override;

protected:
    std::vector<const SkinMasterVO*> CollectMasters(const SkinMastersVO& catalogue) const override;
    // Takes analytics and settles the button.
    void OnInjected(engine::di::Container& container) override;

private:
    engine::Routine AdCycle();

    Parts _parts;
    AnalyticsReporter* _analytics = nullptr;
};

}  // namespace clackway
