// Turning a discount as entered into the amount it takes off.
//
// An amount is taken as it stands; a rate (millionths) is applied to the base: a line's gross
// (quantity times unit price, rounded) or the bill's amount. A discount can take off at most
// the whole base and never adds to it, so a negative amount, an amount above the base and a
// rate outside 0 to 100 % are refused with the texts the screens show.
#pragma once

#include <expected>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/pos/held_bill_json.h"
#include "vilo-types/money.h"

namespace vilo::core::pos {

// `what` is "line" or "bill", named in the refusal "the discount is more than the {what}".
// Refusals are `Validation`: "a discount cannot be negative" for a negative amount.
std::expected<types::Money, engine::CoreError> pos_resolve_discount(const DiscountValue& discount,
                                                                    types::Money base,
                                                                    std::string_view what);

}  // namespace vilo::core::pos
