#pragma once
// A facade over its own desktop ads kit, analytics over in-memory SDKs, and the log lines they write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "platform/AdsKit.h"
#include "platform/AnalyticsSdk.h"
#include "platform/PublisherKit.h"

namespace clackway {

class AdsFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    // Lets the kit start and load its adverts.
    void LoadAdverts() { kit.Advance(kit.settings().initDelay + kit.settings().loadDelay); }
    // Frames of real time until any advert on screen has closed by itself.
    void PlayOut() {
        for (int i = 0; i < 600 && (kit.isShowing() || i == 0); ++i) kit.Advance(FRAME);
    }

    std::vector<std::string> Warnings() const {
        std::vector<std::string> lines;
        for (const auto& line : log.lines())
            if (line.level == engine::LogLevel::Warning) lines.push_back(line.text);
        return lines;
    }
    int AnalyticsEvents(std::string_view name) const {
        int count = 0;
        for (const auto& event : sdk.events())
            if (event.name == name) ++count;
        return count;
    }

    engine::LogCapture log;
    platform::PublisherKit publisher;
    platform::AnalyticsSdk sdk;
    AnalyticsManager analytics{sdk, publisher};
    platform::AdsKit kit{publisher};
    AdManager ads{kit, analytics};
};

// What a one-shot answer stream delivered.
struct AnswerProbe {
    std::vector<bool> values;
    bool completed = false;

    engine::rx::Subscription Watch(const engine::rx::Observable<bool>& answers) {
        return answers.Subscribe([this](bool v) { values.push_back(v); }, [this] { completed = true; });
    }
};

}  // namespace clackway
