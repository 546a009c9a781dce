// The stock ledger's tables and balance reads: component "stock", migration step 1.
//
// `stock_movements` holds one row per stock movement (an item, a signed quantity in
// thousandths of its base unit, the unit cost it moved at, its type and the document line it
// came from, with the clock, user and PC of the operation that posted it); `stock_balances`
// holds, per item at the one stock location, what its movements add up to. Both tables are
// projections of the operations of the domains that move stock, so the ledger's own
// projection applies no kind and only empties them before a rebuild. An item without
// movements has no balance row, which every reader takes as zero.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/projection.h"
#include "vilo-store/connection.h"
#include "vilo-store/migrations.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"

namespace vilo::core::stock {

inline constexpr std::string_view kStockComponent = "stock";

// The one stock location (3001); every movement and balance carries it.
inline constexpr types::Id kMainLocation{3001};

std::vector<store::Migration> stock_migrations();

// Applies no kind; its reset empties both tables (the other domains' applies post the
// movements again during the rebuild).
class StockProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override { return {}; }
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    std::expected<void, engine::CoreError> reset(engine::WriteContext& ctx) const override;
};

// "DELETE FROM stock_movements", then "DELETE FROM stock_balances".
std::expected<void, engine::CoreError> reset_stock_tables(store::Connection& connection);

// The migration and the projection.
void register_stock_component(engine::ComponentRegistry& registry);

struct StockFigures {
    std::optional<types::Money> last_cost;
    types::Qty on_hand;
    types::Money avg_cost;
    types::Money value_at_cost;

    friend bool operator==(const StockFigures&, const StockFigures&) = default;
};

// The item's balance at the main location; all zero and no last cost without a row.
std::expected<StockFigures, engine::CoreError> stock_balance_or_zero(store::Connection& connection,
                                                                     const types::Id& item_id);

}  // namespace vilo::core::stock
