// The built-in player over the real game: it clears every level of the default set without a failure, it fails on
// purpose and still finishes with a mistake rate, it visits the skin shop and buys what the saved balance affords in
// every advert mode, and the same seed gives the same run and the same saved records.
//
// Under the address sanitizer (GCC and Clang define __SANITIZE_ADDRESS__ / has_feature(address_sanitizer)) a
// level costs about ten times as much, so there the full-set test plays the first SANITIZED_LEVELS levels only;
// the normal build plays the whole set.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/save/SaveStore.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/levels/LevelInstaller.h"
#include "game/levels/LevelMastersAsset.h"
#include "game/levels/LevelMastersVO.h"
#include "game/progression/CoinBalanceSaveData.h"
#include "game/progression/SkinMastersAsset.h"
#include "game/progression/SkinMastersVO.h"
#include "game/progression/SkinSaveData.h"
#include "game/scenes/GameApplication.h"
#include "game/services/RemoteConfigDefaults.h"
#include "platform/AdsKit.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ProgramRun.h"

#if defined(__SANITIZE_ADDRESS__)
#define CLACKWAY_AUTOPLAY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CLACKWAY_AUTOPLAY_SANITIZED 1
#endif
#endif

namespace clackway::testing {
namespace {

#ifdef CLACKWAY_AUTOPLAY_SANITIZED
constexpr std::int32_t SANITIZED_LEVELS = 8;
#endif

// Counts the error lines logged while it lives.
class ErrorLines {
public:
    ErrorLines()
        : _id(engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
              if (level == engine::LogLevel::Error) _lines.emplace_back(line);
          })) {}
    ~ErrorLines() { engine::Log::RemoveSink(_id); }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;
    const std::vector<std::string>& lines() const { return _lines; }

private:
    std::vector<std::string> _lines;
    int _id;
};

// One autoplay run over a fresh data folder; the game's own remote configuration (its built-in defaults).
struct AutoplayRun {
    std::vector<std::string> lines;
    AutoplayDriver::Result result;
    std::vector<std::string> errors;
    std::filesystem::path dataFolder;
    // The skin record as stored when the run ended.
    std::optional<nlohmann::json> skinRecord;
};

AutoplayRun Autoplay(const std::string& name, AutoplayDriver::Options options,
                     platform::AdsKit::Mode ads = platform::AdsKit::Mode::Ready,
                     const std::function<void()>& prepareRecords = {}) {
    GameHarness harness(name, options.seed);
    // The harness resets the ads kit: the mode comes after it.
    platform::AdsKit::Instance().SetMode(ads);
    if (prepareRecords) prepareRecords();
    AutoplayRun run;
    run.dataFolder = harness.dataFolder();
    ErrorLines errors;
    {
        GameApplication application(GameApplication::Options{options.seed});
        AutoplayDriver driver(application, options, [&run](std::string_view line) { run.lines.emplace_back(line); });
        run.result = driver.Run();
    }
    run.errors = errors.lines();
    run.skinRecord = engine::save::SaveStore().Load(SkinSaveData::KEY);
    return run;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

using testing::FileText;

std::int32_t DefaultSetLevelCount() {
    engine::resources::Resources& resources = engine::resources::Resources::Instance();
    const auto installer = LevelInstaller::Load(resources);
    const auto index = static_cast<std::size_t>(RemoteConfigDefaults::LEVEL_MASTERS_INDEX);
    return installer->levelMastersAssets().at(index)->GetMasters().Count();
}

TEST(AutoplayTest, ClearsEveryLevelOfTheDefaultSetWithoutAFailure) {
    const std::int32_t setSize = DefaultSetLevelCount();
    ASSERT_GT(setSize, 0);
#ifdef CLACKWAY_AUTOPLAY_SANITIZED
    const std::int32_t levels = std::min(setSize, SANITIZED_LEVELS);
#else
    const std::int32_t levels = setSize;
#endif
    AutoplayDriver::Options options;
    options.levels = levels;
    options.seed = 3;
    const AutoplayRun run = Autoplay("AutoplayFullSet", options);

    EXPECT_FALSE(run.result.gaveUp) << run.result.stall << "\n" << Joined(run.lines);
    EXPECT_EQ(run.result.cleared, levels) << Joined(run.lines);
    EXPECT_EQ(run.result.attempts, levels) << "every level at the first attempt:\n" << Joined(run.lines);
    EXPECT_TRUE(run.errors.empty()) << Joined(run.errors);
    // One line per level, in order, then the summary.
    ASSERT_EQ(run.lines.size(), static_cast<std::size_t>(levels) + 1) << Joined(run.lines);
    for (std::int32_t n = 1; n <= levels; ++n) {
        const std::string& line = run.lines[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(line.rfind(fmt::format("level {}: cleared, ", n), 0), 0u) << line;
    }
    EXPECT_EQ(run.lines.back(), fmt::format("cleared {} of {} attempts", levels, levels));
}

TEST(AutoplayTest, DeliberateMistakesFailContinueRetryAndStillFinish) {
    AutoplayDriver::Options options;
    options.levels = 4;
    options.seed = 3;
    options.mistakes = 0.6f;
    const AutoplayRun run = Autoplay("AutoplayMistakes", options);

    ASSERT_FALSE(run.result.gaveUp) << run.result.stall << "\n" << Joined(run.lines);
    EXPECT_EQ(run.result.cleared, 4);
    EXPECT_TRUE(run.errors.empty()) << Joined(run.errors);
    int continued = 0;
    int notContinued = 0;
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
        const std::string& line = run.lines[i];
        if (line.find("(not continued)") != std::string::npos) ++notContinued;
        if (line.find("(continued)") == std::string::npos) continue;
        ++continued;
        // Play goes on from the stepped-back line and reaches the goal: the next line clears the same level.
        const std::string level = line.substr(0, line.find(':'));
        ASSERT_LT(i + 1, run.lines.size());
        EXPECT_EQ(run.lines[i + 1].rfind(level + ": cleared", 0), 0u) << line << "\n" << run.lines[i + 1];
    }
    // A refused continue ends in the level-failed scene, whose restart plays the level again.
    EXPECT_GT(continued, 0) << Joined(run.lines);
    EXPECT_GT(notContinued, 0) << Joined(run.lines);
    EXPECT_GT(run.result.attempts, 4);
}

TEST(AutoplayTest, NoAdvertEverReadyStillClearsAndFailuresEndWithoutAContinue) {
    AutoplayDriver::Options options;
    options.levels = 3;
    options.seed = 3;
    options.mistakes = 0.6f;
    const AutoplayRun run = Autoplay("AutoplayNoAdverts", options, platform::AdsKit::Mode::Never);

    ASSERT_FALSE(run.result.gaveUp) << run.result.stall << "\n" << Joined(run.lines);
    EXPECT_EQ(run.result.cleared, 3);
    EXPECT_TRUE(run.errors.empty()) << Joined(run.errors);
    bool failed = false;
    for (const std::string& line : run.lines) {
        EXPECT_EQ(line.find("(continued)"), std::string::npos) << line;
        failed = failed || line.find("failed") != std::string::npos;
    }
    EXPECT_TRUE(failed) << Joined(run.lines);
}

TEST(AutoplayTest, GivesUpWhenTheAttemptsRunOutAndSaysSo) {
    AutoplayDriver::Options options;
    options.levels = 2;
    options.seed = 5;
    // Every attempt goes wrong on purpose (the first level is short enough to reach the goal anyway) and no
    // advert can buy a continue, so the second level cannot be cleared.
    options.mistakes = 1.0f;
    options.maxAttempts = 3;
    const AutoplayRun run = Autoplay("AutoplayGivesUp", options, platform::AdsKit::Mode::Never);

    EXPECT_TRUE(run.result.gaveUp);
    EXPECT_TRUE(run.result.stall.empty()) << run.result.stall;
    EXPECT_LT(run.result.cleared, 2);
    EXPECT_EQ(run.result.attempts, 3);
    ASSERT_EQ(run.lines.size(), 4u) << Joined(run.lines);
    EXPECT_EQ(run.lines[2].rfind("level 2: failed ", 0), 0u) << run.lines[2];
    EXPECT_NE(run.lines[2].find("(not continued)"), std::string::npos) << run.lines[2];
    EXPECT_EQ(run.lines.back(), fmt::format("cleared {} of 3 attempts", run.result.cleared));
}

// The skin codes an attempt line names after `verb` ("bought", "won", "applied"), in order.
std::vector<std::string> Named(const std::string& line, const std::string& verb) {
    std::vector<std::string> codes;
    const std::string marker = ", " + verb + " ";
    for (std::size_t at = line.find(marker); at != std::string::npos; at = line.find(marker, at + 1)) {
        const std::size_t from = at + marker.size();
        codes.push_back(line.substr(from, line.find(',', from) - from));
    }
    return codes;
}

// Enough for the first three coin skins (500, 1000 and 1500), not for a fourth.
constexpr std::int32_t SAVED_BALANCE = 3000;
// Reward skins owned before the run, so that the shown reward page has a skin to apply.
constexpr std::size_t OWNED_REWARD_SKINS = 2;
// A seed whose first visit, on top of buying, watches the coin advert, swipes to the reward page, watches its
// advert and applies an owned skin there.
constexpr std::uint32_t FULL_VISIT_SEED = 69;

bool IsOneOf(std::span<const SkinMasterVO> masters, const std::string& code) {
    return std::any_of(masters.begin(), masters.end(),
                       [&](const SkinMasterVO& master) { return master.code() == code; });
}

class AutoplayShopTest : public ::testing::TestWithParam<platform::AdsKit::Mode> {};

TEST_P(AutoplayShopTest, AVisitBuysWhatTheSavedBalanceAffordsAndTheAttemptLineNamesWhatItGot) {
    const platform::AdsKit::Mode ads = GetParam();
    const SkinMastersVO& catalogue = SkinMastersAsset::Load(engine::resources::Resources::Instance()).masters();
    ASSERT_GT(catalogue.rewardUnlockables().size(), OWNED_REWARD_SKINS);
    AutoplayDriver::Options options;
    options.levels = 2;
    options.seed = FULL_VISIT_SEED;
    const AutoplayRun run =
        Autoplay(fmt::format("AutoplayShop{}", platform::AdsKit::ModeName(ads)), options, ads, [&catalogue] {
            CoinBalanceSaveData& balance = CoinBalanceSaveData::Instance();
            balance.Update(CoinBalanceVO(SAVED_BALANCE));
            balance.Save();
            SkinSaveData& skins = SkinSaveData::Instance();
            for (std::size_t i = 0; i < OWNED_REWARD_SKINS; ++i)
                skins.AddSkinCode(catalogue.rewardUnlockables()[i].code());
            skins.Save();
        });

    ASSERT_FALSE(run.result.gaveUp) << run.result.stall << "\n" << Joined(run.lines);
    EXPECT_TRUE(run.errors.empty()) << Joined(run.errors);
    // The visit is part of the first attempt, not an attempt of its own.
    EXPECT_EQ(run.result.cleared, 2);
    EXPECT_EQ(run.result.attempts, 2) << Joined(run.lines);
    ASSERT_EQ(run.lines.size(), 3u) << Joined(run.lines);
    const std::string& first = run.lines[0];
    EXPECT_EQ(first.rfind("level 1: cleared, ", 0), 0u) << first;

    // An affordable coin skin always takes the driver to the shop at once, and it buys while it can; the coin
    // advert's 100 coins do not buy a fourth.
    const std::vector<std::string> bought = Named(first, "bought");
    EXPECT_EQ(bought.size(), 3u) << first;
    EXPECT_TRUE(Named(run.lines[1], "bought").empty()) << "nothing left to afford: " << run.lines[1];
    // Only a paid advert wins a reward skin.
    const std::vector<std::string> won = Named(first, "won");
    EXPECT_EQ(won.size(), ads == platform::AdsKit::Mode::Ready ? 1u : 0u) << first;
    const std::vector<std::string> applied = Named(first, "applied");
    ASSERT_EQ(applied.size(), 1u) << first;
    EXPECT_TRUE(IsOneOf(catalogue.rewardUnlockables(), applied[0])) << applied[0] << " is not on the reward page";
    EXPECT_EQ(std::find(won.begin(), won.end(), applied[0]), won.end()) << "a won skin is applied already";

    ASSERT_TRUE(run.skinRecord.has_value());
    const std::vector<std::string> owned = run.skinRecord->at("_skinCodes").get<std::vector<std::string>>();
    for (const std::string& code : bought) {
        EXPECT_NE(std::find(owned.begin(), owned.end(), code), owned.end()) << code << " is not in the saved record";
        EXPECT_TRUE(IsOneOf(catalogue.coinUnlockables(), code)) << code << " is not a coin skin";
    }
    for (const std::string& code : won) {
        EXPECT_NE(std::find(owned.begin(), owned.end(), code), owned.end()) << code << " is not in the saved record";
        EXPECT_TRUE(IsOneOf(catalogue.rewardUnlockables(), code)) << code << " is not a reward skin";
    }
    // Every saved purchase is named once.
    EXPECT_EQ(run.skinRecord->at("_rouletteCount").get<std::int64_t>(), static_cast<std::int64_t>(bought.size()));
}

INSTANTIATE_TEST_SUITE_P(EveryAdvertMode, AutoplayShopTest,
                         ::testing::Values(platform::AdsKit::Mode::Ready, platform::AdsKit::Mode::Never,
                                           platform::AdsKit::Mode::Fail, platform::AdsKit::Mode::Skip),
                         [](const ::testing::TestParamInfo<platform::AdsKit::Mode>& info) {
                             return std::string(platform::AdsKit::ModeName(info.param));
                         });

TEST(AutoplayTest, TheSameSeedPlaysTheSameRunAndSavesTheSameRecords) {
    AutoplayDriver::Options options;
    options.levels = 3;
    options.seed = 11;
    options.mistakes = 0.6f;
    const AutoplayRun first = Autoplay("AutoplaySameSeedA", options);
    const AutoplayRun second = Autoplay("AutoplaySameSeedB", options);

    ASSERT_FALSE(first.result.gaveUp) << first.result.stall;
    EXPECT_EQ(Joined(first.lines), Joined(second.lines));
    std::vector<std::string> records;
    for (const auto& entry : std::filesystem::directory_iterator(first.dataFolder)) {
        const std::string file = entry.path().filename().string();
        // The log carries clock times; everything else is the game's own state.
        if (file.rfind("clackway", 0) == 0 && entry.path().extension() == ".log") continue;
        records.push_back(file);
        EXPECT_TRUE(std::filesystem::exists(second.dataFolder / file)) << file;
        EXPECT_EQ(FileText(entry.path()), FileText(second.dataFolder / file)) << file;
    }
    EXPECT_FALSE(records.empty());
}

}  // namespace
}  // namespace clackway::testing
