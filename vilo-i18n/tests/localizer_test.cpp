// Message lookup: the catalogue's text, the id for a missing message, placeables.

#include "vilo-i18n/localizer.h"

#include <gtest/gtest.h>

namespace vilo::i18n {
namespace {

TEST(Localizer, LooksUpFormatsAndFallsBackToTheId) {
    const Localizer loc = build_localizer();
    struct Case {
        std::string_view id;
        std::vector<TextArg> args;
        std::string_view text;
    };
    const Case cases[] = {
        {"err-pin-format", {}, "PIN must be 4 to 6 digits"},
        {"no-such-id", {}, "no-such-id"},
        {"signin-wrong", {{"remaining", std::int64_t{2}}}, "Wrong PIN — 2 tries left"},
        {"cat-err-too-many-rows",
         {{"count", std::int64_t{7000}}},
         "This catalogue has 7,000 items; the limit is 5,000. Split it into smaller catalogues."},
        {"acc-err-period-closed",
         {{"period", std::string("Mar 2025")}},
         "Period Mar 2025 is closed. Reopen it to change it."},
        {"signin-wrong", {}, "Wrong PIN — {$remaining} tries left"},
        {"signin-wrong",
         {{"remaining", std::int64_t{-1234567}}},
         "Wrong PIN — -1,234,567 tries left"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(localize_message(loc, c.id, c.args), c.text) << c.id;
    }
    EXPECT_TRUE(bundle_has_message(loc, "err-required"));
    EXPECT_FALSE(bundle_has_message(loc, "no-such-id"));
}

TEST(Localizer, OnlyAKnownLanguageIsTaken) {
    Localizer loc = build_localizer();
    EXPECT_EQ(loc.language(), "en");
    EXPECT_FALSE(set_language(loc, "de"));
    EXPECT_EQ(loc.language(), "en");
    EXPECT_TRUE(set_language(loc, "en"));
}

}  // namespace
}  // namespace vilo::i18n
