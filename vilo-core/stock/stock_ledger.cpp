// The stock ledger's tables, projection and balance read.
#include "vilo-core/stock/stock_ledger.h"

#include <memory>
#include <string>

#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::stock {

namespace {

using engine::CoreError;

constexpr std::string_view kStockV1 = R"sql(
CREATE TABLE stock_movements (
    id BLOB PRIMARY KEY,
    item_id BLOB NOT NULL,
    location_id BLOB NOT NULL,
    qty_delta INTEGER NOT NULL,
    unit_cost INTEGER NOT NULL,
    movement_type TEXT NOT NULL,
    document_id BLOB,
    document_line_id BLOB,
    hlc BLOB NOT NULL,
    user_id BLOB,
    device_id BLOB NOT NULL
);
CREATE INDEX stock_movements_item_hlc ON stock_movements(item_id, hlc);
CREATE INDEX stock_movements_hlc ON stock_movements(hlc);
CREATE INDEX stock_movements_doc ON stock_movements(document_id);
CREATE TABLE stock_balances (
    item_id BLOB NOT NULL,
    location_id BLOB NOT NULL,
    on_hand INTEGER NOT NULL,
    value_at_cost INTEGER NOT NULL,
    avg_cost INTEGER NOT NULL,
    last_cost INTEGER,
    last_movement_hlc BLOB NOT NULL,
    PRIMARY KEY (item_id, location_id)
);
)sql";

}  // namespace

std::vector<store::Migration> stock_migrations() {
    return {store::Migration{std::string(kStockComponent), 1, std::string(kStockV1)}};
}

std::expected<engine::ProjectionOutcome, CoreError> StockProjection::apply(
    engine::WriteContext&, const oplog::Envelope& op) const {
    return std::unexpected(CoreError::not_found("op kind " + op.kind));
}

std::expected<void, CoreError> StockProjection::reset(engine::WriteContext& ctx) const {
    return reset_stock_tables(ctx.connection());
}

std::expected<void, CoreError> reset_stock_tables(store::Connection& connection) {
    VILO_TRY(connection.exec("DELETE FROM stock_movements"));
    VILO_TRY(connection.exec("DELETE FROM stock_balances"));
    return {};
}

void register_stock_component(engine::ComponentRegistry& registry) {
    registry.add_migrations(stock_migrations());
    registry.add_projection(std::make_shared<StockProjection>());
}

std::expected<StockFigures, CoreError> stock_balance_or_zero(store::Connection& connection,
                                                             const types::Id& item_id) {
    const auto row = VILO_TRY(store::first_row<CoreError>(
        connection,
        "SELECT last_cost, on_hand, avg_cost, value_at_cost FROM stock_balances "
        "WHERE item_id = ?1 AND location_id = ?2",
        [](const store::Statement& s) -> std::expected<StockFigures, CoreError> {
            return StockFigures{VILO_TRY(s.column_value<std::optional<types::Money>>(0)),
                                VILO_TRY(s.column_value<types::Qty>(1)),
                                VILO_TRY(s.column_value<types::Money>(2)),
                                VILO_TRY(s.column_value<types::Money>(3))};
        },
        item_id, kMainLocation));
    return row.value_or(StockFigures{});
}

}  // namespace vilo::core::stock
