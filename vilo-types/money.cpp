// Money text at the currency's minor-unit digits.

#include "vilo-types/money.h"

#include "vilo-types/fixed_decimal.h"

namespace vilo::types {

std::optional<Money> parse_money(std::string_view text, const Currency& currency) {
    if (auto raw = parse_fixed_decimal(text, currency.minor_units())) {
        return Money(*raw);
    }
    return std::nullopt;
}

std::string fmt_money(Money amount, const Currency& currency) {
    return fmt_fixed_point(amount.raw(), currency.minor_units());
}

}  // namespace vilo::types
