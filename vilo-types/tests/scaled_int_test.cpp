#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "vilo-types/money.h"
#include "vilo-types/qty.h"
#include "vilo-types/rate.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::types {
namespace {

constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
constexpr auto kMax = std::numeric_limits<std::int64_t>::max();

TEST(Money, TextAtTheCurrencyDigits) {
    struct Case {
        const char* currency;
        const char* text;
        std::optional<std::int64_t> want;
    };
    const Case cases[] = {
        {"LKR", "12.50", 1250},
        {"LKR", "12.5", 1250},
        {"LKR", "-0.05", -5},
        {"LKR", "12.505", std::nullopt},  // never rounded
        {"LKR", "1,000", std::nullopt},   // grouping is the screens' to remove
        {"JPY", "123", 123},
        {"JPY", "12.5", std::nullopt},
        {"KWD", "1.234", 1234},
        {"KWD", "0.5", 500},
        {"KWD", "1.2345", std::nullopt},
        {"USD", "92233720368547758.07", kMax},
        {"USD", "92233720368547758.08", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.currency) + " " + c.text);
        const auto currency = *parse_currency_code(c.currency);
        const auto got = parse_money(c.text, currency);
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (got) {
            EXPECT_EQ(got->raw(), *c.want);
        }
    }
}

TEST(Money, FormatAtTheCurrencyDigits) {
    struct Case {
        const char* currency;
        std::int64_t raw;
        const char* want;
    };
    const Case cases[] = {
        {"LKR", 1250, "12.5"},
        {"LKR", 1200, "12"},
        {"LKR", -5, "-0.05"},
        {"JPY", 1250, "1250"},
        {"KWD", 1250, "1.25"},
        {"KWD", 1, "0.001"},
        {"USD", kMin, "-92233720368547758.08"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.currency) + " " + c.want);
        const auto currency = *parse_currency_code(c.currency);
        EXPECT_EQ(fmt_money(Money(c.raw), currency), c.want);
    }
}

TEST(Qty, TextWithThreeDecimals) {
    EXPECT_EQ(parse_qty("1.5")->raw(), 1500);
    EXPECT_EQ(parse_qty(" 2 ")->raw(), 2000);
    EXPECT_EQ(parse_qty("-0.25")->raw(), -250);
    for (const char* bad : {"1.2345", "", "1,5", "abc"}) {
        SCOPED_TRACE(bad);
        const auto got = parse_qty(bad);
        ASSERT_FALSE(got.has_value());
        EXPECT_EQ(got.error(), ValueError::invalid_qty(bad));
    }
    EXPECT_EQ(fmt_qty(Qty(1500)), "1.5");
    EXPECT_EQ(fmt_qty(Qty(2000)), "2");
    EXPECT_EQ(fmt_qty(Qty(-250)), "-0.25");
}

TEST(Rate, TextWithFourDecimalsAndAPercentSign) {
    EXPECT_EQ(parse_rate("20")->raw(), 200000);
    EXPECT_EQ(parse_rate("12.5")->raw(), 125000);
    EXPECT_EQ(parse_rate("100")->raw(), Rate::kHundredPercent);
    EXPECT_EQ(fmt_rate(Rate(200000)), "20%");
    EXPECT_EQ(fmt_rate(Rate(125000)), "12.5%");
    EXPECT_EQ(fmt_rate(Rate(1)), "0.0001%");
    EXPECT_EQ(fmt_rate(Rate(0)), "0%");
    for (const char* bad : {"20%", "", "1.23456", " 20 %"}) {
        SCOPED_TRACE(bad);
        const auto got = parse_rate(bad);
        ASSERT_FALSE(got.has_value());
        EXPECT_EQ(got.error(), ValueError::invalid_rate(bad));
        EXPECT_EQ(got.error().message(), std::string("invalid rate: ") + bad);
    }
}

TEST(ScaledInt, CheckedArithmeticReportsOverflow) {
    struct Case {
        const char* what;
        std::expected<Money, ValueError> got;
        std::optional<std::int64_t> want;
    };
    const Money max(kMax), min(kMin), one(1);
    const Case cases[] = {
        {"1 + 2", one.checked_add(Money(2)), 3},
        {"max + 1", max.checked_add(one), std::nullopt},
        {"min + -1", min.checked_add(Money(-1)), std::nullopt},
        {"min + max", min.checked_add(max), -1},
        {"1 - 2", one.checked_sub(Money(2)), -1},
        {"min - 1", min.checked_sub(one), std::nullopt},
        {"0 - min", Money(0).checked_sub(min), std::nullopt},
        {"-max", max.checked_neg(), -kMax},
        {"-min", min.checked_neg(), std::nullopt},
        {"max * 1", max.checked_mul(1), kMax},
        {"max * 2", max.checked_mul(2), std::nullopt},
        {"min * -1", min.checked_mul(-1), std::nullopt},
        {"-3 * 4", Money(-3).checked_mul(4), -12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.want) {
            ASSERT_TRUE(c.got.has_value());
            EXPECT_EQ(c.got->raw(), *c.want);
        } else {
            ASSERT_FALSE(c.got.has_value());
            EXPECT_EQ(c.got.error(), ValueError::overflow());
        }
    }
    // The three scaled types share the arithmetic but stay distinct types.
    EXPECT_EQ(Qty(5).checked_add(Qty(6))->raw(), 11);
    EXPECT_EQ(test_tools::error_of(Rate(kMax).checked_add(Rate(1))),
              ValueError::overflow().message());
    static_assert(!std::is_convertible_v<Qty, Money>);
    static_assert(!std::is_convertible_v<std::int64_t, Money>);
    EXPECT_LT(Money(-1), Money(0));
}

}  // namespace
}  // namespace vilo::types
