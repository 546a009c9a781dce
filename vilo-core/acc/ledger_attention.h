// The accounting area's attention items that check the chart of accounts: two accounts that
// wanted the same code, and inactive accounts that still hold a balance.
//
// Each is a source of the attention list registered with the tables it reads, so it is listed
// only once the chart of accounts exists.
#pragma once

#include <expected>

#include "vilo-core/attention/attention_item.h"
#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"

namespace vilo::core::acc {

// "acc-att-code-clash" per code wanted by an account that kept another one, in code order.
std::expected<attention::Items, engine::CoreError> acc_code_clash_items(
    store::Connection& connection);

// "acc-att-inactive-balance" per inactive account whose ledger debits and credits do not
// cancel out, in code order, with the balance (debit minus credit) at the company currency's
// digits; the company profile is read only when there is such an account.
std::expected<attention::Items, engine::CoreError> acc_inactive_balance_items(
    store::Connection& connection);

void register_ledger_attention(engine::ComponentRegistry& registry);

}  // namespace vilo::core::acc
