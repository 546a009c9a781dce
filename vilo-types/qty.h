// Qty: a quantity in thousandths of an item's base unit.
//
// A signed 64-bit integer with three implied decimals: 1,000 is one unit.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "vilo-types/scaled_int.h"
#include "vilo-types/value_error.h"

namespace vilo::types {

class Qty : public detail::ScaledInt<Qty> {
  public:
    static constexpr unsigned kScale = 3;
    static constexpr std::int64_t kOne = 1'000;

    using ScaledInt::ScaledInt;
};

// parse_fixed_decimal(text, 3); fails with InvalidQty carrying the input.
std::expected<Qty, ValueError> parse_qty(std::string_view text);

// fmt_fixed_point(raw, 3): 1500 -> "1.5", 2000 -> "2", -250 -> "-0.25".
std::string fmt_qty(Qty qty);

}  // namespace vilo::types
