// The split of one amount's tax over the rates of its tax class.
//
// Each rate's share is rounded on its own (halves away from zero), with the
// product formed in 128 bits. For a tax-inclusive amount the shares are those
// contained in the amount; the caller sums them and takes the net as the
// amount less that sum.
#pragma once

#include <expected>
#include <span>
#include <vector>

#include "vilo-types/money.h"
#include "vilo-types/rate.h"
#include "vilo-types/value_error.h"

namespace vilo::core::tax {

// One share per rate, in the rates' order; an empty list gives an empty list.
// Rates come from other PCs too, so a rate outside 0 to 100 % is refused with
// InvalidRate (carrying the rate's text) rather than allowed to stop the
// program or overflow.
std::expected<std::vector<types::Money>, types::ValueError> tax_per_rate(
    types::Money amount, std::span<const types::Rate> rates, bool inclusive);

}  // namespace vilo::core::tax
