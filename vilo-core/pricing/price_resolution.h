// What one unit of an item costs under a price list at a given moment.
//
// The answer is the item's own retail price in that unit unless an active list in force at
// that moment says otherwise, in the first of four ways that applies: a price the list gives
// for the item in exactly that unit; the list's price for the item's base unit, converted by
// the unit's factor; a percentage off retail that the list sets for the item's category or the
// nearest of its parent categories with one; the list's own percentage off retail.
// Percentages apply to the retail price of the unit asked for and are rounded by the list's
// rounding; prices entered in the list are used as entered. The built-in Retail list (5001) is
// no list at all: its row is never read.
//
// It only reads, on the connection of the job that calls it (inside a write's transaction
// when a command asks), and opens no transaction of its own.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::pricing {

enum class PriceSource : std::uint8_t {
    ListPrice,          // the list's price for the unit (or for the base unit, asked for it)
    ListBaseUnitPrice,  // the list's base-unit price converted to the unit
    ListRule,           // the list's percentage off retail
    Retail,             // the item's own retail price
    CategoryRule,       // a category's percentage off retail on the list
};

struct ResolvedPrice {
    types::Money price;
    PriceSource source = PriceSource::Retail;

    friend bool operator==(const ResolvedPrice&, const ResolvedPrice&) = default;
};

// `at` is in milliseconds since 1970. An unknown item is NotFound "item"; a unit the item does
// not have is Validation "this unit is not set up for the item", with or without a list. An
// inactive list, one not in force at `at`, or an id that names no list gives the retail price.
std::expected<ResolvedPrice, engine::CoreError> resolve_list_price(
    store::Connection& connection, const std::optional<types::Id>& price_list_id,
    const types::Id& item_id, const types::Id& unit_id, std::int64_t at);

// A list's `rounding` text as a step: "1", "5", "10", "50", "100"; anything else, "none"
// included, is no rounding (0).
std::int64_t parse_rounding(std::string_view rounding);

// `price` less `price` × `pct` / 1,000,000 (formed in 128 bits, halves away from zero), then
// to the nearest multiple of `step` (halves away from zero) when the step is above 1.
// Overflow when the result does not fit.
std::expected<types::Money, engine::CoreError> apply_pct_off(std::int64_t step, types::Money price,
                                                             std::int64_t pct);

}  // namespace vilo::core::pricing
