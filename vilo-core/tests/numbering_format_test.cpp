// Number formats: rendering, validation, prefixes, financial years and period keys.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "vilo-core/numbering/number_format.h"

namespace vilo::core::numbering {
namespace {

// The rendered text, or the validation text of the failure.
std::string rendered(std::string_view format, std::uint64_t seq = 7, std::int32_t year = 2026,
                     std::uint32_t month = 3) {
    auto out = render_number_format(format, "INV", "AB", seq, year, month);
    if (!out) {
        const auto* v = out.error().get_if<CoreError::Validation>();
        return v ? "error: " + v->text : "other error";
    }
    return *out;
}

TEST(NumberFormat, RendersEveryToken) {
    struct Case {
        const char* format;
        std::uint64_t seq;
        std::int32_t year;
        std::uint32_t month;
        const char* expected;
    };
    const Case cases[] = {
        {"{PREFIX}-{DEV}{YY}-{SEQ:6}", 1, 2026, 3, "INV-AB26-000001"},
        {"{YYYY}/{MM}/{SEQ:3}", 42, 2026, 3, "2026/03/042"},
        {"{YY}{YYYY}", 1, 2005, 1, "052005"},
        {"{YY}|{YYYY}", 1, 987, 1, "87|0987"},
        {"{SEQ:2}", 123, 2026, 1, "123"},
        {"{SEQ:+4}", 5, 2026, 1, "0005"},
        {"{SEQ:09}", 5, 2026, 1, "000000005"},
        {"{SEQ:1}", 0, 2026, 1, "0"},
        {"no tokens at all } here", 1, 2026, 1, "no tokens at all } here"},
        {"", 1, 2026, 1, ""},
        {"{MM}", 1, 2026, 12, "12"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(rendered(k.format, k.seq, k.year, k.month), k.expected) << k.format;
    }
}

TEST(NumberFormat, RefusesMalformedTokens) {
    struct Case {
        const char* format;
        const char* error;
    };
    const Case cases[] = {
        {"{PREFIX}-{SEQ:4", "unclosed token in {PREFIX}-{SEQ:4"},
        {"{PREFIX}{Q}", "unknown token {Q}"},
        {"{prefix}", "unknown token {prefix}"},
        {"{SEQ}", "unknown token {SEQ}"},
        {"{SEQ:}", "bad token {SEQ:}"},
        {"{SEQ:x}", "bad token {SEQ:x}"},
        {"{SEQ:+}", "bad token {SEQ:+}"},
        {"{SEQ:++3}", "bad token {SEQ:++3}"},
        {"{SEQ:-3}", "bad token {SEQ:-3}"},
        {"{SEQ:0}", "sequence width must be 1-9 in {SEQ:0}"},
        {"{SEQ:10}", "sequence width must be 1-9 in {SEQ:10}"},
        {"{SEQ:99999999999999999999}", "sequence width must be 1-9 in {SEQ:99999999999999999999}"},
        {"{{DEV}", "unknown token {{DEV}"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(rendered(k.format), std::string("error: ") + k.error) << k.format;
    }
}

TEST(NumberFormat, ValidationNeedsDeviceSequenceAndThePeriodTheRuleRestartsIn) {
    const std::string restart_text =
        "a series that restarts each year needs {YY} or {YYYY}, and each month also {MM}, so "
        "numbers never repeat";
    struct Case {
        const char* format;
        ResetRule rule;
        std::optional<std::string> error;
    };
    const Case cases[] = {
        {"{PREFIX}-{DEV}{YY}-{SEQ:5}", ResetRule::Never, std::nullopt},
        {"{PREFIX}{SEQ:3}", ResetRule::Never, "adm-err-format-dev"},
        {"{PREFIX}-{DEV}", ResetRule::Never, "adm-err-format-seq"},
        {"{PREFIX}-{DEV}-{SEQ:0}", ResetRule::Never, "sequence width must be 1-9 in {SEQ:0}"},
        {"{PREFIX}-{DEV}-{SEQ:x}", ResetRule::Never, "bad token {SEQ:x}"},
        {"{PREFIX}-{DEV}-{SEQ:4", ResetRule::Never, "unclosed token in {PREFIX}-{DEV}-{SEQ:4"},
        {"{PREFIX}-{DEV}-{SEQ:4}{Q}", ResetRule::Never, "unknown token {Q}"},
        {"{PREFIX}-{DEV}-{SEQ:5}", ResetRule::Yearly, restart_text},
        {"{PREFIX}-{DEV}{YYYY}-{SEQ:5}", ResetRule::Yearly, std::nullopt},
        {"{PREFIX}-{DEV}{YY}-{SEQ:5}", ResetRule::Yearly, std::nullopt},
        {"{PREFIX}-{DEV}{YYYY}-{SEQ:5}", ResetRule::Monthly, restart_text},
        {"{PREFIX}-{DEV}{YY}{MM}-{SEQ:5}", ResetRule::Monthly, std::nullopt},
        {"{PREFIX}-{DEV}{MM}-{SEQ:5}", ResetRule::Monthly, restart_text},
        {"{PREFIX}-{DEV}{MM}-{SEQ:5}", ResetRule::Never, std::nullopt},
        // The format is rendered first: a bad token wins over a missing {DEV}.
        {"{Q}", ResetRule::Never, "unknown token {Q}"},
    };
    for (const Case& k : cases) {
        auto result = validate_number_format(k.format, k.rule);
        if (!k.error) {
            EXPECT_TRUE(result) << k.format;
        } else {
            ASSERT_FALSE(result) << k.format;
            EXPECT_EQ(result.error(), CoreError::validation(*k.error)) << k.format;
        }
    }
}

TEST(NumberFormat, PrefixIsOneToEightCapitalsOrDigits) {
    for (const char* good : {"R", "INV", "A1B2C3D4", "2026"}) {
        EXPECT_TRUE(check_number_prefix(good)) << good;
    }
    for (const char* bad : {"", "ABCDEFGHI", "inv", "IN-V", "IN V", "ÄB"}) {
        EXPECT_EQ(check_number_prefix(bad).error(), CoreError::validation("adm-err-prefix")) << bad;
    }
}

TEST(NumberFormat, FinancialYearsAndPeriodKeys) {
    struct Case {
        ResetRule rule;
        std::int32_t year;
        std::uint32_t month;
        std::uint32_t start;
        std::int32_t shown_year;
        const char* period;
    };
    const Case cases[] = {
        {ResetRule::Yearly, 2026, 3, 4, 2025, "FY2025"},
        {ResetRule::Yearly, 2026, 4, 4, 2026, "FY2026"},
        {ResetRule::Yearly, 2026, 1, 1, 2026, "FY2026"},
        {ResetRule::Yearly, 2026, 12, 7, 2026, "FY2026"},
        {ResetRule::Monthly, 2026, 3, 4, 2026, "2026-03"},
        {ResetRule::Monthly, 987, 11, 1, 987, "0987-11"},
        {ResetRule::Never, 2026, 3, 4, 2026, ""},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(numbering_year(k.rule, k.year, k.month, k.start), k.shown_year) << k.period;
        EXPECT_EQ(period_key(k.rule, k.year, k.month, k.start), k.period);
    }
}

TEST(NumberFormat, BuiltInSeries) {
    EXPECT_EQ(kSeriesDefaults.front().series_key, "pos_receipt");
    EXPECT_EQ(kSeriesDefaults.back().series_key, "supplier");
    for (const SeriesDefault& series : kSeriesDefaults) {
        // Every built-in format passes its own checks and its prefix is a valid prefix.
        EXPECT_TRUE(validate_number_format(series.format, ResetRule::Never)) << series.series_key;
        EXPECT_TRUE(check_number_prefix(series.prefix)) << series.series_key;
    }
    EXPECT_EQ(builtin_number_format("pos_shift"),
              (NumberFormat{"S", "{PREFIX}-{DEV}-{SEQ:4}", ResetRule::Never}));
    EXPECT_EQ(builtin_number_format("grn"),
              (NumberFormat{"GRN", "{PREFIX}-{DEV}{YY}-{SEQ:5}", ResetRule::Never}));
    EXPECT_EQ(builtin_number_format("layaway"),
              (NumberFormat{"DOC", "{PREFIX}-{DEV}{YY}-{SEQ:5}", ResetRule::Never}));
    EXPECT_EQ(reset_rule_from_word("yearly"), ResetRule::Yearly);
    EXPECT_EQ(reset_rule_from_word("monthly"), ResetRule::Monthly);
    EXPECT_EQ(reset_rule_from_word("Yearly"), ResetRule::Never);
    EXPECT_EQ(reset_rule_word(ResetRule::Monthly), "monthly");
}

}  // namespace
}  // namespace vilo::core::numbering
