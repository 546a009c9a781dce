// A supplier's balance, as the supplier record shows it.
//
// The balance is what the business owes the supplier, kept by the payables projection in
// `supplier_balances`. A party that never was a supplier has no row there and owes nothing.
#pragma once

#include <expected>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::pur {

// The party's balance, 0 when it has no row. Every database failure, a stored balance that
// is not an integer included, is `Sqlite`.
std::expected<types::Money, engine::CoreError> supplier_balance_of(store::Connection& connection,
                                                                   const types::Id& party_id);

}  // namespace vilo::core::pur
