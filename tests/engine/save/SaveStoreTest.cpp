/*
 * Checks that a store of JSON records keeps each entry as one file in a folder and does not hand
 * back a damaged one. The tests save through the store, then look at the folder directly or plant
 * broken files there, and compare what Load, LoadAs and Exists report. An entry that cannot be
 * parsed or converted has to be moved to a numbered .corrupt file, logged, and then treated as
 * absent. The fixture gives each test its own folder; only the last test changes the process-wide
 * data folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "ErrorLogged.h"
#include "TempFolder.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/save/DataFolder.h"
#include "engine/save/SaveStore.h"
#include "engine/save/SaveStoreJson.h"

namespace engine::save {
namespace {

struct Coins {
    int balance = 0;
};

// Rejects bad records by throwing: at for a missing member or a non-object, get for a wrong type,
// and the range check for a negative balance. LoadAs has to treat these alike.
void from_json(const nlohmann::json& json, Coins& coins) {
    coins.balance = json.at("_balance").get<int>();
    if (coins.balance < 0) throw ArgumentOutOfRangeError("value");
}

void to_json(nlohmann::json& json, const Coins& coins) {
    json = {{"_balance", coins.balance}};
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override { Log::SetConsoleEnabled(true); }

    std::filesystem::path File(const std::string& name) const { return _folder.path() / name; }

    test::TempFolder _folder;
    // Declared after _folder because its initializer reads the folder's path.
    SaveStore _store{_folder.path()};
};

TEST_F(SaveStoreTest, SavesLoadsAndReplacesWholeRecordsLeavingNoTemporaryFile) {
    EXPECT_FALSE(_store.Exists("Skin"));
    EXPECT_FALSE(_store.Load("Skin").has_value());

    const nlohmann::json first = {{"_keyCount", 2}, {"_skinCodes", {"Default", "Red"}}};
    ASSERT_TRUE(_store.Save("Skin", first));
    EXPECT_TRUE(_store.Exists("Skin"));
    EXPECT_EQ(_store.Load("Skin"), first);

    // Lacks _skinCodes, so the comparison below would fail if Save merged into the old record
    // instead of replacing it.
    const nlohmann::json second = {{"_keyCount", 3}};
    ASSERT_TRUE(_store.Save("Skin", second));
    EXPECT_EQ(_store.Load("Skin"), second);

    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(_folder.path()))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"Skin.json"});

    EXPECT_TRUE(_store.Delete("Skin"));
    EXPECT_FALSE(_store.Exists("Skin"));
}

TEST_F(SaveStoreTest, KeysThatCouldChangeThePathAreRejected) {
    // One past the limit: 201 characters are refused, while 200 pass further down.
    const std::string tooLong(201, 'a');
    for (const std::string& key :
         std::vector<std::string>{"", "../Skin", "a/b", "/etc/passwd", "a\\b", "Skin ", "Ünicode", "a\nb", tooLong}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(SaveStore::IsValidKey(key));
        try {
            _store.Save(key, nlohmann::json::object());
            ADD_FAILURE() << "no error";
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.paramName(), "key");
        }
        EXPECT_THROW((void)_store.Load(key), ArgumentError);
        EXPECT_THROW((void)_store.Exists(key), ArgumentError);
    }
    // The zero byte is appended separately, since a std::string built from a plain literal would
    // stop at it and leave the valid key Skin.
    std::string nul = "Skin";
    nul += '\0';
    EXPECT_FALSE(SaveStore::IsValidKey(nul));

    // "." and ".." are made of allowed characters but still name plain files inside the folder.
    for (const std::string& key :
         std::vector<std::string>{"Skin", "Coin_Balance-2", "v1.2", "..", std::string(200, 'z')}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(_store.Save(key, {{"k", key}}));
        EXPECT_EQ(_store.Load(key)->at("k"), key);
        // The extension makes the difference: the key .. becomes the file name ...json, which has
        // no special meaning in a path.
        EXPECT_EQ(_store.FileOf(key).parent_path(), _folder.path());
    }
}

TEST_F(SaveStoreTest, UnreadableEntryIsKeptAsideLoggedAndStartsFresh) {
    // A healthy neighbour, reloaded in each round to show that one bad entry does not affect the
    // others.
    ASSERT_TRUE(_store.Save("CoinBalance", {{"_balance", 10}}));
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"truncated", "{\"_keyCount\": 3, \"_skinCo"},
        {"not JSON", "keyCount=3"},
        {"binary", std::string("\x00\xff\x13\x37", 4)},
        {"a number out of range", R"({"_keyCount": 1e400})"},
        {"nested past the bound", std::string(100000, '[')},
    };
    // Set-aside copies pile up within the test, so case n must land in .corrupt-n; reusing a
    // number would overwrite an earlier copy.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        WriteFile(File("Skin.json"), c.text);
        LogCapture log;
        // Exists looks for the file without judging its content, so it is still true here and
        // turns false only once Load has moved the file.
        EXPECT_TRUE(_store.Exists("Skin"));
        EXPECT_FALSE(_store.Load("Skin").has_value());

        const auto aside = File("Skin.json.corrupt-" + std::to_string(n));
        EXPECT_TRUE(test::ErrorLogged(log, {File("Skin.json").string(), aside.string()}));
        EXPECT_EQ(ReadFile(aside), c.text);
        EXPECT_FALSE(_store.Exists("Skin"));
        EXPECT_FALSE(_store.Load("Skin").has_value());

        EXPECT_EQ(_store.Load("CoinBalance"), (nlohmann::json{{"_balance", 10}}));
        ASSERT_TRUE(_store.Save("Skin", {{"_keyCount", 1}}));
        EXPECT_EQ(_store.Load("Skin")->at("_keyCount"), 1);
    }
}

TEST_F(SaveStoreTest, TypedLoadKeepsAsideRecordsItsConverterRejects) {
    ASSERT_TRUE(_store.SaveAs("CoinBalance", Coins{25}));
    ASSERT_TRUE(_store.LoadAs<Coins>("CoinBalance").has_value());
    EXPECT_EQ(_store.LoadAs<Coins>("CoinBalance")->balance, 25);
    EXPECT_FALSE(_store.LoadAs<Coins>("Missing").has_value());

    const std::pair<const char*, nlohmann::json> rejected[] = {
        {"negative", {{"_balance", -5}}},
        {"wrong type", {{"_balance", "lots"}}},
        {"missing member", {{"_coins", 5}}},
        {"not an object", nlohmann::json::array({1, 2})},
    };
    int n = 0;
    for (const auto& [what, json] : rejected) {
        SCOPED_TRACE(what);
        ++n;
        // Save accepts these since they are valid JSON; it is the conversion in LoadAs that fails.
        ASSERT_TRUE(_store.Save("CoinBalance", json));
        LogCapture log;
        EXPECT_FALSE(_store.LoadAs<Coins>("CoinBalance").has_value());
        EXPECT_TRUE(test::ErrorLogged(log, {File("CoinBalance.json").string()}));
        EXPECT_EQ(nlohmann::json::parse(ReadFile(File("CoinBalance.json.corrupt-" + std::to_string(n)))), json);
        EXPECT_FALSE(_store.Exists("CoinBalance"));
    }

    // An explicit converter gets the same handling.
    ASSERT_TRUE(_store.Save("Level", {{"_evaluations", {3, 3}}}));
    const auto count =
        _store.LoadAs<std::size_t>("Level", [](const nlohmann::json& j) { return j.at("_evaluations").size(); });
    EXPECT_EQ(count, 2u);
    // A plain std::runtime_error, neither a JSON nor an engine error, has to be handled too.
    // Numbering is per entry: this makes Level's first copy although CoinBalance has reached four.
    const auto thrown =
        _store.LoadAs<int>("Level", [](const nlohmann::json&) -> int { throw std::runtime_error("bad"); });
    EXPECT_FALSE(thrown.has_value());
    EXPECT_TRUE(std::filesystem::exists(File("Level.json.corrupt-1")));
}

TEST_F(SaveStoreTest, FailedWriteReportsFalseAndKeepsTheOldEntry) {
    ASSERT_TRUE(_store.Save("Skin", {{"_keyCount", 1}}));
    // A folder in the temporary file's place makes the write fail even for root.
    std::filesystem::create_directory(File("Skin.json.tmp"));
    LogCapture log;
    EXPECT_FALSE(_store.Save("Skin", {{"_keyCount", 2}}));
    EXPECT_TRUE(test::ErrorLogged(log, {"Skin.json.tmp"}));
    EXPECT_EQ(_store.Load("Skin")->at("_keyCount"), 1);

    // With the blocking folder gone, the next failure can only come from the bytes, which are not
    // valid UTF-8 and so cannot be written as JSON.
    std::filesystem::remove(File("Skin.json.tmp"));
    EXPECT_FALSE(_store.Save("Skin", {{"_bad", std::string("\xff\xfe")}}));
    EXPECT_EQ(_store.Load("Skin")->at("_keyCount"), 1);
}

TEST_F(SaveStoreTest, DefaultStoreFollowsTheDataFolder) {
    test::TempFolder other;
    DataFolder::Set(other.path() / "nested" / "data");
    EXPECT_TRUE(std::filesystem::is_directory(other.path() / "nested" / "data"));
    SaveStore store;
    ASSERT_TRUE(store.Save("Skin", {{"_keyCount", 4}}));
    EXPECT_TRUE(std::filesystem::exists(other.path() / "nested" / "data" / "Skin.json"));
    // store was built without a folder and follows the current data folder, so the same object now
    // searches _folder, where Skin was not saved.
    DataFolder::Set(_folder.path());
    EXPECT_FALSE(store.Exists("Skin"));
}

}  // namespace
}  // namespace engine::save
