// Fixed-point text: entry and display of every scaled integer.
//
// A scaled integer with `scale` implied decimals (Money at its currency's
// digits, Qty at 3, Rate at 4) is read from and written as plain decimal text:
// no grouping separators, no currency symbols, no exponent, no plus sign.
// Parsing never rounds: more fraction digits than the scale is refused, as is
// any value outside the signed 64-bit range.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vilo::types {

// "12.5" at scale 4 -> 125000; " -0.05 " -> -500; ".5" -> 5000; "5." -> 50000;
// "-0" -> 0. Refused (nullopt): empty, "-", ".", "1,000", "1 000", "1e3", "+1",
// more fraction digits than `scale`, and anything outside the int64 range.
// Unicode white space around the number is ignored.
std::optional<std::int64_t> parse_fixed_decimal(std::string_view text, unsigned scale);

// The plain decimal form: 125000 at scale 4 -> "12.5"; 10000 -> "1"; -5000 ->
// "-0.5". Trailing fraction zeros and a bare "." are not written.
std::string fmt_fixed_point(std::int64_t value, unsigned scale);

}  // namespace vilo::types
