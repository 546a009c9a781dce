// Number, money and date formatting: pure functions of their arguments, the same text for the
// same amount or moment wherever it is shown, printed or exported.
//
// A locale is a text such as "en", "en-US" or "de-DE"; it chooses separators, where the
// currency symbol stands, the order of long dates and the clock. Weekday and month names are
// English whatever the locale. Time zones are IANA names read from the system's tzdata; a name
// the database does not know means UTC. Moments are milliseconds since 1970-01-01 00:00 UTC.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include <date/date.h>

namespace vilo::i18n {

struct NumberFormat {
    std::string_view decimal_separator;  // UTF-8
    std::string_view group_separator;    // UTF-8: ",", "." or U+202F
    bool symbol_after = false;           // "1.234,50 €"
    bool us_date_order = false;          // "December 16, 2026"
    bool clock_24h = false;              // "19:30" rather than "7:30 PM"

    friend bool operator==(const NumberFormat&, const NumberFormat&) = default;
};

// An amount in minor units of its currency: with 2 digits, 123456 is 1234.56.
struct CurrencyAmount {
    std::int64_t amount = 0;
    std::array<char, 3> code{};  // the ISO 4217 letters, e.g. "LKR"
    std::uint8_t digits = 2;     // 0, 2 or 3
};

NumberFormat number_format_for(std::string_view locale);

// 1234567 is "1,234,567" in "en", "1.234.567" in "de", "1 234 567" (U+202F) in "fr".
std::string fmt_grouped_number(std::int64_t value, std::string_view locale);

// Exact: "-Rs. 1,234.50", "1.234,56 €", "¥1,234,567", "1,234.567 KWD".
std::string fmt_currency_amount(const CurrencyAmount& amount, std::string_view locale);

// Two decimals at most and a K, M or B suffix: "Rs. 1.5K", "Rs. 1.23B".
std::string format_compact_number(const CurrencyAmount& amount, std::string_view locale);

// "Rs.", "$", "€", ...; empty for a code without a symbol.
std::string_view currency_symbol(std::string_view code);

// The number with its sign and currency, as the locale and the symbol's shape say.
std::string place_currency(std::string_view number, std::string_view code, bool negative,
                           std::string_view locale);

// "Wednesday, 16 December 2026", or "Wednesday, December 16, 2026" in US date order.
std::string fmt_long_date(std::int64_t moment_ms, std::string_view zone, std::string_view locale);

// "07:05" on a 24-hour clock, else "7:05 AM", "12:00 PM", "12:30 AM".
std::string fmt_time_of_day(std::int64_t moment_ms, std::string_view zone, std::string_view locale);

int hour_in_zone(std::int64_t moment_ms, std::string_view zone);

// The home screen's greeting message id for a local hour 0 to 23.
std::string_view greeting_key(int hour);

// A moment as a date and time in a zone, with the zone's offset at that instant; callers
// format it with their own patterns.
struct ZonedDateTime {
    date::local_seconds local;
    std::chrono::seconds offset;
};

ZonedDateTime datetime_in_zone(std::int64_t moment_ms, std::string_view zone);

}  // namespace vilo::i18n
