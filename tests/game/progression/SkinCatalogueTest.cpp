/*
 * Checks the skin catalogue from single values up to the files it is loaded from. The first tests
 * build skins, the combined list and the point table in memory, and another loads the repository's
 * own content. The broken-content tests put small JSON files into a folder of their own and
 * compare the file and field carried by the resulting ContentError. There the file has to be
 * written before ErrorOf is called, because the load happens inside that call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/resources/Resources.h"
#include "game/progression/RequiredSkinPointMasterAsset.h"
#include "game/progression/SkinMasterVO.h"
#include "game/progression/SkinMastersAsset.h"
#include "game/progression/SkinMastersVO.h"

namespace clackway {
namespace {

// Keeps the iteration order, so one comparison with a list of codes checks both which skins are
// present and where they stand.
std::vector<std::string> Codes(const SkinMastersVO& masters) {
    std::vector<std::string> codes;
    for (const auto& master : masters) codes.push_back(master.code());
    return codes;
}

TEST(SkinMasterVOTest, DefaultSkinAndPathRules) {
    const SkinMasterVO& skin = SkinMasterVO::Default();
    EXPECT_EQ(skin.code(), "Default");
    EXPECT_EQ(skin.previewResourcesPath(), "Skins/Default");
    EXPECT_EQ(skin.skinResourcesPaths(), std::vector<std::string>{"Skins/Default"});
    EXPECT_TRUE(skin.particleColors().empty());
    EXPECT_EQ(skin.thumbnailPath(), "SkinThumbnails/Default");

    // A given list stands alone: the preview path Skins/Ice is not added to the two model paths.
    const SkinMasterVO many("Ice", "Skins/Ice", {"Skins/Ice1", "Skins/Ice2"});
    EXPECT_EQ(many.skinResourcesPaths(), (std::vector<std::string>{"Skins/Ice1", "Skins/Ice2"}));
}

TEST(SkinMasterVOTest, RouletteCostGrowsByFiveHundred) {
    // The prices follow 500 * (count + 1), so a count of 0 already costs 500 and a count of 4
    // costs 2500.
    const std::pair<std::int32_t, std::int32_t> table[] = {{0, 500}, {1, 1000}, {2, 1500}, {4, 2500}};
    for (const auto& [count, price] : table) EXPECT_EQ(SkinMasterVO::CalcRouletteCost(count), price) << count;
}

TEST(SkinMastersVOTest, FullListIsDefaultThenCoinRewardKey) {
    const SkinMastersVO masters({SkinMasterVO("C1", "Skins/C1")},
                                {SkinMasterVO("R1", "Skins/R1"), SkinMasterVO("R2", "Skins/R2")},
                                {SkinMasterVO("K1", "Skins/K1")});
    EXPECT_EQ(Codes(masters), (std::vector<std::string>{"Default", "C1", "R1", "R2", "K1"}));
    EXPECT_EQ(masters.Count(), 5u);
    // Positions run through the joined list: Default is 0, C1 is 1, so the first reward skin is 2.
    // With five entries 4 is the last valid index, and 5 throws.
    EXPECT_EQ(masters[2].code(), "R1");
    EXPECT_THROW((void)masters[5], engine::ArgumentOutOfRangeError);
    ASSERT_NE(masters["K1"], nullptr);
    EXPECT_EQ(masters["K1"]->previewResourcesPath(), "Skins/K1");
    // Lookup by code gives a pointer to the very element the index reaches, not to a copy. An
    // unknown code gives null instead of throwing, and case matters, so k1 does not find K1.
    EXPECT_EQ(masters["Default"], &masters[0]);
    EXPECT_EQ(masters["k1"], nullptr);
    EXPECT_EQ(masters.rewardUnlockables().size(), 2u);
}

TEST(RequiredSkinPointMasterAssetTest, LastEntryRepeatsForLaterGauges) {
    const RequiredSkinPointMasterAsset asset({10, 20, 30});
    // A count is used as an index held within the list: -1 takes the first entry, 10, and 3 or 4
    // take the last one, 30. An empty list would have no entry to repeat, so the constructor
    // refuses it.
    const std::pair<std::int32_t, std::int32_t> table[] = {{-1, 10}, {0, 10}, {1, 20}, {2, 30}, {3, 30}, {4, 30}};
    for (const auto& [count, points] : table) EXPECT_EQ(asset.CalcRequiredPoint(count), points) << count;
    EXPECT_THROW(RequiredSkinPointMasterAsset({}), engine::ArgumentError);
}

TEST(SkinContentTest, RepositoryCatalogueLoadsAndIsBuiltOnce) {
    engine::resources::Resources resources(engine::resources::Resources::DefaultContentDir());
    const SkinMastersAsset& asset = SkinMastersAsset::Load(resources);
    const SkinMastersVO& masters = asset.masters();
    // Addresses are compared because equal contents would not prove that the catalogue was built
    // just once. The next line asks the same of the asset when it is loaded twice through one
    // Resources.
    EXPECT_EQ(&masters, &asset.masters());
    EXPECT_EQ(&asset, &SkinMastersAsset::Load(resources));
    EXPECT_FALSE(masters.coinUnlockables().empty());
    EXPECT_FALSE(masters.rewardUnlockables().empty());
    EXPECT_FALSE(masters.keyUnlockables().empty());
    EXPECT_EQ(masters[0].code(), "Default");
    for (const auto& master : masters.rewardUnlockables()) {
        // Reward skins in the repository keep their preview model under their own code, so Candy
        // must use Skins/Candy.
        EXPECT_EQ(master.previewResourcesPath(), "Skins/" + master.code());
        EXPECT_FALSE(master.particleColors().empty()) << master.code();
    }

    const RequiredSkinPointMasterAsset& required = RequiredSkinPointMasterAsset::Load(resources);
    EXPECT_FALSE(required.requiredPoints().empty());
}

class BrokenSkinContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const char* base = std::getenv("CLACKWAY_DATA_DIR");
        _dir = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) / "content" /
               info->name();
        std::filesystem::remove_all(_dir);
        // Opening an output stream does not create folders, so the subfolder must exist before
        // Write is called.
        std::filesystem::create_directories(_dir / "catalogue");
    }
    // The temporary stream is closed at the end of the statement, so the whole text is on disk
    // before a loader opens the file. Writing the same name again replaces the earlier text.
    void Write(const std::string& name, const std::string& text) { std::ofstream(_dir / "catalogue" / name) << text; }

    // The loader's error, with its file and field.
    template <typename Load>
    engine::resources::ContentError ErrorOf(Load load) {
        // Loading twice through one Resources returns the same asset, so each call makes its own
        // and reads the file as it is now.
        engine::resources::Resources resources(_dir);
        try {
            load(resources);
        } catch (const engine::resources::ContentError& error) {
            return error;
        }
        // Reached only when nothing was thrown. The failure does not stop the test, and the empty
        // error returned next makes the caller's file and field checks fail as well. Exceptions of
        // other types pass through.
        ADD_FAILURE() << "loaded";
        return engine::resources::ContentError("", "", "");
    }

    std::filesystem::path _dir;
};

TEST_F(BrokenSkinContentTest, SkinErrorsNameFileAndField) {
    // Indices in the expected fields point at the faulty element, not at its list: "#FFFFFF" is
    // accepted as colour 0, so the fault lies at particleColors[1]. For a code used twice, the
    // second use is blamed, here the reward skin and not the coin skin.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"coinUnlockables": [], "rewardUnlockables": []})", "keyUnlockables"},
        {R"({"coinUnlockables": [{"previewResourcesPath": "Skins/A"}], "rewardUnlockables": [], "keyUnlockables": []})",
         "coinUnlockables[0].code"},
        {R"({"coinUnlockables": [], "rewardUnlockables": [{"code": "A", "previewResourcesPath": 3}], "keyUnlockables": []})",
         "rewardUnlockables[0].previewResourcesPath"},
        {R"({"coinUnlockables": [], "rewardUnlockables": [{"code": "A", "previewResourcesPath": "Skins/A",
             "particleColors": ["#zz"]}], "keyUnlockables": []})",
         "rewardUnlockables[0].particleColors[0]"},
        {R"({"coinUnlockables": [], "rewardUnlockables": [{"code": "A", "previewResourcesPath": "Skins/A",
             "particleColors": ["#FFFFFF", [2, 0, 0]]}], "keyUnlockables": []})",
         "rewardUnlockables[0].particleColors[1]"},
        {R"({"coinUnlockables": [{"code": "A", "previewResourcesPath": "Skins/A"}],
             "rewardUnlockables": [{"code": "A", "previewResourcesPath": "Skins/A"}], "keyUnlockables": []})",
         "rewardUnlockables[0].code"},
    };
    for (const auto& [text, field] : cases) {
        Write("skins.json", text);
        const auto error = ErrorOf([](auto& resources) { (void)SkinMastersAsset::Load(resources); });
        EXPECT_EQ(error.field(), field) << error.what();
        // Only the file name is looked for, since the folder in front of it depends on the
        // machine.
        EXPECT_NE(error.file().find("skins.json"), std::string::npos) << error.what();
    }
}

TEST_F(BrokenSkinContentTest, RequiredPointErrorsNameFileAndField) {
    // An empty list is reported like a missing one, on the field itself. Single entries must be
    // whole numbers above zero: in [3, 2.5] the 3 passes and index 1 is named.
    const std::pair<const char*, const char*> cases[] = {
        {R"({})", "requiredPoints"},
        {R"({"requiredPoints": []})", "requiredPoints"},
        {R"({"requiredPoints": [3, 2.5]})", "requiredPoints[1]"},
        {R"({"requiredPoints": [0]})", "requiredPoints[0]"},
    };
    for (const auto& [text, field] : cases) {
        Write("required_points.json", text);
        const auto error = ErrorOf([](auto& resources) { (void)RequiredSkinPointMasterAsset::Load(resources); });
        EXPECT_EQ(error.field(), field) << error.what();
        EXPECT_NE(error.file().find("required_points.json"), std::string::npos) << error.what();
    }
}

TEST_F(BrokenSkinContentTest, MissingFileIsAContentError) {
    // Nothing is written first, so the catalogue folder is empty, and the error must still name
    // the file that was wanted.
    const auto error = ErrorOf([](auto& resources) { (void)SkinMastersAsset::Load(resources); });
    EXPECT_NE(error.file().find("skins.json"), std::string::npos) << error.what();
}

}  // namespace
}  // namespace clackway
