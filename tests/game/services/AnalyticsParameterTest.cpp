/*
 * Checks the typed analytics parameter: each constructor picks the type tag, and conversion for
 * the SDK keeps name and value. The tag is a public field that can be changed after construction,
 * so conversion has to reject a tag outside the enum and one that disagrees with the held value.
 */
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "game/services/AnalyticsParameter.h"

namespace clackway {
namespace {

using VT = AnalyticsParameter::ValueType;

TEST(AnalyticsParameterTest, ConstructorsSetTheTypeAndConversionKeepsNameAndValue) {
    struct Case {
        AnalyticsParameter parameter;
        VT type;
        platform::AnalyticsSdkParameter::Value sdkValue;
        const char* text;
    };
    // Int and Long both convert to a 64-bit integer. The Long value, 5'000'000'000, is above the
    // 32-bit limit of 2'147'483'647, so any narrowing on the way would show.
    const Case cases[] = {
        {AnalyticsParameter("level", std::int32_t{12}), VT::Int, std::int64_t{12}, "12"},
        {AnalyticsParameter("big", std::int64_t{5'000'000'000}), VT::Long, std::int64_t{5'000'000'000}, "5000000000"},
        {AnalyticsParameter("time", 2.25), VT::Double, 2.25, "2.25"},
        {AnalyticsParameter("reason", "HitWall"), VT::String, std::string("HitWall"), "HitWall"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.parameter.Type, c.type);
        const auto sdk = c.parameter.ToSdkParameter();
        EXPECT_EQ(sdk.name(), c.parameter.Name);
        EXPECT_EQ(sdk.value(), c.sdkValue);
        EXPECT_EQ(c.parameter.ValueText(), c.text);
    }
    // Pins the numeric ends of the enum, 0 and 3.
    EXPECT_EQ(static_cast<int>(VT::Int), 0);
    EXPECT_EQ(static_cast<int>(VT::String), 3);
}

TEST(AnalyticsParameterTest, UnknownTypeIsOutOfRange) {
    AnalyticsParameter parameter("level", std::int32_t{1});
    // 4 is one past String, the last type.
    parameter.Type = static_cast<VT>(4);
    try {
        parameter.ToSdkParameter();
        FAIL() << "expected an out-of-range error";
    } catch (const engine::ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.paramName(), "Type");
    }
}

TEST(AnalyticsParameterTest, ValueThatDoesNotMatchTheTypeIsAnArgumentError) {
    AnalyticsParameter parameter("level", "twelve");
    // The tag now says Int while the value is still text; conversion must refuse the pair.
    parameter.Type = VT::Int;
    EXPECT_THROW(parameter.ToSdkParameter(), engine::ArgumentError);
}

}  // namespace
}  // namespace clackway
