// The chart-of-accounts attention items.

#include "vilo-core/acc/ledger_attention.h"

#include <string>
#include <utility>

#include "vilo-core/acc/code_clash_attention.h"
#include "vilo-core/adm_company/company_profile.h"
#include "vilo-core/attention/attention_registry.h"
#include "vilo-core/money/money_accounts.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/currency.h"
#include "vilo-types/try.h"

namespace vilo::core::acc {

using engine::CoreError;

std::expected<attention::Items, CoreError> acc_code_clash_items(store::Connection& connection) {
    const auto codes = VILO_TRY(store::read_rows<CoreError>(
        connection,
        "SELECT DISTINCT code_wanted FROM accounts\n"
        "    WHERE code_wanted IS NOT NULL AND code != code_wanted ORDER BY code_wanted",
        [](const store::Statement& row) -> std::expected<std::string, CoreError> {
            return VILO_TRY(row.column_value<std::string>(0));
        }));
    return acc_att_code_clash(codes);
}

std::expected<attention::Items, CoreError> acc_inactive_balance_items(
    store::Connection& connection) {
    struct Balance {
        types::Id id;
        std::string code;
        types::Money amount;
    };
    const auto balances = VILO_TRY(store::read_rows<CoreError>(
        connection,
        "SELECT a.id, a.code, SUM(b.debit - b.credit) FROM accounts a\n"
        "    JOIN account_balances_daily b ON b.account_id = a.id\n"
        "    WHERE a.active = 0 GROUP BY a.id HAVING SUM(b.debit - b.credit) != 0\n"
        "    ORDER BY a.code",
        [](const store::Statement& row) -> std::expected<Balance, CoreError> {
            return Balance{VILO_TRY(row.column_value<types::Id>(0)),
                           VILO_TRY(row.column_value<std::string>(1)),
                           VILO_TRY(row.column_value<types::Money>(2))};
        }));
    attention::Items items;
    if (balances.empty()) {
        return items;
    }
    const auto company = VILO_TRY(adm_company::load_company_profile(connection));
    const types::Currency currency = VILO_TRY(types::parse_currency_code(company.currency));
    for (const Balance& balance : balances) {
        items.push_back(attention::AttentionItem{
            {{"code", balance.code}, {"amount", money::amount_text(balance.amount, currency)}},
            "vilo://acc/ledger/" + balance.id.text(),
            std::nullopt,
            std::string(attention::kAreaAccounting),
            "acc-att-inactive-balance",
            1});
    }
    return items;
}

void register_ledger_attention(engine::ComponentRegistry& registry) {
    attention::register_check_source(
        registry, attention::kAreaAccounting, 20, {"accounts", "accounts.code_wanted"},
        [](store::Connection& c, std::int64_t) { return acc_code_clash_items(c); });
    attention::register_check_source(
        registry, attention::kAreaAccounting, 30, {"accounts", "account_balances_daily", "company"},
        [](store::Connection& c, std::int64_t) { return acc_inactive_balance_items(c); });
}

}  // namespace vilo::core::acc
