// The shared one-row readers.

#include "vilo-core/adm_settings/row_readers.h"

#include <string_view>
#include <utility>

#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::adm_settings {

namespace {

// The single row of `sql` mapped by `map`; no row fails with `Sqlite`.
template <class Map, class... Args>
auto one_row(store::Connection& connection, std::string_view sql, Map&& map, const Args&... args)
    -> std::expected<typename store::detail::RowsOf<engine::CoreError, Map>::Value,
                     engine::CoreError> {
    auto row = VILO_TRY(
        store::first_row<engine::CoreError>(connection, sql, std::forward<Map>(map), args...));
    if (!row) {
        return std::unexpected(engine::CoreError(
            store::SqliteError::no_row("query returned no rows: " + std::string(sql))));
    }
    return std::move(*row);
}

template <class T>
auto column_0() {
    return [](const store::Statement& row) -> std::expected<T, engine::CoreError> {
        return VILO_TRY(row.column_value<T>(0));
    };
}

}  // namespace

std::expected<std::string, engine::CoreError> read_user_display_name(store::Connection& connection,
                                                                     const types::Id& user_id) {
    return one_row(connection, "SELECT display_name FROM users WHERE id = ?1",
                   column_0<std::string>(), user_id);
}

std::expected<std::string, engine::CoreError> device_code(store::Connection& connection,
                                                          const types::DeviceId& device_id) {
    return one_row(connection, "SELECT code FROM devices WHERE device_id = ?1",
                   column_0<std::string>(), device_id);
}

std::expected<CustomerOpeningEntry, engine::CoreError> customer_opening_entry(
    store::Connection& connection, const types::Id& entry_id) {
    return one_row(
        connection,
        "SELECT party_id, debit, credit, entry_date FROM party_ledger_entries\n"
        "    WHERE id = ?1 AND kind = 'opening' AND role = 'customer' AND document_id IS NULL",
        [](const store::Statement& row) -> std::expected<CustomerOpeningEntry, engine::CoreError> {
            return CustomerOpeningEntry{VILO_TRY(row.column_value<types::Id>(0)),
                                        VILO_TRY(row.column_value<types::Money>(1)),
                                        VILO_TRY(row.column_value<types::Money>(2)),
                                        VILO_TRY(row.column_value<std::int64_t>(3))};
        },
        entry_id);
}

std::expected<types::Money, engine::CoreError> purchases_net_between(store::Connection& connection,
                                                                     std::int64_t from,
                                                                     std::int64_t to) {
    return one_row(connection,
                   "SELECT COALESCE(SUM(l.line_total - l.tax_amount), 0) FROM documents d\n"
                   "    JOIN document_lines l ON l.document_id = d.id\n"
                   "    WHERE d.doc_type = 'supplier_bill' AND d.status = 'issued' AND "
                   "l.source_line_id IS NULL\n"
                   "    AND d.doc_date >= ?1 AND d.doc_date < ?2\n"
                   "    AND NOT EXISTS (SELECT 1 FROM pur_doc_ext e WHERE e.document_id = d.id "
                   "AND e.is_opening = 1)",
                   column_0<types::Money>(), from, to);
}

std::expected<types::Money, engine::CoreError> petty_expenses_between(store::Connection& connection,
                                                                      std::int64_t from_ms,
                                                                      std::int64_t to_ms) {
    return one_row(connection,
                   "SELECT COALESCE(-SUM(m.amount), 0) FROM pos_cash_moves p\n"
                   "    JOIN money_movements m ON m.id = p.id\n"
                   "    WHERE p.direction = 'out' AND p.category = 'petty_expense'\n"
                   "    AND m.at_ms >= ?1 AND m.at_ms < ?2",
                   column_0<types::Money>(), from_ms, to_ms);
}

std::expected<types::Money, engine::CoreError> over_short_between(store::Connection& connection,
                                                                  std::int64_t from_ms,
                                                                  std::int64_t to_ms) {
    return one_row(connection,
                   "SELECT COALESCE(-SUM(amount), 0) FROM money_movements\n"
                   "    WHERE kind = 'over_short' AND at_ms >= ?1 AND at_ms < ?2",
                   column_0<types::Money>(), from_ms, to_ms);
}

}  // namespace vilo::core::adm_settings
