// Period keys and month labels.

#include "vilo-core/acc/period_key.h"

#include <array>

namespace vilo::core::acc {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<PeriodKey> acc_parse_period_key(std::string_view text) {
    if (text.size() != 7 || text[4] != '-') {
        return std::nullopt;
    }
    for (std::size_t i : {0, 1, 2, 3, 5, 6}) {
        if (!is_digit(text[i])) {
            return std::nullopt;
        }
    }
    const int year =
        (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
    const int month = (text[5] - '0') * 10 + (text[6] - '0');
    if (month < 1 || month > 12) {
        return std::nullopt;
    }
    return PeriodKey{year, static_cast<std::uint8_t>(month)};
}

std::string acc_month_label(std::int32_t year, std::uint8_t month) {
    static constexpr std::array<std::string_view, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::string_view name = month >= 1 && month <= 12 ? kMonths[month - 1] : "???";
    std::string digits = std::to_string(year < 0 ? -static_cast<std::int64_t>(year) : year);
    while (digits.size() < 4) {
        digits.insert(digits.begin(), '0');
    }
    return std::string(name) + " " + (year < 0 ? "-" : "") + digits;
}

}  // namespace vilo::core::acc
