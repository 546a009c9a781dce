#include "vilo-i18n/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include <date/tz.h>

#include "vilo-i18n/grouping.h"
#include "vilo-types/encoding/compact.h"

namespace vilo::i18n {
namespace {

constexpr std::string_view narrow_no_break_space = "\u202F";

std::string_view code_text(const CurrencyAmount& amount) {
    const std::string_view code(amount.code.data(), amount.code.size());
    return types::encoding::is_valid_utf8(code) ? code : "???";
}

std::uint64_t magnitude_of(std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    return value < 0 ? 0 - bits : bits;
}

std::uint64_t power_of_ten(std::uint8_t digits) {
    std::uint64_t p = 1;
    for (std::uint8_t i = 0; i < digits; ++i) {
        p *= 10;
    }
    return p;
}

const date::time_zone* zone_or_utc(std::string_view name) {
    try {
        return date::locate_zone(std::string(name));
    } catch (const std::exception&) {
        static const date::time_zone* const utc = date::locate_zone("UTC");
        return utc;
    }
}

constexpr std::array<std::string_view, 7> weekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> months = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

}  // namespace

NumberFormat number_format_for(std::string_view locale) {
    const auto language = locale.substr(0, locale.find('-'));
    if (locale == "en-US") {
        return {".", ",", false, true, false};
    }
    if (language == "de" || language == "es" || language == "it" || language == "nl") {
        return {",", ".", true, false, true};
    }
    if (language == "fr") {
        return {",", narrow_no_break_space, true, false, true};
    }
    return {".", ",", false, false, false};
}

std::string fmt_grouped_number(std::int64_t value, std::string_view locale) {
    std::string out;
    append_grouped(out, value, number_format_for(locale).group_separator);
    return out;
}

std::string fmt_currency_amount(const CurrencyAmount& amount, std::string_view locale) {
    const auto format = number_format_for(locale);
    const auto magnitude = magnitude_of(amount.amount);
    const auto scale = power_of_ten(amount.digits);
    std::string number;
    append_grouped_magnitude(number, magnitude / scale, format.group_separator);
    if (amount.digits != 0) {
        number += format.decimal_separator;
        char fraction[24];
        const auto end = std::to_chars(fraction, fraction + sizeof fraction, magnitude % scale).ptr;
        number.append(amount.digits - static_cast<std::size_t>(end - fraction), '0');
        number.append(fraction, end);
    }
    return place_currency(number, code_text(amount), amount.amount < 0, locale);
}

std::string format_compact_number(const CurrencyAmount& amount, std::string_view locale) {
    double value = static_cast<double>(magnitude_of(amount.amount)) /
                   std::pow(10.0, static_cast<double>(amount.digits));
    std::string_view suffix;
    if (value >= 1e9) {
        value /= 1e9;
        suffix = "B";
    } else if (value >= 1e6) {
        value /= 1e6;
        suffix = "M";
    } else if (value >= 1e3) {
        value /= 1e3;
        suffix = "K";
    }
    // Two decimals rounded from the exact binary value, as "%.2f" writes them.
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2).ptr;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    if (text.find('.') != std::string_view::npos) {
        while (text.ends_with('0')) {
            text.remove_suffix(1);
        }
        if (text.ends_with('.')) {
            text.remove_suffix(1);
        }
    }
    std::string number;
    for (const char c : text) {
        if (c == '.') {
            number += number_format_for(locale).decimal_separator;
        } else {
            number += c;
        }
    }
    number += suffix;
    return place_currency(number, code_text(amount), amount.amount < 0, locale);
}

std::string_view currency_symbol(std::string_view code) {
    if (code == "LKR") {
        return "Rs.";
    }
    if (code == "INR") {
        return "\u20B9";
    }
    if (code == "USD" || code == "AUD" || code == "CAD" || code == "NZD" || code == "SGD") {
        return "$";
    }
    if (code == "EUR") {
        return "\u20AC";
    }
    if (code == "GBP") {
        return "\u00A3";
    }
    if (code == "JPY" || code == "CNY") {
        return "\u00A5";
    }
    if (code == "AED") {
        return "AED";
    }
    return {};
}

std::string place_currency(std::string_view number, std::string_view code, bool negative,
                           std::string_view locale) {
    const auto symbol = currency_symbol(code);
    const std::string_view sign = negative ? "-" : "";
    std::string out;
    out.reserve(number.size() + symbol.size() + 6);
    out += sign;
    if (symbol.empty()) {
        out.append(number).append(" ").append(code);
    } else if (number_format_for(locale).symbol_after) {
        out.append(number).append(" ").append(symbol);
    } else if (std::ranges::all_of(symbol, [](char c) {
                   return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.';
               })) {
        out.append(symbol).append(" ").append(number);
    } else {
        out.append(symbol).append(number);
    }
    return out;
}

ZonedDateTime datetime_in_zone(std::int64_t moment_ms, std::string_view zone) {
    const date::sys_seconds instant{
        std::chrono::floor<std::chrono::seconds>(std::chrono::milliseconds(moment_ms))};
    const auto info = zone_or_utc(zone)->get_info(instant);
    return {date::local_seconds{instant.time_since_epoch() + info.offset}, info.offset};
}

std::string fmt_long_date(std::int64_t moment_ms, std::string_view zone, std::string_view locale) {
    const auto local = datetime_in_zone(moment_ms, zone).local;
    const auto day = date::floor<date::days>(local);
    const date::year_month_day ymd{day};
    const date::weekday weekday{day};
    const auto weekday_name = weekdays[weekday.c_encoding()];
    const auto month_name = months[static_cast<unsigned>(ymd.month()) - 1];
    const auto day_number = static_cast<unsigned>(ymd.day());
    const auto year = static_cast<int>(ymd.year());
    if (number_format_for(locale).us_date_order) {
        return std::string(weekday_name) + ", " + std::string(month_name) + " " +
               std::to_string(day_number) + ", " + std::to_string(year);
    }
    return std::string(weekday_name) + ", " + std::to_string(day_number) + " " +
           std::string(month_name) + " " + std::to_string(year);
}

std::string fmt_time_of_day(std::int64_t moment_ms, std::string_view zone,
                            std::string_view locale) {
    const auto local = datetime_in_zone(moment_ms, zone).local;
    const date::hh_mm_ss time{local - date::floor<date::days>(local)};
    const auto hour = static_cast<int>(time.hours().count());
    const auto minute = static_cast<int>(time.minutes().count());
    char buffer[16];
    if (number_format_for(locale).clock_24h) {
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", hour, minute);
    } else {
        const int dial = hour % 12 == 0 ? 12 : hour % 12;
        std::snprintf(buffer, sizeof buffer, "%d:%02d %s", dial, minute, hour < 12 ? "AM" : "PM");
    }
    return buffer;
}

int hour_in_zone(std::int64_t moment_ms, std::string_view zone) {
    const auto local = datetime_in_zone(moment_ms, zone).local;
    return static_cast<int>(date::hh_mm_ss{local - date::floor<date::days>(local)}.hours().count());
}

std::string_view greeting_key(int hour) {
    if (hour < 12) {
        return "home-greeting-morning";
    }
    if (hour < 17) {
        return "home-greeting-afternoon";
    }
    return "home-greeting-evening";
}

}  // namespace vilo::i18n
