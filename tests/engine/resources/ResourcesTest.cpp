/*
 * Checks how JSON content files are found, read, converted and cached, using a temporary content
 * folder built afresh for each test. A test writes small files there, loads them through the
 * fixture's loader and compares the values, or catches the ContentError and checks the file, field
 * and message it carries. The field helpers are also driven directly on parsed values, with no
 * file behind them. Because the loader keeps what it has parsed, a test that rewrites a file must
 * clear the cache before it can expect the new text. The last test also changes process-wide
 * state, the environment and the shared loader, and puts it back.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/resources/Resources.h"
#include "engine/resources/ResourcesJson.h"

namespace engine::resources {
namespace {

struct SdkSettings {
    std::string androidAppToken;
    int retries = 0;
};

// Converter handed to Load. The braced list is evaluated left to right, so when both fields are
// wrong the error names androidAppToken, and retries is looked at once adjust has passed.
SdkSettings ReadSdkSettings(const nlohmann::json& json, const std::string& file) {
    // Asking for raw json accepts whatever type adjust has. A non-object such as 7 is caught by
    // the next lookup, which is why that error names adjust.androidAppToken and not adjust.
    const auto& adjust = RequireField<nlohmann::json>(json, "adjust", file);
    return {RequireField<std::string>(adjust, "androidAppToken", file, "adjust"),
            OptionalField<int>(json, "retries", file, 3)};
}

// _root is declared before _resources because members initialise in declaration order and the
// loader's path is built from it. The folders are created later, in the constructor body, so the
// loader starts with a path that does not exist yet.
class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest() { std::filesystem::create_directories(_root / "content" / "Skins"); }
    ~ResourcesTest() override {
        // With an error_code a failed removal is reported here instead of thrown; an exception
        // leaving the destructor would end the whole test run.
        std::error_code error;
        std::filesystem::remove_all(_root, error);
    }

    // Replaces an earlier file of the same name. Binary mode keeps the bytes as given, and the
    // temporary stream closes at the end of the statement, so a load on the next line sees the
    // full text. Folders are not created here; Skins is the one subfolder ready for use.
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(_root / "content" / relative, std::ios::binary) << text;
    }
    std::string FileOf(const std::string& relative) const { return (_root / "content" / relative).string(); }

    // Hands back a copy of the error so that a test can check several parts of it. Other exception
    // types pass through and fail the test.
    template <typename Fn>
    static ContentError Catch(Fn&& fn) {
        try {
            fn();
        } catch (const ContentError& error) {
            return error;
        }
        // Records the failure without stopping, then returns a blank error so the caller's checks
        // still run. GoogleTest's fatal assertions would need a function returning void.
        ADD_FAILURE() << "no ContentError";
        return ContentError("", "", "");
    }

    // mkdtemp replaces the six X characters in place, hence the mutable string, and creates a
    // directory with a unique name, so test processes running side by side do not share files.
    static std::filesystem::path MakeRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "clackway-content-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        return pattern;
    }

    const std::filesystem::path _root = MakeRoot();
    Resources _resources{_root / "content"};
};

TEST_F(ResourcesTest, PathsResolveToJsonFilesInTheContentFolder) {
    Write("Skins/Default.json", R"({"code": "Default"})");
    Write("Skins/Default.txt", "plain");
    EXPECT_EQ(_resources.Resolve("Skins/Default"), _root / "content" / "Skins" / "Default.json");
    EXPECT_TRUE(_resources.Exists("Skins/Default"));
    EXPECT_FALSE(_resources.Exists("Skins/Red"));
    EXPECT_EQ(_resources.LoadText("Skins/Default"), R"({"code": "Default"})");
    EXPECT_EQ(_resources.LoadText("Skins/Default", ".txt"), "plain");
    EXPECT_EQ(_resources.LoadJson("Skins/Default").at("code"), "Default");
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheContentFolderAreRejected) {
    Write("Skins/Default.json", "{}");
    // This file exists one level above the content folder, so a refusal of ../secret cannot be
    // mistaken for a missing file.
    std::ofstream(_root / "secret.json") << "{}";
    for (const char* path : {"../secret", "Skins/../../secret", "/etc/passwd", "", "Skins//Default", "./Skins/Default",
                             "Skins/", "Skins/.", "..\\secret", "Skins/.."}) {
        SCOPED_TRACE(path);
        try {
            (void)_resources.LoadText(path);
            ADD_FAILURE() << "no error";
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.paramName(), "path");
        }
        EXPECT_THROW((void)_resources.LoadJson(path), ArgumentError);
        // Even the query throws for a malformed path. A false result is for well-formed paths
        // without a file, like Skins/Red in the test above.
        EXPECT_THROW((void)_resources.Exists(path), ArgumentError);
    }
    // Two dots inside a longer segment are allowed. No such file was written, so the check looks
    // at the text of the path alone.
    EXPECT_NO_THROW(Resources::ValidatePath("Skins/Default..v2"));
}

TEST_F(ResourcesTest, MissingOrMalformedFilesNameTheFile) {
    Write("Broken.json", R"({"adjust": {"androidAppToken": )");
    // A number no double holds, and nesting deep enough to overflow the stack of a recursive copy or print.
    Write("Huge.json", R"({"levelMastersAssets": [1e400]})");
    // The brackets are not closed either, yet the expected message is about depth: the limit has
    // to trip before the parser reaches the end of the text.
    Write("Deep.json", std::string(100000, '['));
    const struct {
        const char* path;
        const char* detail;
    } cases[] = {{"ThirdPartySdkSettings", "not found"},
                 {"Broken", "not valid JSON"},
                 {"Huge", "not valid JSON"},
                 {"Deep", "nests deeper than"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const ContentError error = Catch([&] { (void)_resources.LoadJson(c.path); });
        EXPECT_EQ(error.file(), FileOf(std::string(c.path) + ".json"));
        // The file as a whole is at fault, so no field is named.
        EXPECT_EQ(error.field(), "");
        EXPECT_NE(std::string(error.what()).find(error.file()), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find(c.detail), std::string::npos) << error.what();
        EXPECT_THROW((void)_resources.Load<SdkSettings>(c.path, ReadSdkSettings), ContentError);
    }
}

TEST_F(ResourcesTest, FieldErrorsNameFileAndField) {
    // field is the full dotted path the error must carry. 3000000000 is a whole number but above
    // 2147483647, the largest 32-bit int, so it fails on range where 2.5 fails on type.
    const struct {
        const char* json;
        const char* field;
        const char* detail;
    } cases[] = {
        {R"({"retries": 1})", "adjust", "missing"},
        {R"({"adjust": {}})", "adjust.androidAppToken", "missing"},
        {R"({"adjust": {"androidAppToken": 5}})", "adjust.androidAppToken", "must be string"},
        {R"({"adjust": 7})", "adjust.androidAppToken", "expected an object"},
        {R"({"adjust": {"androidAppToken": "t"}, "retries": "2"})", "retries", "expected an integer"},
        {R"({"adjust": {"androidAppToken": "t"}, "retries": 2.5})", "retries", "expected an integer"},
        {R"({"adjust": {"androidAppToken": "t"}, "retries": 3000000000})", "retries", "out of range"},
        {R"([1, 2])", "adjust", "expected an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Write("ThirdPartySdkSettings.json", c.json);
        // Each round reuses one path, so a document cached in an earlier round could hide the text
        // just written.
        _resources.ClearCache();
        const ContentError error =
            Catch([&] { (void)_resources.Load<SdkSettings>("ThirdPartySdkSettings", ReadSdkSettings); });
        EXPECT_EQ(error.file(), FileOf("ThirdPartySdkSettings.json"));
        EXPECT_EQ(error.field(), c.field);
        const std::string message = error.what();
        EXPECT_NE(message.find(error.file()), std::string::npos) << message;
        EXPECT_NE(message.find(std::string("'") + c.field + "'"), std::string::npos) << message;
        EXPECT_NE(message.find(c.detail), std::string::npos) << message;
    }

    // An explicit null counts as absent for OptionalField, so retries takes the default 3 that
    // ReadSdkSettings passes.
    Write("ThirdPartySdkSettings.json", R"({"adjust": {"androidAppToken": "tok"}, "retries": null})");
    _resources.ClearCache();
    const SdkSettings& settings = _resources.Load<SdkSettings>("ThirdPartySdkSettings", ReadSdkSettings);
    EXPECT_EQ(settings.androidAppToken, "tok");
    EXPECT_EQ(settings.retries, 3);
}

// Every loader reads its numbers through these helpers, so a float field cannot come out infinite anywhere.
TEST_F(ResourcesTest, FloatFieldsAreFiniteNumbersThatFitTheirType) {
    // 1e39 is above the largest float, about 3.4028e38, but is an ordinary double, so big must
    // fail as float and pass as double, while 3.4e38 passes as both. The bool and the string are
    // refused rather than converted to 1.
    const nlohmann::json values = nlohmann::json::parse(
        R"({"big": 1e39, "floatMax": 3.4e38, "negativeBig": -1e39, "whole": 7, "flag": true, "text": "1"})");
    const struct {
        const char* name;
        bool asFloat;
        bool asDouble;
    } cases[] = {{"big", false, true},  {"floatMax", true, true}, {"negativeBig", false, true},
                 {"whole", true, true}, {"flag", false, false},   {"text", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asFloat) {
            EXPECT_TRUE(std::isfinite(RequireField<float>(values, c.name, "f.json")));
        } else {
            // The last argument names the parent and is joined with a dot, giving tuning.big for
            // the first case.
            const ContentError error = Catch([&] { (void)RequireField<float>(values, c.name, "f.json", "tuning"); });
            EXPECT_EQ(error.field(), std::string("tuning.") + c.name);
        }
        // The default 0.0 is for an absent field; a value that is present but of the wrong type
        // still throws.
        if (c.asDouble)
            EXPECT_TRUE(std::isfinite(OptionalField<double>(values, c.name, "f.json", 0.0)));
        else
            EXPECT_THROW((void)OptionalField<double>(values, c.name, "f.json", 0.0), ContentError);
    }
    // An array element read on its own follows the same rules.
    EXPECT_EQ(Catch([&] { (void)ConvertValue<float>(values["big"], "f.json", "points[2]"); }).field(), "points[2]");
    EXPECT_EQ(ConvertValue<float>(values["whole"], "f.json", "points[0]"), 7.0f);
}

TEST_F(ResourcesTest, RunsOfFloatsHoldEveryElementToTheNumberRules) {
    const nlohmann::json values = nlohmann::json::parse(
        R"({"good": [1, 2.5, -3], "flag": [1, true, 3], "big": [1, 1e39, 3], "short": [1, 2], "text": "1,2,3"})");
    using Triple = std::array<float, 3>;
    EXPECT_EQ(RequireField<Triple>(values, "good", "v.json"), (Triple{1.0f, 2.5f, -3.0f}));
    EXPECT_EQ(RequireField<std::vector<float>>(values, "short", "v.json"), (std::vector<float>{1.0f, 2.0f}));
    // flag and big spoil just the middle element, short has two elements where Triple needs three,
    // and text is no array at all. The error names the whole field, such as camera.flag, not the
    // element.
    for (const char* name : {"flag", "big", "short", "text"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Catch([&] { (void)RequireField<Triple>(values, name, "v.json", "camera"); }).field(),
                  std::string("camera.") + name);
        // Two elements are too few for Triple but fine for a vector, which has no fixed length.
        if (std::string_view(name) != "short") {
            EXPECT_THROW((void)RequireField<std::vector<float>>(values, name, "v.json"), ContentError);
        }
    }
}

TEST_F(ResourcesTest, AnyConversionFailureBecomesAContentErrorNamingTheFile) {
    Write("Skins/Default.json", R"({"code": "Default"})");
    // The converter's own exception is not a ContentError. Load has to wrap it, adding the file
    // and keeping the original text in the message.
    const ContentError thrown = Catch([&] {
        (void)_resources.Load<int>("Skins/Default",
                                   [](const nlohmann::json&) -> int { throw ArgumentOutOfRangeError("value"); });
    });
    EXPECT_EQ(thrown.file(), FileOf("Skins/Default.json"));
    EXPECT_NE(std::string(thrown.what()).find("value"), std::string::npos);

    // Without a converter the JSON library does the conversion, and an object cannot become an
    // int. That failure must be wrapped in the same way.
    const ContentError viaGet = Catch([&] { (void)_resources.Load<int>("Skins/Default"); });
    EXPECT_EQ(viaGet.file(), FileOf("Skins/Default.json"));
}

TEST_F(ResourcesTest, EachPathIsParsedAndConvertedOnceUntilTheCacheIsCleared) {
    Write("Skins/Default.json", R"({"code": "Default"})");
    int conversions = 0;
    const auto readCode = [&conversions](const nlohmann::json& json, const std::string& file) {
        ++conversions;
        return RequireField<std::string>(json, "code", file);
    };
    const nlohmann::json& first = _resources.LoadJson("Skins/Default");
    const std::string& code = _resources.Load<std::string>("Skins/Default", readCode);
    Write("Skins/Default.json", R"({"code": "Changed"})");
    // Equal addresses show that the stored objects themselves come back, although the file on disk
    // already says Changed. Callers may therefore hold these references until the cache is
    // cleared.
    EXPECT_EQ(&_resources.LoadJson("Skins/Default"), &first);
    EXPECT_EQ(&_resources.Load<std::string>("Skins/Default", readCode), &code);
    EXPECT_EQ(code, "Default");
    EXPECT_EQ(conversions, 1);

    // first and code are not read after this point, since the entries they refer to may be gone.
    _resources.ClearCache();
    EXPECT_EQ(_resources.Load<std::string>("Skins/Default", readCode), "Changed");
    EXPECT_EQ(conversions, 2);

    // A failed conversion caches nothing: fixed content loads on the next try.
    Write("Skins/Bad.json", "{}");
    EXPECT_THROW((void)_resources.Load<std::string>("Skins/Bad", readCode), ContentError);
    EXPECT_THROW((void)_resources.Load<std::string>("Skins/Bad", readCode), ContentError);
}

TEST_F(ResourcesTest, ContentFolderComesFromTheEnvironmentOrTheBuild) {
    const char* saved = std::getenv("CLACKWAY_CONTENT_DIR");
    // Copied at once, because a later setenv may invalidate the pointer that getenv returned.
    const std::string savedValue = saved ? saved : "";
    ::setenv("CLACKWAY_CONTENT_DIR", FileOf("").c_str(), 1);
    EXPECT_EQ(Resources::DefaultContentDir(), FileOf(""));
    ::unsetenv("CLACKWAY_CONTENT_DIR");
    // Here the name is a macro supplied by the build; inside quotes it is the environment variable
    // and is not expanded. With the variable unset, the build's value must win.
    EXPECT_EQ(Resources::DefaultContentDir(), std::filesystem::path(CLACKWAY_CONTENT_DIR));
    if (saved) ::setenv("CLACKWAY_CONTENT_DIR", savedValue.c_str(), 1);

    Resources& shared = Resources::Instance();
    // The shared loader outlives this test while _root is deleted with the fixture, so its folder
    // has to be restored before the end.
    const std::filesystem::path before = shared.contentDir();
    Write("Skins/Default.json", R"({"code": "Default"})");
    shared.setContentDir(_root / "content");
    EXPECT_EQ(shared.LoadJson("Skins/Default").at("code"), "Default");
    shared.setContentDir(before);
    EXPECT_EQ(shared.contentDir(), before);
}

}  // namespace
}  // namespace engine::resources
