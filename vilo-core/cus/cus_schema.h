// The customers component's tables, as far as they exist so far: migration step "cus" 1.
//
// `parties` holds customers and suppliers alike (a merged party names the head of its
// account group in `account_id`); `party_phones` their numbers as shown and normalised;
// `receivables` one row per document a customer owes on, with what is still open;
// `credit_sources` a customer's credit (deposits, credit notes ...) with what is still
// unused; `party_ledger_entries` every debit or credit that changed what a party owes or is
// owed, in role "customer" or "supplier", one amount per row, never negative. The component
// name "cus" and its versions belong to the database format.
#pragma once

#include <string_view>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-store/migrations.h"

namespace vilo::core::cus {

inline constexpr std::string_view kCusComponent = "cus";

std::vector<store::Migration> cus_migrations();

// The migration.
void register_cus_component(engine::ComponentRegistry& registry);

}  // namespace vilo::core::cus
