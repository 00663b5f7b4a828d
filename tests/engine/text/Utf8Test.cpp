#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/text/Utf8.h"

namespace {

std::u32string DecodeAll(std::string_view text) {
    std::u32string out;
    for (std::size_t pos = 0; pos < text.size();) out.push_back(engine::text::DecodeUtf8(text, pos));
    return out;
}

TEST(Utf8, DecodesValidTextAndReplacesEachMalformedSequence) {
    constexpr char32_t R = engine::text::REPLACEMENT_CHARACTER;
    const struct {
        std::string_view text;
        std::u32string expected;
    } cases[] = {
        {"GET+3", U"GET+3"},
        {"\xC3\x97", U"\u00D7"},
        {"\xE2\x80\xA6!", U"\u2026!"},
        {"\xF0\x9F\x8E\xB2", U"\U0001F3B2"},
        {"\x80Z", {R, U'Z'}},       // stray continuation byte
        {"\xE2\x82Z", {R, U'Z'}},   // truncated: the breaking byte is read again
        {"\xE2\x82", {R}},          // truncated at the end of the text
        {"\xC0\xAF", {R}},          // overlong '/'
        {"\xED\xA0\x80", {R}},      // a surrogate
        {"\xF4\x90\x80\x80", {R}},  // past U+10FFFF
        {"\xFF"
         "A",
         {R, U'A'}},  // never a lead byte
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeAll(c.text), c.expected) << c.text;
}

}  // namespace
