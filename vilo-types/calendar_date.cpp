// The "YYYY-MM-DD" form of a calendar day and the day counts behind its weekday.
#include "vilo-types/calendar_date.h"

#include <cstdio>

namespace vilo::types {

namespace {

bool is_leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned days_in_month(int year, unsigned month) {
    static constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

// The digits of text[from, from + count), or nothing when one of them is not a digit.
std::optional<unsigned> digits(std::string_view text, std::size_t from, std::size_t count) {
    unsigned value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return value;
}

}  // namespace

CalendarDate::CalendarDate(std::int64_t days_since_epoch) {
    // The inverse of days_since_epoch(): eras of 400 years counted from 0000-03-01.
    const std::int64_t z = days_since_epoch + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t day_of_era = z - era * 146097;
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t mp = (5 * day_of_year + 2) / 153;
    const std::int64_t day = day_of_year - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    year_ = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
    month_ = static_cast<std::uint8_t>(month);
    day_ = static_cast<std::uint8_t>(day);
}

std::optional<CalendarDate> CalendarDate::parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    if (!year || !month || !day)
        return std::nullopt;
    if (*month < 1 || *month > 12)
        return std::nullopt;
    if (*day < 1 || *day > days_in_month(static_cast<int>(*year), *month))
        return std::nullopt;
    return CalendarDate(static_cast<int>(*year), *month, *day);
}

std::int64_t CalendarDate::days_since_epoch() const {
    // Counted from 1 March so that the leap day closes each year's count.
    const std::int64_t y = static_cast<std::int64_t>(year_) - (month_ <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t year_of_era = y - era * 400;
    const std::int64_t m = month_;
    const std::int64_t day_of_year = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + day_ - 1;
    const std::int64_t day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468;
}

unsigned CalendarDate::weekday() const {
    // 1970-01-01 was a Thursday (3 when Monday is 0).
    const std::int64_t shifted = (days_since_epoch() + 3) % 7;
    return static_cast<unsigned>(shifted < 0 ? shifted + 7 : shifted);
}

std::string CalendarDate::text() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", year_, static_cast<unsigned>(month_),
                  static_cast<unsigned>(day_));
    return buf;
}

}  // namespace vilo::types
