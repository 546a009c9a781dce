// Money: an amount counted in minor units of its currency.
//
// A Money is a signed 64-bit count of cents of a two-digit currency, whole
// units of a zero-digit one, thousandths of a three-digit one. It carries no
// currency of its own: the record holding it (or the business) names the
// currency, and its text is read and written at that currency's digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-types/currency.h"
#include "vilo-types/scaled_int.h"

namespace vilo::types {

class Money : public detail::ScaledInt<Money> {
  public:
    using ScaledInt::ScaledInt;
};

// The amount in `text` at the currency's minor-unit digits ("12.5" in a
// two-digit currency is 1250), as parse_fixed_decimal reads it. Callers choose
// the error to report, so a refusal is nullopt. Thousands separators are
// refused; screens remove them first.
std::optional<Money> parse_money(std::string_view text, const Currency& currency);

// The plain decimal form at the currency's digits: 1250 in a two-digit
// currency is "12.5"; no grouping, no symbol.
std::string fmt_money(Money amount, const Currency& currency);

}  // namespace vilo::types
