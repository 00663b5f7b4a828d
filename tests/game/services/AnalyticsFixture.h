#pragma once
// A manager over in-memory SDKs and a hand-driven UTC clock, and the analytics lines it writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/services/AnalyticsManager.h"
#include "platform/AnalyticsSdk.h"
#include "platform/PublisherKit.h"

namespace clackway {

class AnalyticsFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;

    void AdvanceSeconds(double seconds) { now += static_cast<std::int64_t>(seconds * TICKS_PER_SECOND); }

    // The warning lines written so far that start with "[Analytics] ".
    std::vector<std::string> AnalyticsLines() const {
        std::vector<std::string> lines;
        for (const auto& line : log.lines())
            if (line.level == engine::LogLevel::Warning && line.text.starts_with("[Analytics] "))
                lines.push_back(line.text);
        return lines;
    }

    // The "time" parameter of the last level-complete report.
    double LastDuration() const {
        const auto& report = kit.levelReports().back();
        EXPECT_EQ(report.kind, platform::PublisherKit::LevelReport::Kind::Complete);
        for (const auto& p : report.parameters)
            if (p.name() == "time") return std::get<double>(p.value());
        ADD_FAILURE() << "no time parameter";
        return -1;
    }

    std::int64_t now = 638'000'000'000'000'000;
    platform::AnalyticsSdk sdk;
    platform::PublisherKit kit;
    AnalyticsManager manager{sdk, kit, [this] { return now; }};
    engine::LogCapture log;
};

}  // namespace clackway
