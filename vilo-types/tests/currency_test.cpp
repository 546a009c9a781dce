#include "vilo-types/currency.h"

#include <gtest/gtest.h>

#include <string>

namespace vilo::types {
namespace {

TEST(Currency, MinorUnitDigitsByCode) {
    struct Case {
        const char* code;
        int digits;
    };
    const Case cases[] = {
        {"JPY", 0}, {"KRW", 0}, {"VND", 0}, {"CLP", 0}, {"ISK", 0}, {"UGX", 0}, {"PYG", 0},
        {"XAF", 0}, {"XOF", 0}, {"BHD", 3}, {"KWD", 3}, {"OMR", 3}, {"JOD", 3}, {"TND", 3},
        {"IQD", 3}, {"LYD", 3}, {"LKR", 2}, {"USD", 2}, {"EUR", 2}, {"ZZZ", 2}, {"AAA", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto got = parse_currency_code(c.code);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->code(), c.code);
        EXPECT_EQ(got->minor_units(), c.digits);
    }
}

TEST(Currency, RefusesAnythingButThreeCapitals) {
    const std::string bad[] = {"usd",  "Usd",  "US",  "USDX", "",
                               " USD", "USD ", "U$D", "US1",  std::string("US\0", 3),
                               "ÄBC"};
    for (const auto& text : bad) {
        SCOPED_TRACE(text);
        const auto got = parse_currency_code(text);
        ASSERT_FALSE(got.has_value());
        EXPECT_EQ(got.error(), ValueError::invalid_currency(text));
    }
}

TEST(Currency, SameCurrencyOrMismatch) {
    const auto lkr = *parse_currency_code("LKR");
    const auto usd = *parse_currency_code("USD");
    EXPECT_TRUE(same_currency(lkr, *parse_currency_code("LKR")).has_value());
    const auto mismatch = same_currency(lkr, usd);
    ASSERT_FALSE(mismatch.has_value());
    EXPECT_EQ(mismatch.error().message(), "currency mismatch: LKR vs USD");
}

}  // namespace
}  // namespace vilo::types
