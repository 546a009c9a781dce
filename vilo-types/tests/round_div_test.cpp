#include "vilo-types/round_div.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

#include "vilo-types/tests/test_tools.h"

namespace vilo::types {
namespace {

constexpr Int128 kI128Max = static_cast<Int128>(~Uint128{0} >> 1);
constexpr Int128 kI128Min = -kI128Max - 1;

TEST(RoundDiv, HalvesGoAwayFromZero) {
    struct Case {
        Int128 n, d, want;
    };
    const Case cases[] = {
        {5, 2, 3},
        {-5, 2, -3},
        {7, 2, 4},
        {4, 3, 1},
        {-4, 3, -1},
        {2, 3, 1},
        {1, 3, 0},
        {0, 9, 0},
        {-3, 2, -2},
        {3, 2, 2},
        {-1, 3, 0},
        {-2, 3, -1},
        {6, 3, 2},
        {-6, 3, -2},
        {1, 1, 1},
        {-7, 1, -7},
        // A line amount: 2.5 units at 3.33 -> 8.325 -> 8.33 (cents).
        {Int128{2500} * 333, 1000, 833},
        // Products beyond 64 bits are divided back exactly.
        {Int128{std::numeric_limits<std::int64_t>::max()} * 1'000'000, 1'000'000,
         std::numeric_limits<std::int64_t>::max()},
        // Divisors near the top of the range: 2|r| must not overflow.
        {kI128Max - 1, kI128Max, 1},
        {kI128Max / 2, kI128Max, 0},
        {kI128Max / 2 + 1, kI128Max, 1},
        {kI128Min, kI128Max, -1},
        {kI128Min, 1, kI128Min},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        EXPECT_TRUE(round_div(cases[i].n, cases[i].d) == cases[i].want);
    }
}

TEST(RoundDivDeathTest, NonPositiveDivisorStopsTheProgram) {
    EXPECT_DEATH(round_div(1, 0), "round_div divisor must be positive");
    EXPECT_DEATH(round_div(1, -2), "round_div divisor must be positive");
}

TEST(FitI64, ReportsOverflowOutsideTheRange) {
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(fit_i64(kMax), kMax);
    EXPECT_EQ(fit_i64(kMin), kMin);
    EXPECT_EQ(test_tools::error_of(fit_i64(Int128{kMax} + 1)), ValueError::overflow().message());
    EXPECT_EQ(test_tools::error_of(fit_i64(Int128{kMin} - 1)), ValueError::overflow().message());
}

}  // namespace
}  // namespace vilo::types
