// Rounded integer division and narrowing for scaled-integer arithmetic.
//
// Every product of scaled integers (quantity x price, amount x rate) is formed
// in 128 bits and divided back with `round_div`, which rounds halves away from
// zero. A divisor of zero or less is a programming error and stops the program;
// a result that does not fit 64 bits is reported by `fit_i64` as Overflow.
#pragma once

#include <cstdint>
#include <expected>

#include "vilo-types/int128.h"
#include "vilo-types/value_error.h"

namespace vilo::types {

// n / d rounded to the nearest integer, exact halves away from zero.
// Stops the program with "round_div divisor must be positive" when d <= 0.
Int128 round_div(Int128 numerator, Int128 divisor);

// The value as a signed 64-bit integer, or Overflow when it does not fit.
std::expected<std::int64_t, ValueError> fit_i64(Int128 value);

}  // namespace vilo::types
