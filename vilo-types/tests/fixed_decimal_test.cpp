#include "vilo-types/fixed_decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace vilo::types {
namespace {

constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
constexpr auto kMax = std::numeric_limits<std::int64_t>::max();

TEST(ParseFixedDecimal, Cases) {
    struct Case {
        std::string text;
        unsigned scale;
        std::optional<std::int64_t> want;
    };
    const Case cases[] = {
        {"12.5", 4, 125000},
        {" -0.05 ", 4, -500},
        {"\t-0.05\n", 4, -500},
        {".5", 4, 5000},
        {"5.", 4, 50000},
        {"007.10", 4, 71000},
        {"-0", 4, 0},
        {"-.5", 4, -5000},
        {"922337203685477.5807", 4, kMax},
        {"-922337203685477.5807", 4, -kMax},
        {"1.2345", 4, 12345},
        {" 3 ", 0, 3},
        {"3.", 0, 3},
        {"12.5", 2, 1250},
        {"0.001", 3, 1},
        // Unicode white space around the number: no-break space, ideographic space.
        {"\u00A012.5\u3000", 4, 125000},
        {"\u2009-1\u202F", 2, -100},
        // Refused.
        {"922337203685477.5808", 4, std::nullopt},
        {"-922337203685477.5808", 4, std::nullopt},  // magnitude overflows before the sign
        {"99999999999999999999", 0, std::nullopt},
        {"1.23456", 4, std::nullopt},
        {"3.0", 0, std::nullopt},
        {"1,000", 4, std::nullopt},
        {"1 000", 4, std::nullopt},
        {"1e3", 4, std::nullopt},
        {"+1", 4, std::nullopt},
        {"--1", 4, std::nullopt},
        {"1.2.3", 4, std::nullopt},
        {"", 4, std::nullopt},
        {"   ", 4, std::nullopt},
        {"-", 4, std::nullopt},
        {".", 4, std::nullopt},
        {"-.", 4, std::nullopt},
        {"- 1", 4, std::nullopt},
        {"1-", 4, std::nullopt},
        {"١٢", 4, std::nullopt},      // digits of another script are not ASCII digits
        {"12\xC2", 4, std::nullopt},  // a broken UTF-8 tail is not white space
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\" at scale " + std::to_string(c.scale));
        EXPECT_EQ(parse_fixed_decimal(c.text, c.scale), c.want);
    }
}

TEST(ParseFixedDecimal, LargeScalesNeitherOverflowSilentlyNorLoopForever) {
    EXPECT_EQ(parse_fixed_decimal("0", 1'000'000'000), 0);
    EXPECT_EQ(parse_fixed_decimal("0.000", 1'000'000'000), 0);
    EXPECT_EQ(parse_fixed_decimal("1", 18), 1'000'000'000'000'000'000);
    EXPECT_EQ(parse_fixed_decimal("1", 19), std::nullopt);
    EXPECT_EQ(parse_fixed_decimal("0.1", 1'000'000'000), std::nullopt);
}

TEST(FmtFixedPoint, Cases) {
    struct Case {
        std::int64_t value;
        unsigned scale;
        const char* want;
    };
    const Case cases[] = {
        {0, 4, "0"},
        {10000, 4, "1"},
        {-120000, 4, "-12"},
        {-5000, 4, "-0.5"},
        {12345678, 4, "1234.5678"},
        {1, 3, "0.001"},
        {kMin, 4, "-922337203685477.5808"},
        {kMax, 4, "922337203685477.5807"},
        {kMin, 0, "-9223372036854775808"},
        {123, 0, "123"},
        {1250, 2, "12.5"},
        {-5, 2, "-0.05"},
        {101, 2, "1.01"},
        {1, 25, "0.0000000000000000000000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " at scale " + std::to_string(c.scale));
        EXPECT_EQ(fmt_fixed_point(c.value, c.scale), c.want);
    }
}

TEST(FixedPoint, FormattedTextParsesBackToTheSameValue) {
    const std::int64_t values[] = {0,       1,        -1,  9,     10,   99,      100,
                                   1234567, -7654321, 500, -1000, kMax, kMin + 1};
    for (unsigned scale : {0u, 2u, 3u, 4u, 18u}) {
        for (std::int64_t v : values) {
            SCOPED_TRACE(std::to_string(v) + " at scale " + std::to_string(scale));
            EXPECT_EQ(parse_fixed_decimal(fmt_fixed_point(v, scale), scale), v);
        }
    }
    // The one value whose text cannot come back: its magnitude has no int64.
    EXPECT_EQ(parse_fixed_decimal(fmt_fixed_point(kMin, 4), 4), std::nullopt);
}

}  // namespace
}  // namespace vilo::types
