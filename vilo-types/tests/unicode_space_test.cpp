// Trimming Unicode white space: every White_Space character at either end, nothing else.

#include "vilo-types/unicode_space.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace vilo::types {
namespace {

// The 25 characters Unicode classes as white space.
constexpr std::string_view kSpaces[] = {
    "\t",     "\n",     "\v",     "\f",     "\r",     " ",      "\u0085", "\u00A0", "\u1680",
    "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007", "\u2008",
    "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000",
};

TEST(UnicodeSpace, EveryWhiteSpaceCharacterIsTrimmedAtBothEnds) {
    for (std::string_view space : kSpaces) {
        SCOPED_TRACE(testing::PrintToString(std::string(space)));
        const std::string text = std::string(space) + "a" + std::string(space) + "b" +
                                 std::string(space) + std::string(space);
        EXPECT_EQ(trim_unicode_space(text), std::string("a") + std::string(space) + "b");
        EXPECT_TRUE(is_unicode_blank(space));
    }
}

TEST(UnicodeSpace, OtherCharactersStay) {
    struct Case {
        std::string_view text;
        std::string_view trimmed;
    };
    const Case cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"\u200B x \u200B", "\u200B x \u200B"},  // zero-width space is not white space
        {"\u180E", "\u180E"},                    // nor is the Mongolian vowel separator
        {"\uFEFFx", "\uFEFFx"},                  // nor the byte order mark
        {"\u04A0", "\u04A0"},                    // shares its last byte with U+00A0
        {"\u2060", "\u2060"},                    // word joiner, next to U+205F
        {"x\xC2", "x\xC2"},                      // a broken UTF-8 tail is kept
        {"\xA0x\x85", "\xA0x\x85"},              // lone continuation bytes are kept
        {" \u3000\t", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(trim_unicode_space(c.text), c.trimmed);
        EXPECT_EQ(is_unicode_blank(c.text), c.trimmed.empty());
    }
}

TEST(UnicodeSpace, CodePointsAreCountedNotBytes) {
    struct Case {
        std::string_view text;
        std::size_t count;
    };
    const Case cases[] = {
        {"", 0},          {"abc", 3}, {"åå", 2},  // two bytes each
        {"ශ්‍", 3},                         // three bytes each
        {"😀x", 2},                                // four bytes, then one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(count_code_points(c.text), c.count);
    }
}

}  // namespace
}  // namespace vilo::types
