// The stock movement history.
#include "vilo-core/stock/movement_list.h"

#include <utility>

#include "vilo-core/perm/permission_check.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::stock {

namespace {

using engine::CoreError;

constexpr MovementType kAllTypes[] = {
    MovementType::Sale,           MovementType::SaleReturn,  MovementType::Receipt,
    MovementType::SupplierReturn, MovementType::Adjustment,  MovementType::StockTake,
    MovementType::TransferIn,     MovementType::TransferOut, MovementType::Opening};

// The clock bound of a millisecond: its milliseconds, a zero counter and a zero device.
std::vector<std::uint8_t> clock_bound(std::uint64_t ms) {
    const types::HlcBytes bytes = types::encode_hlc(types::Hlc{ms, 0, types::DeviceId()});
    return {bytes.begin(), bytes.end()};
}

// The query over every movement with its running balance; {cols} is what is selected.
std::string movement_query(std::string_view cols, const std::string& where) {
    return "WITH m AS (SELECT sm.*, SUM(sm.qty_delta) OVER (PARTITION BY sm.item_id "
           "ORDER BY sm.hlc, sm.id ROWS UNBOUNDED PRECEDING) AS balance FROM stock_movements sm) "
           "SELECT " +
           std::string(cols) +
           " FROM m JOIN items i ON i.id = m.item_id LEFT JOIN documents d ON d.id = "
           "m.document_id WHERE " +
           where;
}

}  // namespace

std::expected<MovementType, CoreError> movement_type_from_column(std::string_view name) {
    for (MovementType type : kAllTypes) {
        if (movement_type_column(type) == name) {
            return type;
        }
    }
    return std::unexpected(CoreError::validation("movement type " + std::string(name)));
}

std::expected<MovementPage, CoreError> list_stock_movements(store::Connection& connection,
                                                            const perm::Actor& actor,
                                                            const MovementFilter& filter,
                                                            std::uint64_t offset,
                                                            std::uint64_t page_size) {
    if (!VILO_TRY(perm::check_permission(connection, actor, "inv.movements.view"))) {
        return std::unexpected(CoreError::forbidden("inv.movements.view"));
    }
    const bool show_cost = VILO_TRY(perm::check_permission(connection, actor, "inv.cost.view"));

    std::string where = "1 = 1";
    store::SqlParams params;
    auto next = [&] {
        std::string text = "?";
        text += std::to_string(params.size() + 1);
        return text;
    };
    if (filter.item_id) {
        where += " AND m.item_id = " + next();
        const auto bytes = filter.item_id->bytes();
        params.emplace_back(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    if (!filter.types.empty()) {
        where += " AND m.movement_type IN (";
        for (std::size_t i = 0; i < filter.types.size(); ++i) {
            where += (i == 0 ? "" : ", ") + next();
            params.emplace_back(std::string(movement_type_column(filter.types[i])));
        }
        where += ")";
    }
    if (filter.from_ms) {
        where += " AND m.hlc >= " + next();
        params.emplace_back(clock_bound(*filter.from_ms));
    }
    if (filter.to_ms) {
        where += " AND m.hlc < " + next();
        params.emplace_back(clock_bound(*filter.to_ms));
    }

    MovementPage page;
    {
        store::Statement count = VILO_TRY(connection.prepare(movement_query("COUNT(*)", where)));
        VILO_TRY(count.bind_params(params));
        VILO_TRY(count.step());
        page.total = VILO_TRY(count.column_value<std::uint64_t>(0));
    }
    const std::string sql = movement_query(
                                "m.id, m.hlc, m.item_id, i.code, i.name, m.movement_type, "
                                "m.document_id, d.number, m.qty_delta, m.balance, m.unit_cost",
                                where) +
                            " ORDER BY m.hlc DESC, m.id DESC LIMIT " + std::to_string(page_size) +
                            " OFFSET " + std::to_string(offset);
    store::Statement rows = VILO_TRY(connection.prepare(sql));
    VILO_TRY(rows.bind_params(params));
    while (VILO_TRY(rows.step())) {
        MovementRow row;
        row.id = VILO_TRY(rows.column_value<types::Id>(0));
        row.hlc = VILO_TRY(rows.column_value<types::Hlc>(1));
        row.item_id = VILO_TRY(rows.column_value<types::Id>(2));
        row.code = VILO_TRY(rows.column_value<std::string>(3));
        row.name = VILO_TRY(rows.column_value<std::string>(4));
        row.movement_type =
            VILO_TRY(movement_type_from_column(VILO_TRY(rows.column_value<std::string_view>(5))));
        row.document_id = VILO_TRY(rows.column_value<std::optional<types::Id>>(6));
        row.document_number = VILO_TRY(rows.column_value<std::optional<std::string>>(7));
        row.qty_delta = VILO_TRY(rows.column_value<types::Qty>(8));
        row.balance = VILO_TRY(rows.column_value<types::Qty>(9));
        const auto cost = VILO_TRY(rows.column_value<types::Money>(10));
        if (show_cost) {
            row.unit_cost = cost;
        }
        page.rows.push_back(std::move(row));
    }
    return page;
}

}  // namespace vilo::core::stock
