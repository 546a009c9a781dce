// CalendarDate: one day of the proleptic Gregorian calendar, without a time zone.
//
// Records that name a day rather than an instant (a segment's "on this day", the day of a
// scheduled run) carry it as the text "YYYY-MM-DD". Parsing accepts exactly that form for a
// day that exists (leap years included) in the years 0000 to 9999, and nothing else, so the
// text of a date read back is always the text it was read from. A date made from a day count
// (the date of an instant) may lie in any year of the proleptic calendar's wider range.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vilo::types {

class CalendarDate {
  public:
    // 1970-01-01.
    constexpr CalendarDate() = default;

    // The day `days_since_epoch` days after 1970-01-01 (before it when negative), for any
    // day of the years -262143 to 262142 (and a little beyond): the inverse of
    // days_since_epoch().
    explicit CalendarDate(std::int64_t days_since_epoch);

    static std::optional<CalendarDate> parse(std::string_view text);

    int year() const { return year_; }
    unsigned month() const { return month_; }
    unsigned day() const { return day_; }

    // Days since 1970-01-01 (negative before it).
    std::int64_t days_since_epoch() const;
    // Monday 0, Tuesday 1, ... Sunday 6.
    unsigned weekday() const;
    // "YYYY-MM-DD".
    std::string text() const;

    friend constexpr bool operator==(const CalendarDate&, const CalendarDate&) = default;
    friend constexpr auto operator<=>(const CalendarDate&, const CalendarDate&) = default;

  private:
    constexpr CalendarDate(int year, unsigned month, unsigned day)
        : year_(year),
          month_(static_cast<std::uint8_t>(month)),
          day_(static_cast<std::uint8_t>(day)) {}

    int year_ = 1970;
    std::uint8_t month_ = 1;
    std::uint8_t day_ = 1;
};

}  // namespace vilo::types
