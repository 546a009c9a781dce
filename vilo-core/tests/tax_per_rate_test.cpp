#include "vilo-core/tax/tax_per_rate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace vilo::core::tax {
namespace {

using types::Money;
using types::Rate;
using types::ValueError;

TEST(TaxPerRate, Cases) {
    struct Case {
        const char* what;
        std::int64_t amount;
        std::vector<std::int64_t> rates;
        bool inclusive;
        std::vector<std::int64_t> want;
    };
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    const Case cases[] = {
        {"118.00 including 9 % + 9 %", 11800, {90000, 90000}, true, {900, 900}},
        {"100.00 excluding 15 %", 10000, {150000}, false, {1500}},
        {"zero amount", 0, {150000, 90000}, false, {0, 0}},
        {"zero amount inclusive", 0, {150000, 90000}, true, {0, 0}},
        {"no rates", 10000, {}, false, {}},
        {"no rates inclusive", 10000, {}, true, {}},
        {"each share rounded on its own", 5, {500000}, false, {3}},
        {"negative amounts round away from zero", -5, {500000}, false, {-3}},
        {"a zero rate", 10000, {0, 150000}, false, {0, 1500}},
        {"100 %", 10000, {1000000}, false, {10000}},
        {"100 % inclusive", 10000, {1000000}, true, {5000}},
        // 105.00 including 5 %: 5.00 of tax in it.
        {"inclusive single rate", 10500, {50000}, true, {500}},
        {"rounding inside inclusive", 1001, {90000, 90000}, true, {76, 76}},
        {"products beyond 64 bits", kMax, {1000000}, false, {kMax}},
        {"large inclusive", kMax, {1000000, 1000000}, true, {kMax / 3, kMax / 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Rate> rates;
        for (auto r : c.rates) {
            rates.emplace_back(r);
        }
        const auto got = tax_per_rate(Money(c.amount), rates, c.inclusive);
        ASSERT_TRUE(got.has_value());
        std::vector<std::int64_t> raw;
        for (auto m : *got) {
            raw.push_back(m.raw());
        }
        EXPECT_EQ(raw, c.want);
    }
}

TEST(TaxPerRate, RatesOutsideZeroToHundredPercentAreRefused) {
    struct Case {
        std::vector<std::int64_t> rates;
        const char* message;
    };
    const Case cases[] = {
        {{-1}, "invalid rate: -0.0001%"},
        {{90000, 1000001}, "invalid rate: 100.0001%"},
        // Would make the inclusive divisor zero.
        {{-1000000}, "invalid rate: -100%"},
        {{std::numeric_limits<std::int64_t>::max()}, "invalid rate: 922337203685477.5807%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<Rate> rates;
        for (auto r : c.rates) {
            rates.emplace_back(r);
        }
        for (bool inclusive : {false, true}) {
            const auto got = tax_per_rate(Money(10000), rates, inclusive);
            ASSERT_FALSE(got.has_value());
            EXPECT_EQ(got.error().kind(), ValueError::Kind::InvalidRate);
            EXPECT_EQ(got.error().message(), c.message);
        }
    }
}

}  // namespace
}  // namespace vilo::core::tax
