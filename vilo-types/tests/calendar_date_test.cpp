#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "vilo-types/calendar_date.h"
#include "vilo-types/encoding/codec.h"

namespace vilo::types {
namespace {

namespace enc = encoding;

TEST(CalendarDate, ParsesOnlyRealDaysInTheFixedForm) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"2024-03-15", true},   {"2024-02-29", true},  {"2000-02-29", true},
        {"0000-01-01", true},   {"9999-12-31", true},  {"1900-02-29", false},
        {"2023-02-29", false},  {"2024-04-31", false}, {"2024-13-01", false},
        {"2024-00-10", false},  {"2024-01-00", false}, {"2024-1-05", false},
        {"24-01-05", false},    {"2024/01/05", false}, {"2024-01-05 ", false},
        {"+2024-01-05", false}, {"2024-0a-05", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto date = CalendarDate::parse(c.text);
        ASSERT_EQ(date.has_value(), c.valid);
        if (date) {
            EXPECT_EQ(date->text(), c.text);
        }
    }
}

TEST(CalendarDate, CountsDaysAndWeekdays) {
    struct Case {
        std::string text;
        std::int64_t days;
        unsigned weekday;  // Monday 0
    };
    const Case cases[] = {
        {"1970-01-01", 0, 3},       {"1969-12-31", -1, 2},    {"2000-03-01", 11017, 2},
        {"2024-03-11", 19793, 0},   {"2024-03-17", 19799, 6}, {"0000-03-01", -719468, 2},
        {"9999-12-31", 2932896, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto date = CalendarDate::parse(c.text);
        ASSERT_TRUE(date.has_value());
        EXPECT_EQ(date->days_since_epoch(), c.days);
        EXPECT_EQ(date->weekday(), c.weekday);
        EXPECT_EQ(CalendarDate(c.days), *date);
    }
    EXPECT_EQ(CalendarDate().text(), "1970-01-01");
}

TEST(CalendarDate, DayCountsRoundTripOverTheWholeRange) {
    // The first and last days of the proleptic range that dates of instants may reach, the
    // days around the eras' leap days, and a sweep of four centuries.
    struct Case {
        std::int64_t days;
        int year;
        unsigned month;
        unsigned day;
    };
    const Case cases[] = {
        {-96465292, -262143, 1, 1}, {95026236, 262142, 12, 31}, {-719529, -1, 12, 31},
        {-719468, 0, 3, 1},         {-719893, -1, 1, 1},        {11016, 2000, 2, 29},
        {-25508, 1900, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        const CalendarDate date(c.days);
        EXPECT_EQ(date.year(), c.year);
        EXPECT_EQ(date.month(), c.month);
        EXPECT_EQ(date.day(), c.day);
        EXPECT_EQ(date.days_since_epoch(), c.days);
    }
    for (std::int64_t days = -800'000; days < -800'000 + 146'097; ++days) {
        ASSERT_EQ(CalendarDate(days).days_since_epoch(), days);
    }
}

TEST(CalendarDate, IsItsTextInEveryForm) {
    const CalendarDate date = *CalendarDate::parse("2024-02-29");
    const enc::Bytes text_bytes{10, '2', '0', '2', '4', '-', '0', '2', '-', '2', '9'};
    EXPECT_EQ(enc::encode_payload(date), text_bytes);
    EXPECT_EQ(enc::decode_payload_exact<CalendarDate>(text_bytes), date);
    EXPECT_EQ(enc::to_json_text(date), "\"2024-02-29\"");
    EXPECT_EQ(enc::from_json_text<CalendarDate>("\"2024-02-29\""), date);

    const enc::Bytes not_a_day{10, '2', '0', '2', '3', '-', '0', '2', '-', '2', '9'};
    const auto compact = enc::decode_payload<CalendarDate>(not_a_day);
    ASSERT_FALSE(compact.has_value());
    EXPECT_EQ(compact.error().message, "invalid date `2023-02-29`, expected YYYY-MM-DD");

    const auto json = enc::from_json_text<CalendarDate>("\"15/03/2024\"");
    ASSERT_FALSE(json.has_value());
    EXPECT_EQ(json.error().message,
              "invalid value: string \"15/03/2024\", expected a date YYYY-MM-DD at line 1 "
              "column 12");
    EXPECT_FALSE(enc::from_json_text<CalendarDate>("20240315").has_value());
}

}  // namespace
}  // namespace vilo::types
