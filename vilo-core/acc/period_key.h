// Accounting period keys ("2025-03") and their month labels ("Mar 2025").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vilo::core::acc {

struct PeriodKey {
    std::int32_t year = 0;
    std::uint8_t month = 0;

    friend bool operator==(const PeriodKey&, const PeriodKey&) = default;
};

// Exactly four digits, a hyphen and two digits naming a month 01 to 12; otherwise none.
std::optional<PeriodKey> acc_parse_period_key(std::string_view text);

// "%b %Y" of the month's first day: the English month abbreviation, a blank, the year.
std::string acc_month_label(std::int32_t year, std::uint8_t month);

}  // namespace vilo::core::acc
