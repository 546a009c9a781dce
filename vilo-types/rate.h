// Rate: a percentage with four implied decimals.
//
// 10,000 is 1 % and 1,000,000 is 100 %. Rates are written without a percent
// sign in entry (callers strip it) and with one in display.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "vilo-types/scaled_int.h"
#include "vilo-types/value_error.h"

namespace vilo::types {

class Rate : public detail::ScaledInt<Rate> {
  public:
    static constexpr unsigned kScale = 4;
    static constexpr std::int64_t kOnePercent = 10'000;
    static constexpr std::int64_t kHundredPercent = 1'000'000;

    using ScaledInt::ScaledInt;
};

// parse_fixed_decimal(text, 4): "20" -> 200000. Fails with InvalidRate
// carrying the whole input ("20%" is refused: the percent sign is the caller's).
std::expected<Rate, ValueError> parse_rate(std::string_view text);

// fmt_fixed_point(raw, 4) followed by "%": 125000 -> "12.5%".
std::string fmt_rate(Rate rate);

}  // namespace vilo::types
