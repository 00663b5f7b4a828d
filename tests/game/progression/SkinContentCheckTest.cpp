/*
 * Runs the skin content check against the shipped content, against a small generated folder, and
 * through the program's own CheckContent. The generated content lives in memory as a map of files
 * and three skin lists; a case changes these, and the fixture's Check writes them out and runs the
 * real check on the result. Faults in a list are expected under the catalogue's path, faults
 * inside a model or thumbnail under that file's own path. The valid content is tested by itself
 * too, so that a failing case can be put down to the one change it makes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "game/app/HeadlessFrontEnd.h"
#include "game/player/DominoSkinModels.h"
#include "game/progression/SkinContentCheck.h"
#include "game/progression/SkinMastersAsset.h"
#include "game/progression/SkinMastersVO.h"

namespace clackway {
namespace {

namespace fs = std::filesystem;
using engine::resources::ContentError;
using engine::resources::Resources;

// Only builds the path; callers clear and create the folder themselves.
fs::path TestFolder(const std::string& name) {
    const char* base = std::getenv("CLACKWAY_DATA_DIR");
    return fs::path(base ? base : fs::temp_directory_path().string()) / "skin-content-check" / name;
}

TEST(SkinContentCheckTest, TheShippedSkinsPassAndAreWorthCollecting) {
    Resources resources(Resources::DefaultContentDir());
    EXPECT_NO_THROW(SkinContentCheck::Run(resources));

    const SkinMastersVO& masters = SkinMastersAsset::Load(resources).masters();
    // Saved records and the level-step grant refer to these codes and their order: new skins only go after them.
    const std::pair<std::span<const SkinMasterVO>, std::vector<std::string>> kept[] = {
        {masters.coinUnlockables(), {"Wood", "Marble", "Neon", "Brick"}},
        {masters.rewardUnlockables(), {"Candy", "Ice", "Lava", "Forest"}},
        {masters.keyUnlockables(), {"Gold", "Crystal", "Galaxy"}}};
    for (const auto& [list, codes] : kept) {
        // Stops the test when a list is too short, before the loop below would index past its end.
        // Longer lists pass, and just the leading codes are compared.
        ASSERT_GE(list.size(), codes.size());
        for (std::size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(list[i].code(), codes[i]);
    }
    EXPECT_GE(masters.coinUnlockables().size(), 8u);
    EXPECT_GE(masters.rewardUnlockables().size(), 6u);
    EXPECT_GE(masters.keyUnlockables().size(), 4u);

    // Every kind has skins of several models and several patterns, so skins differ by more than colour.
    for (const auto list : {masters.coinUnlockables(), masters.rewardUnlockables(), masters.keyUnlockables()}) {
        // Gathered over all models of all skins in one list. Repeated patterns collapse in the
        // set, so its size is the number of different ones.
        std::set<DominoSkinModels::Pattern> patterns;
        bool cycles = false;
        for (const SkinMasterVO& skin : list) {
            SCOPED_TRACE(skin.code());
            EXPECT_FALSE(skin.particleColors().empty());
            // One skin with more than one model is enough for the whole list; it need not hold for
            // each skin.
            cycles = cycles || skin.skinResourcesPaths().size() > 1;
            for (const std::string& path : skin.skinResourcesPaths())
                patterns.insert(DominoSkinModels::ReadLook(resources, path).pattern);
        }
        // Calling front() needs a non-empty list, which the size assertions above have already
        // ensured for all three.
        EXPECT_TRUE(cycles) << list.front().code();
        EXPECT_GE(patterns.size(), 2u) << list.front().code();
    }
}

// A small content folder holding one skin of each kind plus the default one, every file valid; each case breaks
// one thing.
class SkinContentCheckFixture : public ::testing::Test {
protected:
    static constexpr const char* CATALOGUE = "catalogue/skins.json";

    void SetUp() override {
        // The folder may hold files from an earlier run that ended before TearDown.
        fs::remove_all(_dir);
        const char* model = R"({"color": "#FF0000", "size": [0.6, 1, 0.15], "pattern": "dots", "bevel": 0.02})";
        // Assigning by key also puts back entries that a previous case erased or changed, which
        // matters when SetUp is called again between cases.
        for (const char* name : {"Default", "Coin", "Reward", "Reward_Two", "Key"})
            files[std::string("Skins/") + name] = model;
        // Thumbnails go by skin code, not by model. Reward_Two is just a second model of the
        // Reward skin, so it gets none.
        for (const char* code : {"Default", "Coin", "Reward", "Key"})
            files[std::string("SkinThumbnails/") + code] =
                std::string(R"({"model": "Skins/)") + code + R"(", "background": "#102030", "yaw": -25, "pitch": 15})";
        coin = {SkinMasterVO("Coin", "Skins/Coin")};
        // The only skin here with two models, so that a case can break index 1 while index 0 stays
        // valid.
        reward = {SkinMasterVO("Reward", "Skins/Reward", {"Skins/Reward", "Skins/Reward_Two"})};
        key = {SkinMasterVO("Key", "Skins/Key")};
    }
    void TearDown() override { fs::remove_all(_dir); }

    void Check() {
        // The folder is rebuilt from the map on each call; otherwise a file erased from the map
        // would still be found on disk.
        fs::remove_all(_dir);
        for (const auto& [path, text] : files) {
            // The map's keys are resource paths without an extension, so Skins/Coin becomes
            // Skins/Coin.json.
            const fs::path file = _dir / (path + ".json");
            fs::create_directories(file.parent_path());
            std::ofstream(file) << text;
        }
        Resources resources(_dir);
        // The lists are handed over ready made and no catalogue file is written; its path is
        // passed as the one that errors about the lists are expected to carry.
        SkinContentCheck::Check(resources, SkinMastersVO(coin, reward, key), File(CATALOGUE));
    }
    std::string File(const std::string& name) const { return (_dir / name).string(); }
    std::string Model(const std::string& path) const { return File(path + ".json"); }

    fs::path _dir = TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());

public:
    // What the cases break: the files by resource path, and the three lists.
    std::map<std::string, std::string> files;
    // Public because the cases reach these through a reference to the fixture class from inside a
    // test class derived from it, where protected access would not compile.
    std::vector<SkinMasterVO> coin, reward, key;
};

TEST_F(SkinContentCheckFixture, TheFixturePasses) {
    // Besides testing the check, this call writes the files that the thumbnail is read from below,
    // so it has to come first.
    EXPECT_NO_THROW(Check());
    Resources resources(_dir);
    const SkinContentCheck::Thumbnail thumbnail = SkinContentCheck::ReadThumbnail(resources, "Key");
    EXPECT_EQ(thumbnail.model, "Skins/Key");
    // The text #102030 gives no alpha, and the colour comes out fully opaque.
    EXPECT_EQ(thumbnail.background.ToColor32(), (engine::Color32{0x10, 0x20, 0x30, 0xFF}));
    EXPECT_FLOAT_EQ(thumbnail.yaw, -25.0f);
    EXPECT_FLOAT_EQ(thumbnail.pitch, 15.0f);
}

TEST_F(SkinContentCheckFixture, EachFaultNamesItsFileAndField) {
    struct Case {
        const char* what;
        std::function<void(SkinContentCheckFixture&)> breakIt;
        // The file at fault, as a resource path with its extension ("" for the catalogue), and the field.
        std::string file;
        std::string field;
    };
    const Case cases[] = {
        {"a missing preview model", [](auto& f) { f.files.erase("Skins/Coin"); }, "",
         "coinUnlockables[0].previewResourcesPath"},
        {"a missing second model", [](auto& f) { f.files.erase("Skins/Reward_Two"); }, "",
         "rewardUnlockables[0].skinResourcesPaths[1]"},
        {"a model path leaving the folder",
         [](auto& f) {
             // Index 0 stays valid, so the error has to single out the second path.
             f.key[0] = SkinMasterVO("Key", "Skins/Key", {"Skins/Key", "../Key"});
         },
         "", "keyUnlockables[0].skinResourcesPaths[1]"},
        {"an unknown pattern", [](auto& f) { f.files["Skins/Reward_Two"] = R"({"pattern": "zigzag"})"; },
         "Skins/Reward_Two.json", "pattern"},
        {"a bevel past half the thickness", [](auto& f) { f.files["Skins/Coin"] = R"({"bevel": 0.08})"; },
         "Skins/Coin.json", "bevel"},
        {"a model that is not JSON", [](auto& f) { f.files["Skins/Key"] = "{"; }, "Skins/Key.json", ""},
        {"a missing thumbnail", [](auto& f) { f.files.erase("SkinThumbnails/Key"); }, "", "keyUnlockables[0].code"},
        {"a code that cannot name a thumbnail", [](auto& f) { f.coin[0] = SkinMasterVO("a/../Coin", "Skins/Coin"); },
         "", "coinUnlockables[0].code"},
        {"a thumbnail of a missing model",
         [](auto& f) {
             f.files["SkinThumbnails/Coin"] =
                 R"({"model": "Skins/Gone", "background": "#000000", "yaw": 0, "pitch": 0})";
         },
         "SkinThumbnails/Coin.json", "model"},
        {"a thumbnail of a broken model",
         [](auto& f) {
             f.files["SkinThumbnails/Coin"] =
                 R"({"model": "Skins/Odd", "background": "#000000", "yaw": 0, "pitch": 0})";
             // No skin uses this model; only the thumbnail leads to it. The fault is expected in
             // the model's file, at a size with two numbers, and not in the thumbnail that names
             // it.
             f.files["Skins/Odd"] = R"({"size": [0.6, 1]})";
         },
         "Skins/Odd.json", "size"},
        {"a thumbnail background that is no colour",
         [](auto& f) {
             f.files["SkinThumbnails/Reward"] =
                 R"({"model": "Skins/Reward", "background": "blue", "yaw": 0, "pitch": 0})";
         },
         "SkinThumbnails/Reward.json", "background"},
        {"a thumbnail without a yaw",
         [](auto& f) {
             f.files["SkinThumbnails/Reward"] = R"({"model": "Skins/Reward", "background": "#000000", "pitch": 0})";
         },
         "SkinThumbnails/Reward.json", "yaw"},
        {"a thumbnail looking from beyond straight down",
         [](auto& f) {
             f.files["SkinThumbnails/Reward"] =
                 R"({"model": "Skins/Reward", "background": "#000000", "yaw": 0, "pitch": 120})";
         },
         "SkinThumbnails/Reward.json", "pitch"},
        {"no default model", [](auto& f) { f.files.erase("Skins/Default"); }, "Skins/Default.json", ""},
        {"no default thumbnail", [](auto& f) { f.files.erase("SkinThumbnails/Default"); },
         "SkinThumbnails/Default.json", ""},
        {"a code used in two lists", [](auto& f) { f.key[0] = SkinMasterVO("Coin", "Skins/Key"); }, "",
         "keyUnlockables[0].code"},
        {"a skin named like the default one",
         [](auto& f) { f.reward.push_back(SkinMasterVO("Default", "Skins/Default")); }, "",
         "rewardUnlockables[1].code"},
        {"no reward skin", [](auto& f) { f.reward.clear(); }, "", "rewardUnlockables"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework runs SetUp once per test, but all cases share this one test, so the
        // content is restored by hand before each change.
        SetUp();
        c.breakIt(*this);
        try {
            Check();
            ADD_FAILURE() << "the broken content passed the check";
        } catch (const ContentError& error) {
            // Full paths are compared here. An empty field is expected where the file as a whole
            // is at fault, being absent or not JSON.
            EXPECT_EQ(error.file(), File(c.file.empty() ? CATALOGUE : c.file)) << error.what();
            EXPECT_EQ(error.field(), c.field) << error.what();
        }
    }
}

// The program's content check runs this one before the data folder exists, so a broken skin stops the start.
TEST(SkinContentCheckTest, TheProgramsContentCheckRefusesABrokenSkinModel) {
    const fs::path copy = TestFolder("program");
    fs::remove_all(copy);
    // Copying creates the target folder but not its missing parents.
    fs::create_directories(copy.parent_path());
    fs::copy(Resources::DefaultContentDir(), copy, fs::copy_options::recursive);
    // Only the copy is changed, so the repository's content stays intact for other tests.
    std::ofstream(copy / "Skins" / "Candy_Mint.json") << R"({"color": "#7FE3C4", "pattern": "zigzag"})";
    Resources resources(copy);
    try {
        CheckContent(resources);
        ADD_FAILURE() << "the broken skin passed the check";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.file(), (copy / "Skins" / "Candy_Mint.json").string());
        EXPECT_EQ(error.field(), "pattern");
    }
    // Also reached after a failed expectation, since those do not end the test. If another
    // exception skips it, the removal at the start of the next run clears the copy.
    fs::remove_all(copy);
}

}  // namespace
}  // namespace clackway
