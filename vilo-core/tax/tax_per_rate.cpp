// Tax per rate: amount x rate / D, D being 100 % excluding tax or 100 % plus
// the class's rates including it.

#include "vilo-core/tax/tax_per_rate.h"

#include "vilo-types/round_div.h"

namespace vilo::core::tax {

using types::Int128;
using types::Money;
using types::Rate;
using types::ValueError;

std::expected<std::vector<Money>, ValueError> tax_per_rate(Money amount,
                                                           std::span<const Rate> rates,
                                                           bool inclusive) {
    // Within 0 to 100 % the divisor is at least 100 % and each share is at
    // most the amount itself, so round_div cannot stop and nothing overflows.
    Int128 divisor = Rate::kHundredPercent;
    for (Rate r : rates) {
        if (r.raw() < 0 || r.raw() > Rate::kHundredPercent) {
            return std::unexpected(ValueError::invalid_rate(types::fmt_rate(r)));
        }
        if (inclusive) {
            divisor += r.raw();
        }
    }
    std::vector<Money> shares;
    shares.reserve(rates.size());
    for (Rate r : rates) {
        const Int128 share = types::round_div(Int128{amount.raw()} * r.raw(), divisor);
        shares.emplace_back(static_cast<std::int64_t>(share));
    }
    return shares;
}

}  // namespace vilo::core::tax
