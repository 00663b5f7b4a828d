#pragma once
// The game's analytics reporter: one operation per game event. Each hands the event to AnalyticsManager and writes
// a warning-level log line starting with "[Analytics] ".
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/AnalyticsManager.h"
#include "game/services/AnalyticsParameter.h"

namespace clackway {

class AnalyticsReporter {
public:
    // How a skin was granted; reported by its name.
    enum class SkinRoute : std::int32_t { CoinUnlock = 0, RewardUnlock = 1, ChestRoom = 2, NewSkin = 3 };

    // A reporter over the process-wide AnalyticsManager.
    AnalyticsReporter();
    explicit AnalyticsReporter(AnalyticsManager& manager);

    // The first steering input of a level.
    void ReportStartLevel(std::int32_t level);
    // The level is cleared; levels 10, 20 and 30 also report "level_achieved_lv<n>".
    void ReportAchieveLevel(std::int32_t level);
    // The level failed; reason is "DroppedDown", "HitWall" or "HitDomino".
    void ReportLevelFailed(std::int32_t level, std::string_view reason);
    // A continue was accepted by watching an advert.
    void ReportRewardContinue(std::int32_t level);
    // The level-cleared claim advert was rewarded.
    void ReportRewardCoinOnClear(std::int32_t level);
    // The skin shop's coin advert was rewarded.
    void ReportRewardCoinOnSkin();
    // A skin advert was rewarded.
    void ReportRewardNewSkin();
    // A skin was granted by the given route.
    void ReportGiveSkin(std::string_view code, SkinRoute route);

    // The route's name ("ChestRoom"); a value outside the enumeration gives its number.
    static std::string ToString(SkinRoute route);
    // {"name":"value",...}: every value quoted, numbers included.
    static std::string ToJson(std::span<const AnalyticsParameter> parameters);

private:
    void LogEventWithParameters(std::string_view name, std::vector<AnalyticsParameter> parameters);

    AnalyticsManager& _manager;
};

}  // namespace clackway
