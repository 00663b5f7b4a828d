/*
 * Pins down the four saved records (skins, skin gauge, coin balance and level progress): their
 * fresh values, the limits of their changes and the way they are stored and loaded. Each record
 * has a cached shared instance that loads from its entry on first use and reaches the store only
 * through Save. Tests that check loading therefore write an entry or save first, drop the cached
 * instances, and only then call Instance() again. The parameterised suite at the end damages one
 * entry at a time and checks that the other three still load.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "SaveFolderFixture.h"
#include "engine/core/Errors.h"
#include "game/progression/CoinBalanceSaveData.h"
#include "game/progression/LevelProgressSaveData.h"
#include "game/progression/SkinMasterVO.h"
#include "game/progression/SkinPointSaveData.h"
#include "game/progression/SkinSaveData.h"

namespace clackway {
namespace {

using testing::SaveFolderFixture;

// Lists the evaluations in level order, so position i in the result belongs to level index i.
std::vector<std::int32_t> Evaluations(const LevelProgressSaveData& progress) {
    std::vector<std::int32_t> values;
    for (const auto& entry : progress) values.push_back(entry.evaluation());
    return values;
}

// Keeps the stored order, so comparisons catch a changed order as well as a missing or repeated
// code.
std::vector<std::string> Codes(const SkinSaveData& skins) {
    return {skins.skinCodes().begin(), skins.skinCodes().end()};
}

class SaveDataTest : public SaveFolderFixture {};

TEST_F(SaveDataTest, FirstStartGivesFreshValuesAndWritesNothing) {
    const SkinSaveData& skins = SkinSaveData::Instance();
    EXPECT_EQ(skins.keyCount(), 0);
    EXPECT_EQ(skins.currentSkinCode(), "Default");
    EXPECT_EQ(Codes(skins), std::vector<std::string>{"Default"});
    EXPECT_EQ(skins.nextSkinIndex(), 0);
    // With no roulette spins counted yet, the cost is 500.
    EXPECT_EQ(SkinMasterVO::CalcRouletteCost(skins.rouletteCount()), 500);

    const SkinPointSaveData& gauge = SkinPointSaveData::Instance();
    // A gauge without a target holds no value at all, which is different from holding an empty
    // code.
    EXPECT_FALSE(gauge.currentSkinCode().has_value());
    EXPECT_EQ(gauge.point(), 0);
    EXPECT_EQ(gauge.previewCount(), 0);

    EXPECT_EQ(CoinBalanceSaveData::Instance().balance().value(), 0);
    EXPECT_EQ(LevelProgressSaveData::Instance().Count(), 0u);

    // All four instances have been created and read by now, so this shows that loading a missing
    // entry does not create it.
    for (const auto key :
         {SkinSaveData::KEY, SkinPointSaveData::KEY, CoinBalanceSaveData::KEY, LevelProgressSaveData::KEY})
        EXPECT_FALSE(EntryExists(key)) << key;
}

TEST_F(SaveDataTest, InstanceIsCachedAndWrittenOnlyBySave) {
    SkinSaveData& skins = SkinSaveData::Instance();
    EXPECT_EQ(&skins, &SkinSaveData::Instance());
    EXPECT_EQ(&SkinPointSaveData::Instance(), &SkinPointSaveData::Instance());
    EXPECT_EQ(&CoinBalanceSaveData::Instance(), &CoinBalanceSaveData::Instance());
    EXPECT_EQ(&LevelProgressSaveData::Instance(), &LevelProgressSaveData::Instance());

    // The setter changes memory only; the entry appears after Save, and only for the record that
    // was saved.
    skins.setKeyCount(2);
    EXPECT_FALSE(EntryExists(SkinSaveData::KEY));
    skins.Save();
    EXPECT_TRUE(EntryExists(SkinSaveData::KEY));
    EXPECT_FALSE(EntryExists(CoinBalanceSaveData::KEY));
}

TEST_F(SaveDataTest, SkinCodesStayUniqueAndHasAllSkinsOfNothingIsTrue) {
    SkinSaveData skins;
    skins.AddSkinCode("Candy");
    skins.AddSkinCode("Candy");
    // Default is owned from the start, so adding it again changes neither the list nor its order.
    skins.AddSkinCode("Default");
    EXPECT_EQ(Codes(skins), (std::vector<std::string>{"Default", "Candy"}));
    EXPECT_TRUE(skins.HasSkin("Candy"));
    // Codes are compared with regard to case.
    EXPECT_FALSE(skins.HasSkin("candy"));
    EXPECT_TRUE(skins.HasSkin(SkinMasterVO::Default()));

    const std::vector<SkinMasterVO> masters{SkinMasterVO("Candy", "Skins/Candy"), SkinMasterVO("Ice", "Skins/Ice")};
    // An empty list has no skin that could be missing, so the answer is true. The first master
    // alone is Candy, which is owned; the whole list adds Ice, which is not.
    EXPECT_TRUE(skins.HasAllSkins({}));
    EXPECT_TRUE(skins.HasAllSkins(std::span(masters).first(1)));
    EXPECT_FALSE(skins.HasAllSkins(masters));

    skins.IncrementRouletteCount();
    EXPECT_EQ(skins.rouletteCount(), 1);
}

// Reset puts back every value of this record except the next skin index. A caller that wants a
// fresh target has to set the index itself.
TEST_F(SaveDataTest, SkinResetKeepsNextSkinIndex) {
    SkinSaveData skins;
    skins.setKeyCount(3);
    skins.setCurrentSkinCode("Candy");
    skins.AddSkinCode("Candy");
    skins.setNextSkinIndex(2);
    skins.IncrementRouletteCount();
    skins.Reset();
    EXPECT_EQ(skins.keyCount(), 0);
    EXPECT_EQ(skins.currentSkinCode(), "Default");
    EXPECT_EQ(Codes(skins), std::vector<std::string>{"Default"});
    EXPECT_EQ(skins.rouletteCount(), 0);
    EXPECT_EQ(skins.nextSkinIndex(), 2);
}

TEST_F(SaveDataTest, AddPointRejectsNonPositiveDiffWithoutChange) {
    SkinPointSaveData gauge;
    EXPECT_EQ(gauge.AddPoint(2), 2);
    EXPECT_EQ(gauge.AddPoint(3), 5);
    // Zero is refused as well as negative values, so a point can be added but never taken away or
    // left the same by AddPoint.
    for (const std::int32_t diff : {0, -1}) {
        try {
            gauge.AddPoint(diff);
            FAIL() << "accepted " << diff;
        } catch (const engine::ArgumentOutOfRangeError& error) {
            EXPECT_EQ(error.paramName(), "diff");
        }
        // Checked inside the loop, so each refused value is shown to leave the 5 points as they
        // were.
        EXPECT_EQ(gauge.point(), 5);
    }
    gauge.IncrementPreviewCount();
    // ResetPoint drops the points but keeps the preview count; Reset is the call that clears both
    // along with the target.
    gauge.ResetPoint();
    EXPECT_EQ(gauge.point(), 0);
    EXPECT_EQ(gauge.previewCount(), 1);
}

// One more than the 32-bit maximum cannot be held, and signed overflow is undefined in C++. The
// call has to throw instead of wrapping, and the old total must survive.
TEST_F(SaveDataTest, AddPointRefusesToOverflowTheGauge) {
    SkinPointSaveData gauge;
    gauge.AddPoint(std::numeric_limits<std::int32_t>::max());
    EXPECT_THROW(gauge.AddPoint(1), engine::ArgumentOutOfRangeError);
    EXPECT_EQ(gauge.point(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(SaveDataTest, SkinPointResetClearsEverything) {
    SkinPointSaveData gauge;
    gauge.setCurrentSkinCode("Candy");
    gauge.AddPoint(4);
    gauge.IncrementPreviewCount();
    gauge.Reset();
    EXPECT_FALSE(gauge.currentSkinCode().has_value());
    EXPECT_EQ(gauge.point(), 0);
    EXPECT_EQ(gauge.previewCount(), 0);
}

// Add builds on the balance, 120 and 30 giving 150, while Update replaces it, so 40 stands alone
// afterwards.
TEST_F(SaveDataTest, CoinBalanceAddsUpdatesAndRefusesOverflow) {
    CoinBalanceSaveData coins;
    coins.Add(120);
    coins.Add(30);
    EXPECT_EQ(coins.balance().value(), 150);
    coins.Update(40);
    EXPECT_EQ(coins.balance().value(), 40);
    // Sets the balance to the highest value it can hold, so that adding a single coin is already
    // too much.
    coins.Update(std::numeric_limits<std::int32_t>::max());
    try {
        coins.Add(1);
        FAIL();
    } catch (const engine::ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.paramName(), "value");
    }
    EXPECT_EQ(coins.balance().value(), std::numeric_limits<std::int32_t>::max());
    coins.Reset();
    EXPECT_EQ(coins.balance().value(), 0);
}

TEST_F(SaveDataTest, LevelProgressUpdateFillsPassedOverLevels) {
    LevelProgressSaveData progress;
    // Indexes count from zero, so Update(5) on an empty record makes six entries: levels 0 to 4
    // were passed over and get 0, level 5 gets 3.
    progress.Update(5);
    EXPECT_EQ(Evaluations(progress), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 3}));
    // A level inside the list is changed in place; the entries after it stay and the list does not
    // shrink.
    progress.Update(2);
    EXPECT_EQ(Evaluations(progress), (std::vector<std::int32_t>{0, 0, 3, 0, 0, 3}));
    progress.Update(6);
    EXPECT_EQ(progress.Count(), 7u);
    EXPECT_EQ(progress[6].evaluation(), 3);
    // Seven entries end at index 6, so 7 is the first one out of range. Reading it must throw, not
    // add an entry.
    EXPECT_THROW((void)progress[7], engine::ArgumentOutOfRangeError);
    // The negative index is refused before anything changes, as the unchanged count below shows.
    EXPECT_THROW(progress.Update(-1), engine::ArgumentOutOfRangeError);
    EXPECT_EQ(progress.Count(), 7u);
    progress.Reset();
    EXPECT_EQ(progress.Count(), 0u);
}

// Clearing a record affects memory only. Code that wants the cleared state to last must call Save
// afterwards, or the old entry is loaded again at the next start.
TEST_F(SaveDataTest, ResetSavesNothing) {
    SkinSaveData::Instance().Reset();
    SkinPointSaveData::Instance().Reset();
    CoinBalanceSaveData::Instance().Reset();
    LevelProgressSaveData::Instance().Reset();
    for (const auto key :
         {SkinSaveData::KEY, SkinPointSaveData::KEY, CoinBalanceSaveData::KEY, LevelProgressSaveData::KEY})
        EXPECT_FALSE(EntryExists(key)) << key;
}

TEST_F(SaveDataTest, EveryRecordRoundTripsThroughTheStore) {
    {
        // The block keeps these references from being used after the instances are reset, and
        // frees the names for the reloaded records below.
        SkinSaveData& skins = SkinSaveData::Instance();
        skins.setKeyCount(2);
        skins.AddSkinCode("Candy");
        skins.setCurrentSkinCode("Candy");
        skins.setNextSkinIndex(1);
        skins.IncrementRouletteCount();
        skins.Save();
        SkinPointSaveData& gauge = SkinPointSaveData::Instance();
        gauge.setCurrentSkinCode("Ice");
        gauge.AddPoint(4);
        gauge.IncrementPreviewCount();
        gauge.Save();
        CoinBalanceSaveData::Instance().Update(1234);
        CoinBalanceSaveData::Instance().Save();
        LevelProgressSaveData::Instance().Update(2);
        LevelProgressSaveData::Instance().Save();
    }
    // Without this step the checks below would read the cached objects and pass even if loading
    // were broken.
    SaveDataInstances::ResetAllForTests();

    const SkinSaveData& skins = SkinSaveData::Instance();
    EXPECT_EQ(skins.keyCount(), 2);
    EXPECT_EQ(skins.currentSkinCode(), "Candy");
    EXPECT_EQ(Codes(skins), (std::vector<std::string>{"Default", "Candy"}));
    EXPECT_EQ(skins.nextSkinIndex(), 1);
    EXPECT_EQ(skins.rouletteCount(), 1);
    const SkinPointSaveData& gauge = SkinPointSaveData::Instance();
    EXPECT_EQ(gauge.currentSkinCode(), std::optional<std::string>("Ice"));
    EXPECT_EQ(gauge.point(), 4);
    EXPECT_EQ(gauge.previewCount(), 1);
    EXPECT_EQ(CoinBalanceSaveData::Instance().balance().value(), 1234);
    EXPECT_EQ(Evaluations(LevelProgressSaveData::Instance()), (std::vector<std::int32_t>{0, 0, 3}));
}

// The member names are the format of existing profiles. A renamed member would read as missing and
// fall back to its fresh value without an error, so a player's progress would vanish silently.
TEST_F(SaveDataTest, EntriesUseThePersistedMemberNames) {
    SkinPointSaveData::Instance().Save();
    // Gives the list one entry, since the name of the inner member would not appear in an empty
    // list.
    LevelProgressSaveData::Instance().Update(0);
    LevelProgressSaveData::Instance().Save();
    CoinBalanceSaveData::Instance().Save();
    SkinSaveData::Instance().Save();

    const std::string gauge = ReadEntry(SkinPointSaveData::KEY);
    // A gauge without a target writes an explicit null. The pattern includes the space after the
    // colon, so it also depends on how the store lays out its JSON.
    EXPECT_NE(gauge.find("\"_currentSkinCode\": null"), std::string::npos) << gauge;
    EXPECT_NE(gauge.find("\"_point\": 0"), std::string::npos) << gauge;
    EXPECT_NE(gauge.find("\"_previewCount\": 0"), std::string::npos) << gauge;
    const std::string progress = ReadEntry(LevelProgressSaveData::KEY);
    EXPECT_NE(progress.find("\"_evaluations\""), std::string::npos) << progress;
    EXPECT_NE(progress.find("\"_evaluation\": 3"), std::string::npos) << progress;
    EXPECT_NE(ReadEntry(CoinBalanceSaveData::KEY).find("\"_balance\": 0"), std::string::npos);
    const std::string skins = ReadEntry(SkinSaveData::KEY);
    for (const char* member : {"_keyCount", "_currentSkinCode", "_skinCodes", "_nextSkinIndex", "_rouletteCount"})
        EXPECT_NE(skins.find(std::string("\"") + member + "\""), std::string::npos) << member;
}

TEST_F(SaveDataTest, AbsentGaugeTargetAndMissingMembersReadAsFresh) {
    // A missing member is not damage: the gauge reads as having no target, while the two values
    // that are present load as written.
    WriteEntry(SkinPointSaveData::KEY, R"({"_point": 2, "_previewCount": 1})");
    // Everything but the key count falls back to the fresh state, including ownership of the
    // default skin, so the applied skin is still one the player owns.
    WriteEntry(SkinSaveData::KEY, R"({"_keyCount": 1})");
    EXPECT_FALSE(SkinPointSaveData::Instance().currentSkinCode().has_value());
    EXPECT_EQ(SkinPointSaveData::Instance().point(), 2);
    EXPECT_EQ(SkinSaveData::Instance().keyCount(), 1);
    EXPECT_EQ(SkinSaveData::Instance().currentSkinCode(), "Default");
    EXPECT_EQ(Codes(SkinSaveData::Instance()), std::vector<std::string>{"Default"});
}

TEST_F(SaveDataTest, RepeatedSkinCodesLoadOnceWithAWarning) {
    WriteEntry(SkinSaveData::KEY, R"({"_skinCodes": ["Default", "Candy", "Candy"], "_currentSkinCode": "Candy"})");
    // Capturing has to start before the first Instance() call, because loading, and with it the
    // warning, happens there.
    engine::LogCapture log;
    // The repeat is dropped and the rest of the entry is kept; a duplicate does not make the whole
    // entry unreadable.
    EXPECT_EQ(Codes(SkinSaveData::Instance()), (std::vector<std::string>{"Default", "Candy"}));
    EXPECT_EQ(SkinSaveData::Instance().currentSkinCode(), "Candy");
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Warning, "Candy"));
}

// The edges of what the game itself writes: the chest room's "no target", the refilled six keys, a profile that
// owns the default skin alone, an empty gauge.
TEST_F(SaveDataTest, ValuesTheGameWritesAtTheirEdgesKeepLoading) {
    // An index of -1 is the lowest value accepted here; the damaged entries further down show that
    // -2 is refused.
    WriteEntry(SkinSaveData::KEY, R"({"_keyCount": 6, "_currentSkinCode": "Default", "_skinCodes": ["Default"],
                                      "_nextSkinIndex": -1, "_rouletteCount": 0})");
    // Null is valid for the gauge's target, while the same member name in the skin record must
    // hold a code.
    WriteEntry(SkinPointSaveData::KEY, R"({"_currentSkinCode": null, "_point": 0, "_previewCount": 0})");
    engine::LogCapture log;
    const SkinSaveData& skins = SkinSaveData::Instance();
    EXPECT_EQ(skins.keyCount(), 6);
    EXPECT_EQ(skins.nextSkinIndex(), SkinSaveData::NO_NEXT_SKIN_INDEX);
    EXPECT_EQ(Codes(skins), std::vector<std::string>{"Default"});
    EXPECT_EQ(SkinPointSaveData::Instance().point(), 0);
    // An entry judged unreadable is moved aside, so finding both still in place shows that they
    // were accepted.
    EXPECT_TRUE(EntryExists(SkinSaveData::KEY));
    EXPECT_TRUE(EntryExists(SkinPointSaveData::KEY));
    EXPECT_FALSE(LogHas(log, engine::LogLevel::Error, ".json"));
}

// One way to damage one record: key selects the entry and text replaces its whole content. The
// name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct UnreadableEntry {
    const char* name;
    std::string_view key;
    const char* text;
};

class UnreadableEntryTest : public SaveFolderFixture, public ::testing::WithParamInterface<UnreadableEntry> {};

// Each run saves a good profile, replaces a single entry with the damaged text and loads all four
// records. The damaged one must start fresh with its text kept in a separate file, and the other
// three must keep their saved values.
TEST_P(UnreadableEntryTest, IsLoggedKeptAsideAndStartsFreshWhileOthersLoad) {
    // A good profile first, then the one entry is damaged.
    SkinSaveData::Instance().AddSkinCode("Candy");
    SkinSaveData::Instance().setKeyCount(2);
    SkinSaveData::Instance().Save();
    SkinPointSaveData::Instance().setCurrentSkinCode("Ice");
    SkinPointSaveData::Instance().Save();
    CoinBalanceSaveData::Instance().Update(700);
    CoinBalanceSaveData::Instance().Save();
    LevelProgressSaveData::Instance().Update(3);
    LevelProgressSaveData::Instance().Save();
    // Drops the instances cached while the good profile was made; otherwise the damaged text would
    // never be read.
    SaveDataInstances::ResetAllForTests();
    const UnreadableEntry& entry = GetParam();
    WriteEntry(entry.key, entry.text);

    engine::LogCapture log;
    // All four records are loaded here, with the capture already running, because the entry is
    // judged and moved on first use.
    const SkinSaveData& skins = SkinSaveData::Instance();
    const SkinPointSaveData& gauge = SkinPointSaveData::Instance();
    const CoinBalanceSaveData& coins = CoinBalanceSaveData::Instance();
    const LevelProgressSaveData& progress = LevelProgressSaveData::Instance();

    EXPECT_TRUE(LogHas(log, engine::LogLevel::Error, std::string(entry.key) + ".json"));
    // The entry is gone from its usual place, so a later start finds no entry there instead of
    // stumbling over the same damage again.
    EXPECT_FALSE(EntryExists(entry.key));
    const auto aside = folder() / (std::string(entry.key) + ".json.corrupt-1");
    ASSERT_TRUE(std::filesystem::exists(aside));
    // Opened as binary so that the bytes are compared exactly, with no translation of line ends.
    std::ifstream in(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), entry.text);

    const bool skinBad = entry.key == SkinSaveData::KEY;
    // The expected values follow from which entry was damaged: the skin record shows 0 keys and no
    // Candy if it was the one, otherwise the saved 2 keys and Candy.
    EXPECT_EQ(skins.keyCount(), skinBad ? 0 : 2);
    EXPECT_EQ(skins.HasSkin("Candy"), !skinBad);
    EXPECT_EQ(gauge.currentSkinCode().has_value(), entry.key != SkinPointSaveData::KEY);
    EXPECT_EQ(coins.balance().value(), entry.key == CoinBalanceSaveData::KEY ? 0 : 700);
    // Update(3) on an empty record made four entries, levels 0 to 3, so an undamaged record counts
    // 4.
    EXPECT_EQ(progress.Count(), entry.key == LevelProgressSaveData::KEY ? 0u : 4u);
}

// The texts cover broken JSON, wrong shapes, wrong types and values out of range. 4294967296 is 2
// to the power of 32: cut to 32 bits it would become 0 and pass for a real balance, so it must be
// refused instead. One bad member condemns the whole entry, as with the preview count of -1 beside
// a valid code, or the evaluation 4 after a valid 3. The function at the end turns each name into
// the test's name.
INSTANTIATE_TEST_SUITE_P(
    Entries, UnreadableEntryTest,
    ::testing::Values(UnreadableEntry{"Truncated", SkinSaveData::KEY, R"({"_keyCount": 2, "_skinCo)"},
                      UnreadableEntry{"NotJson", SkinPointSaveData::KEY, "\x01garbage"},
                      UnreadableEntry{"Empty", CoinBalanceSaveData::KEY, ""},
                      UnreadableEntry{"NotAnObject", LevelProgressSaveData::KEY, "[1, 2]"},
                      UnreadableEntry{"TextForInteger", SkinSaveData::KEY, R"({"_keyCount": "two"})"},
                      UnreadableEntry{"FractionForInteger", SkinPointSaveData::KEY, R"({"_point": 1.5})"},
                      UnreadableEntry{"BooleanForInteger", CoinBalanceSaveData::KEY, R"({"_balance": true})"},
                      UnreadableEntry{"IntegerBeyond32Bits", CoinBalanceSaveData::KEY, R"({"_balance": 4294967296})"},
                      UnreadableEntry{"NegativeBalance", CoinBalanceSaveData::KEY, R"({"_balance": -5})"},
                      UnreadableEntry{"NumberForCode", SkinPointSaveData::KEY, R"({"_currentSkinCode": 7})"},
                      UnreadableEntry{"NullSkinCode", SkinSaveData::KEY, R"({"_currentSkinCode": null})"},
                      UnreadableEntry{"CodeListNotList", SkinSaveData::KEY, R"({"_skinCodes": "Default"})"},
                      UnreadableEntry{"NumberInCodeList", SkinSaveData::KEY, R"({"_skinCodes": ["Default", 3]})"},
                      UnreadableEntry{"NegativeKeyCount", SkinSaveData::KEY, R"({"_keyCount": -1})"},
                      UnreadableEntry{"NextSkinIndexBelowNoTarget", SkinSaveData::KEY, R"({"_nextSkinIndex": -2})"},
                      UnreadableEntry{"NegativeRouletteCount", SkinSaveData::KEY, R"({"_rouletteCount": -1})"},
                      UnreadableEntry{"NoSkinOwned", SkinSaveData::KEY, R"({"_skinCodes": []})"},
                      UnreadableEntry{"EmptyAppliedSkin", SkinSaveData::KEY, R"({"_currentSkinCode": ""})"},
                      UnreadableEntry{"NegativePoint", SkinPointSaveData::KEY, R"({"_point": -3})"},
                      UnreadableEntry{"NegativePreviewCount", SkinPointSaveData::KEY,
                                      R"({"_currentSkinCode": "Ice", "_previewCount": -1})"},
                      UnreadableEntry{"EvaluationAboveThree", LevelProgressSaveData::KEY,
                                      R"({"_evaluations": [{"_evaluation": 3}, {"_evaluation": 4}]})"},
                      UnreadableEntry{"EvaluationNegative", LevelProgressSaveData::KEY,
                                      R"({"_evaluations": [{"_evaluation": -1}]})"},
                      UnreadableEntry{"EvaluationNotObject", LevelProgressSaveData::KEY, R"({"_evaluations": [3]})"}),
    [](const ::testing::TestParamInfo<UnreadableEntry>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace clackway
