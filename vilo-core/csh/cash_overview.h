// How the business's money stands, without opening a report: the cash overview figures, and
// the cash attention items of register differences and negative cash.
//
// Both are reads: no engine transaction, no permission check (the overview's job checks
// "csh.view"; attention items are shown to whoever sees the list).
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/attention/attention_item.h"
#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/money/money_accounts.h"
#include "vilo-store/connection.h"
#include "vilo-types/money.h"

namespace vilo::core::csh {

using engine::CoreError;

struct RecentMovement {
    std::int64_t at_ms = 0;  // 0 for a movement without a time
    std::string account_name;
    std::string kind;
    std::optional<std::string> document_number;
    types::Money amount;

    friend bool operator==(const RecentMovement&, const RecentMovement&) = default;
};

struct CashOverview {
    // The ten latest movements.
    std::vector<RecentMovement> recent;
    types::Money cash_in_hand;
    types::Money bank_balance;
    types::Money transfers_month_total;
    types::Money expenses_month_total;
    types::Money cheques_in_hand_total;
    types::Money issued_outstanding_total;
    std::uint32_t register_count = 0;
    std::uint32_t bank_account_count = 0;
    std::uint32_t transfers_month_count = 0;
    std::uint32_t expenses_month_count = 0;
    std::uint32_t cheques_in_hand_count = 0;
    std::uint32_t issued_outstanding_count = 0;
    bool has_safe = false;

    friend bool operator==(const CashOverview&, const CashOverview&) = default;
};

// The balances of the active registers, safes and petty cash accounts; 0 for none.
types::Money cash_in_hand_total(std::span<const money::MoneyAccount> accounts);

// Transfers and expenses count from `month_start_ms` (the company's first local midnight of
// the month) on, with no upper bound; inactive accounts are left out of every balance.
std::expected<CashOverview, CoreError> csh_overview_figures(store::Connection& connection,
                                                            std::int64_t month_start_ms);

// "csh-att-shift-difference" (level 1) for the newest closed session of each PC whose cash
// difference is above the setting "csh.shift_diff_threshold" in absolute value (0 when the
// setting is missing) and that is not reviewed yet; sessions of PCs without a device row
// count as one PC.
std::expected<attention::Items, CoreError> csh_shift_difference_attention(
    store::Connection& connection);

// "csh-att-negative-cash" (level 0) for each active register, safe or petty cash account whose
// balance is below zero, in the account list's order.
std::expected<attention::Items, CoreError> csh_negative_cash_attention(
    store::Connection& connection);

// The cash area's attention sources: the register differences, negative cash and the digital
// payment items, each listed when the tables it reads exist.
void register_cash_attention(engine::ComponentRegistry& registry);

}  // namespace vilo::core::csh
