// Number, money and date texts.
#include <gtest/gtest.h>

#include "vilo-i18n/format.h"
#include "vilo-i18n/localizer.h"

namespace vilo::i18n {
namespace {

CurrencyAmount amount(std::int64_t minor, std::string_view code, std::uint8_t digits) {
    CurrencyAmount a{.amount = minor, .digits = digits};
    std::copy_n(code.begin(), std::min<std::size_t>(3, code.size()), a.code.begin());
    return a;
}

// 2026-12-16 00:00:00 UTC, a Wednesday.
constexpr std::int64_t dec16 = 1797379200000;
constexpr std::int64_t hour_ms = 3600000;

TEST(Format, ChoosesTheLocalesConventions) {
    const auto nnbsp = "\u202F";
    struct Case {
        std::string_view locale;
        NumberFormat expected;
    };
    const std::vector<Case> cases = {
        {"en-US", {".", ",", false, true, false}},  {"en", {".", ",", false, false, false}},
        {"en-GB", {".", ",", false, false, false}}, {"de-DE", {",", ".", true, false, true}},
        {"es", {",", ".", true, false, true}},      {"it-IT", {",", ".", true, false, true}},
        {"nl", {",", ".", true, false, true}},      {"fr-FR", {",", nnbsp, true, false, true}},
        {"fr", {",", nnbsp, true, false, true}},    {"deu", {".", ",", false, false, false}},
        {"DE", {".", ",", false, false, false}},    {"en-us", {".", ",", false, false, false}},
        {"si", {".", ",", false, false, false}},    {"", {".", ",", false, false, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(number_format_for(c.locale), c.expected) << c.locale;
    }
}

TEST(Format, WritesGroupedNumbersAndMoney) {
    struct Case {
        std::string actual;
        std::string_view expected;
    };
    const std::vector<Case> cases = {
        {fmt_grouped_number(-1000, "en"), "-1,000"},
        {fmt_grouped_number(999, "en"), "999"},
        {fmt_grouped_number(0, "en"), "0"},
        {fmt_grouped_number(1234567, "de"), "1.234.567"},
        {fmt_grouped_number(1234567, "fr"), "1\u202F234\u202F567"},
        {fmt_grouped_number(INT64_MIN, "en"), "-9,223,372,036,854,775,808"},
        {fmt_currency_amount(amount(0, "USD", 2), "en"), "$0.00"},
        {fmt_currency_amount(amount(-5, "USD", 2), "en"), "-$0.05"},
        {fmt_currency_amount(amount(1234567, "JPY", 0), "en"), "\u00A51,234,567"},
        {fmt_currency_amount(amount(1234567, "KWD", 3), "en"), "1,234.567 KWD"},
        {fmt_currency_amount(amount(123456, "EUR", 2), "de-DE"), "1.234,56 \u20AC"},
        {fmt_currency_amount(amount(123456, "EUR", 2), "fr-FR"), "1\u202F234,56 \u20AC"},
        {fmt_currency_amount(amount(123456, "EUR", 2), "en-US"), "\u20AC1,234.56"},
        {fmt_currency_amount(amount(-123450, "LKR", 2), "en"), "-Rs. 1,234.50"},
        {fmt_currency_amount(amount(-123450, "LKR", 2), "nl"), "-1.234,50 Rs."},
        {fmt_currency_amount(amount(9900, "AED", 2), "en"), "AED 99.00"},
        {fmt_currency_amount(amount(-123450, "XYZ", 2), "de"), "-1.234,50 XYZ"},
        {fmt_currency_amount(amount(1, "\xff\xfe\xfd", 2), "en"), "0.01 ???"},
        {fmt_currency_amount(amount(INT64_MIN, "LKR", 2), "en"), "-Rs. 92,233,720,368,547,758.08"},
        {fmt_currency_amount(amount(INT64_MAX, "INR", 3), "en"), "\u20B99,223,372,036,854,775.807"},
        {std::string(currency_symbol("usd")), ""},
        {std::string(currency_symbol("LK")), ""},
        {std::string(currency_symbol("GBP")), "\u00A3"},
        {std::string(currency_symbol("CNY")), "\u00A5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(Format, WritesCompactAmounts) {
    struct Case {
        std::int64_t minor;
        std::string_view locale;
        std::string_view expected;
    };
    const std::vector<Case> cases = {
        {150000, "en", "Rs. 1.5K"},
        {99950, "en", "Rs. 999.5"},
        {123456789012, "en", "Rs. 1.23B"},
        // The thresholds are tested before rounding: 999,999.50 stays in thousands.
        {99999950, "en", "Rs. 1000K"},
        {-250000000, "en", "-Rs. 2.5M"},
        {0, "en", "Rs. 0"},
        {100000000, "en", "Rs. 1M"},
        {150000, "de", "1,5K Rs."},
        // Two decimals rounded from the exact double: 1.005 is 1.00499999... and 1.125 is a tie.
        {100500, "en", "Rs. 1K"},
        {112500, "en", "Rs. 1.12K"},
        {INT64_MIN, "en", "-Rs. 92233720.37B"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_compact_number(amount(c.minor, "LKR", 2), c.locale), c.expected)
            << c.minor;
    }
}

TEST(Format, WritesDatesAndTimesInTheZone) {
    struct Case {
        std::string actual;
        std::string_view expected;
    };
    const std::vector<Case> cases = {
        {fmt_long_date(dec16, "UTC", "en"), "Wednesday, 16 December 2026"},
        {fmt_long_date(dec16, "UTC", "en-US"), "Wednesday, December 16, 2026"},
        // 23:30 UTC is 05:00 the next day in Colombo (UTC+05:30).
        {fmt_long_date(dec16 + 23 * hour_ms + hour_ms / 2, "Asia/Colombo", "en"),
         "Thursday, 17 December 2026"},
        {fmt_long_date(dec16 + 23 * hour_ms + hour_ms / 2, "No/Such_Zone", "en"),
         "Wednesday, 16 December 2026"},
        {fmt_long_date(dec16 + 23 * hour_ms + hour_ms / 2, "", "en"),
         "Wednesday, 16 December 2026"},
        {fmt_time_of_day(dec16 + 12 * hour_ms, "UTC", "en"), "12:00 PM"},
        {fmt_time_of_day(dec16, "UTC", "en"), "12:00 AM"},
        {fmt_time_of_day(dec16, "UTC", "de"), "00:00"},
        {fmt_time_of_day(dec16 + 7 * hour_ms + 5 * 60000, "UTC", "en"), "7:05 AM"},
        {fmt_time_of_day(dec16 + 19 * hour_ms + 30 * 60000, "UTC", "fr"), "19:30"},
        {fmt_time_of_day(dec16 + 30 * 60000, "UTC", "en-US"), "12:30 AM"},
        {fmt_time_of_day(dec16 + 9 * hour_ms, "Asia/Colombo", "en"), "2:30 PM"},
        // Whole seconds round down, also before 1970.
        {fmt_time_of_day(-1, "UTC", "de"), "23:59"},
        {fmt_long_date(-1, "UTC", "en"), "Wednesday, 31 December 1969"},
        // New York keeps summer time in July (UTC-4) and not in December (UTC-5).
        {fmt_time_of_day(dec16, "America/New_York", "en"), "7:00 PM"},
        {fmt_time_of_day(1784073600000, "America/New_York", "en"), "8:00 PM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
    EXPECT_EQ(hour_in_zone(dec16 + 23 * hour_ms + hour_ms / 2, "Asia/Colombo"), 5);
    const auto zoned = datetime_in_zone(dec16, "Asia/Colombo");
    EXPECT_EQ(zoned.offset, std::chrono::minutes(330));
    EXPECT_EQ(zoned.local.time_since_epoch(), std::chrono::seconds(dec16 / 1000 + 330 * 60));
}

TEST(Format, GreetsByTheHourWithMessagesOfTheCatalogue) {
    const auto localizer = build_localizer();
    const std::vector<std::pair<int, std::string_view>> cases = {
        {0, "home-greeting-morning"},    {11, "home-greeting-morning"},
        {12, "home-greeting-afternoon"}, {16, "home-greeting-afternoon"},
        {17, "home-greeting-evening"},   {23, "home-greeting-evening"},
    };
    for (const auto& [hour, key] : cases) {
        EXPECT_EQ(greeting_key(hour), key) << hour;
        EXPECT_TRUE(bundle_has_message(localizer, key));
    }
}

}  // namespace
}  // namespace vilo::i18n
