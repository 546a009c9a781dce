// The stock movement history: a page of movements, newest first, each with the item's
// quantity on hand just after it.
//
// The running balance is summed over all of an item's movements in clock order before any
// filter applies, so a page filtered by type or time still shows the true balance after each
// movement. Costs are shown only to users who may see them.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/perm/actor.h"
#include "vilo-core/stock/stock_move.h"
#include "vilo-store/connection.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"

namespace vilo::core::stock {

struct MovementFilter {
    std::optional<types::Id> item_id;
    // Only these types; empty for all.
    std::vector<MovementType> types;
    // Clocks at or after the start of this millisecond.
    std::optional<std::uint64_t> from_ms;
    // Clocks before the start of this millisecond.
    std::optional<std::uint64_t> to_ms;
};

struct MovementRow {
    types::Id id;
    types::Hlc hlc;
    types::Id item_id;
    std::string code;
    std::string name;
    MovementType movement_type = MovementType::Sale;
    std::optional<types::Id> document_id;
    std::optional<std::string> document_number;
    types::Qty qty_delta;
    types::Qty balance;
    // Only for users with "inv.cost.view".
    std::optional<types::Money> unit_cost;

    friend bool operator==(const MovementRow&, const MovementRow&) = default;
};

struct MovementPage {
    std::vector<MovementRow> rows;
    std::uint64_t total = 0;
};

// The movement type stored under `name`; "movement type <name>" when it is none of the nine.
std::expected<MovementType, engine::CoreError> movement_type_from_column(std::string_view name);

// Needs "inv.movements.view" (`Forbidden`). Newest clock first, the larger id first among
// equal clocks.
std::expected<MovementPage, engine::CoreError> list_stock_movements(store::Connection& connection,
                                                                    const perm::Actor& actor,
                                                                    const MovementFilter& filter,
                                                                    std::uint64_t offset,
                                                                    std::uint64_t page_size);

}  // namespace vilo::core::stock
