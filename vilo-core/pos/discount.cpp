// Discount resolution, with the rate applied in 128 bits and rounded half away from zero.
#include "vilo-core/pos/discount.h"

#include <string>
#include <variant>

#include "vilo-types/int128.h"
#include "vilo-types/rate.h"
#include "vilo-types/round_div.h"

namespace vilo::core::pos {

namespace {

engine::CoreError more_than(std::string_view what) {
    return engine::CoreError::validation("the discount is more than the " + std::string(what));
}

}  // namespace

std::expected<types::Money, engine::CoreError> pos_resolve_discount(const DiscountValue& discount,
                                                                    types::Money base,
                                                                    std::string_view what) {
    if (const auto* amount = std::get_if<records::line_discount::Amount>(&discount)) {
        if (amount->value.raw() < 0) {
            return std::unexpected(engine::CoreError::validation("a discount cannot be negative"));
        }
        if (amount->value > base) {
            return std::unexpected(more_than(what));
        }
        return amount->value;
    }
    const std::int64_t rate = std::get<records::line_discount::Rate>(discount).value.raw();
    if (rate < 0 || rate > types::Rate::kHundredPercent) {
        return std::unexpected(more_than(what));
    }
    // |rate| <= 1,000,000, so the quotient is never larger than the base and fits 64 bits.
    const types::Int128 taken = types::round_div(types::Int128{rate} * types::Int128{base.raw()},
                                                 types::Int128{types::Rate::kHundredPercent});
    return types::Money(static_cast<std::int64_t>(taken));
}

}  // namespace vilo::core::pos
