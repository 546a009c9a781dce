// Reading a supplier's balance.
#include "vilo-core/pur/supplier_balance.h"

#include "vilo-store/statement.h"
#include "vilo-types/try.h"

namespace vilo::core::pur {

std::expected<types::Money, engine::CoreError> supplier_balance_of(store::Connection& connection,
                                                                   const types::Id& party_id) {
    store::Statement statement =
        VILO_TRY(connection.prepare("SELECT balance FROM supplier_balances WHERE party_id = ?1"));
    VILO_TRY(statement.bind_all(party_id));
    if (!VILO_TRY(statement.step())) {
        return types::Money(0);
    }
    return VILO_TRY(statement.column_value<types::Money>(0));
}

}  // namespace vilo::core::pur
