// Bulk price changes: move the retail prices of many items at once, then round them to a price
// point.
//
// The items are the active ones chosen by category (each with its direct sub-categories), by
// preferred supplier or one by one; each yields a line for its own price and one for each
// active unit with a price of its own, unless the user left that line out. A percentage or an
// amount moves each price, never below 0, and the rounding makes the new price; a price that
// does not change yields no line. The same computation serves the preview (a read on any
// store thread, writing nothing) and the apply, which computes again inside its engine write
// and records exactly the lines it found there as one operation.
//
// Prices are Money (minor units of the company currency; its unit step is 10^digits),
// percentages millionths of the whole (10% is 100,000), margins hundredths of a percent. Every
// product is formed in 128 bits and every division rounds halves away from zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/perm/actor.h"
#include "vilo-core/records/price_change_records.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/value_error.h"

namespace vilo::core::inv {

// A signed percentage ("pct") or a signed amount of money ("amount"); negative lowers prices.
enum class PriceMethod : std::uint8_t { Pct, Amount };

// The price point a new price is rounded to (s is the currency's unit step): none; the nearest
// multiple of s, 5s, 10s, 50s or 100s; or a price ending in .99 (ending in 99 whole units for a
// currency without minor units).
enum class PriceRounding : std::uint8_t {
    None,
    Nearest1,
    Nearest5,
    Nearest10,
    Nearest50,
    Nearest100,
    End99,
};

// "pct", "amount".
std::string_view price_method_name(PriceMethod method);
// "none", "nearest_1", ..., "nearest_100", "end_99".
std::string_view price_rounding_name(PriceRounding rounding);

// One price line: the item's own price when `unit_id` is absent.
struct PriceLineRef {
    types::Id item_id;
    std::optional<types::Id> unit_id;

    friend auto operator<=>(const PriceLineRef&, const PriceLineRef&) = default;
};

struct PriceChangeRequest {
    PriceMethod method = PriceMethod::Pct;
    std::int64_t value = 0;
    std::vector<types::Id> category_ids;
    std::vector<types::Id> supplier_ids;
    std::vector<types::Id> item_ids;
    // Lines the user unticked in the preview.
    std::vector<PriceLineRef> excluded;
    PriceRounding rounding = PriceRounding::None;
};

struct PriceChangePreviewLine {
    types::Id item_id;
    std::optional<types::Id> unit_id;
    std::string code;
    std::string name;
    std::string unit_code;  // the base unit's code on the item's own line
    types::Money old_price;
    types::Money new_price;  // never equal to the old price
    // Whether the user may see costs ("inv.cost.view"); the margins are given only then.
    bool show_cost = false;
    // The moving-average cost of one unit of this line.
    types::Money cost;
    std::optional<std::int64_t> old_margin;  // present for an old price of at least 1
    std::optional<std::int64_t> new_margin;  // present for a new price above 0
    bool below_cost = false;

    friend bool operator==(const PriceChangePreviewLine&, const PriceChangePreviewLine&) = default;
};

// Never below 0. Overflow when the rounded price does not fit; a step of 0 or less stops the
// program.
std::expected<types::Money, types::ValueError> round_price(types::Money price,
                                                           PriceRounding rounding,
                                                           std::int64_t unit_step);

// Needs "inv.price_change.apply"; "choose categories, suppliers or items" for an empty scope.
// Items by name then code, each item's own line first, then its units by ascending factor.
std::expected<std::vector<PriceChangePreviewLine>, engine::CoreError> compute_price_changes(
    store::Connection& connection, const perm::Actor& actor, const PriceChangeRequest& request);

struct AppliedPriceChange {
    types::Id id;
    std::size_t line_count = 0;
};

// One engine write that computes the lines again ("no prices change with these settings" when
// there are none) and records them; with `queue_labels`, one shelf label per line.
std::expected<AppliedPriceChange, engine::CoreError> apply_price_change(
    engine::Engine& engine, store::Connection& connection, const perm::Actor& actor,
    const PriceChangeRequest& request, bool queue_labels);

// The payload of prices a caller has already decided (goods received with new selling
// prices), recorded as one more operation of the caller's own write: method "set", the lines'
// items as its scope (repeats next to each other once), no rounding, no labels.
records::PriceChangeApplied build_set_price_change(std::vector<records::PriceChangeLine> lines);

}  // namespace vilo::core::inv
