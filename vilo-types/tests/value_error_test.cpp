#include "vilo-types/value_error.h"

#include <gtest/gtest.h>

namespace vilo::types {
namespace {

TEST(ValueError, DisplayAndDebugFormsOfEveryVariant) {
    struct Case {
        ValueError error;
        ValueError::Kind kind;
        const char* message;
        const char* debug;
    };
    const Case cases[] = {
        {ValueError::currency_mismatch("LKR", "USD"), ValueError::Kind::CurrencyMismatch,
         "currency mismatch: LKR vs USD", R"(CurrencyMismatch("LKR", "USD"))"},
        {ValueError::overflow(), ValueError::Kind::Overflow, "arithmetic overflow", "Overflow"},
        {ValueError::invalid_qty("1.2345"), ValueError::Kind::InvalidQty,
         "invalid quantity: 1.2345", R"(InvalidQty("1.2345"))"},
        {ValueError::invalid_rate("20%"), ValueError::Kind::InvalidRate, "invalid rate: 20%",
         R"(InvalidRate("20%"))"},
        {ValueError::invalid_currency("usd"), ValueError::Kind::InvalidCurrency,
         "invalid currency: usd", R"(InvalidCurrency("usd"))"},
        {ValueError::invalid_id("15 bytes"), ValueError::Kind::InvalidId, "invalid id: 15 bytes",
         R"(InvalidId("15 bytes"))"},
        {ValueError::invalid_hlc("43 bytes"), ValueError::Kind::InvalidHlc, "invalid hlc: 43 bytes",
         R"(InvalidHlc("43 bytes"))"},
        // An empty input is carried as an empty text, and stays visible in the debug form.
        {ValueError::invalid_id(""), ValueError::Kind::InvalidId,
         "invalid id: ", R"(InvalidId(""))"},
        // Quotes and control characters cannot make a log line ambiguous.
        {ValueError::invalid_rate("a\"b\n"), ValueError::Kind::InvalidRate, "invalid rate: a\"b\n",
         R"(InvalidRate("a\"b\n"))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(c.error.kind(), c.kind);
        EXPECT_EQ(c.error.message(), c.message);
        EXPECT_EQ(value_error_text(c.error), c.message);
        EXPECT_EQ(c.error.debug(), c.debug);
    }
}

TEST(ValueError, PayloadsAndEquality) {
    const auto mismatch = ValueError::currency_mismatch("LKR", "USD");
    EXPECT_EQ(mismatch.text(), "LKR");
    EXPECT_EQ(mismatch.other_text(), "USD");
    EXPECT_EQ(mismatch, ValueError::currency_mismatch("LKR", "USD"));
    EXPECT_NE(mismatch, ValueError::currency_mismatch("USD", "LKR"));
    EXPECT_NE(ValueError::invalid_id("x"), ValueError::invalid_hlc("x"));
}

}  // namespace
}  // namespace vilo::types
