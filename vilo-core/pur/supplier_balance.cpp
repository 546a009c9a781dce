// Reading a supplier's balance.
#include "vilo-core/pur/supplier_balance.h"

#include "vilo-store/statement.h"
#include "vilo-types/try.h"

namespace vilo::core::pur {

namespace {
constexpr int kSqliteMismatch = 20;  // SQLITE_MISMATCH: the value has the wrong type
}

std::expected<types::Money, engine::CoreError> supplier_balance_of(store::Connection& connection,
                                                                   const types::Id& party_id) {
    store::Statement statement =
        VILO_TRY(connection.prepare("SELECT balance FROM supplier_balances WHERE party_id = ?1"));
    VILO_TRY(statement.bind_all(party_id));
    if (!VILO_TRY(statement.step())) {
        return types::Money(0);
    }
    if (statement.column_type(0) != store::SqlType::Integer) {
        return std::unexpected(engine::CoreError(
            store::SqliteError{kSqliteMismatch, "supplier_balances.balance is not an integer"}));
    }
    return types::Money(statement.column_int64(0));
}

}  // namespace vilo::core::pur
