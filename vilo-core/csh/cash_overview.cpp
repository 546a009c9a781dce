// The cash overview figures and the cash area's attention items.

#include "vilo-core/csh/cash_overview.h"

#include <utility>

#include "vilo-core/adm_settings/setting_json.h"
#include "vilo-core/attention/attention_registry.h"
#include "vilo-core/csh/account_lists.h"
#include "vilo-core/csh/csh_schema.h"
#include "vilo-core/csh/digital_matching.h"
#include "vilo-core/money/money_movements.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::csh {

namespace {

using money::AccountKind;

// Places of the cash area's sources, in list order.
constexpr std::uint32_t kShiftDifferenceRank = 10;
constexpr std::uint32_t kNegativeCashRank = 20;
constexpr std::uint32_t kDigitalRank = 30;

attention::AttentionItem cash_item(std::string key,
                                   std::vector<std::pair<std::string, std::string>> args,
                                   std::string route, std::uint8_t level) {
    return attention::AttentionItem{std::move(args), std::move(route),
                                    std::nullopt,    std::string(attention::kAreaCash),
                                    std::move(key),  level};
}

}  // namespace

types::Money cash_in_hand_total(std::span<const money::MoneyAccount> accounts) {
    types::Money total;
    for (const money::MoneyAccount& account : accounts) {
        if (account.active && money::csh_is_cash_kind(account.kind)) {
            total = money::wrapping_add(total, account.balance);
        }
    }
    return total;
}

std::expected<CashOverview, CoreError> csh_overview_figures(store::Connection& connection,
                                                            std::int64_t month_start_ms) {
    CashOverview overview;
    const auto accounts = VILO_TRY(csh_list_money_accounts(connection));
    const CountAndSum transfers = VILO_TRY(count_and_sum(
        connection,
        "SELECT COUNT(*), COALESCE(SUM(total), 0) FROM documents WHERE doc_type = ?1\n"
        "    AND status = 'posted' AND doc_date >= ?2",
        "money_transfer", month_start_ms));
    const CountAndSum expenses = VILO_TRY(count_and_sum(
        connection,
        "SELECT COUNT(*), COALESCE(SUM(total), 0) FROM documents WHERE doc_type = 'expense'\n"
        "    AND status = 'posted' AND doc_date >= ?1",
        month_start_ms));
    overview.recent = VILO_TRY(store::read_rows<CoreError>(
        connection,
        "SELECT m.at_ms, a.name, m.kind, d.number, m.amount FROM money_movements m\n"
        "    JOIN money_accounts a ON a.id = m.account_id\n"
        "    LEFT JOIN documents d ON d.id = m.document_id\n"
        "ORDER BY m.at_ms DESC, m.hlc DESC, m.id DESC LIMIT 10",
        [](const store::Statement& row) -> std::expected<RecentMovement, CoreError> {
            return RecentMovement{
                VILO_TRY(row.column_value<std::optional<std::int64_t>>(0)).value_or(0),
                VILO_TRY(row.column_value<std::string>(1)),
                VILO_TRY(row.column_value<std::string>(2)),
                VILO_TRY(row.column_value<std::optional<std::string>>(3)),
                VILO_TRY(row.column_value<types::Money>(4))};
        }));
    const CountAndSum in_hand = VILO_TRY(csh_cheques_in_hand_totals(connection));
    const CountAndSum issued =
        VILO_TRY(count_and_sum(connection,
                               "SELECT COUNT(*), COALESCE(SUM(amount), 0) FROM issued_cheques\n"
                               "    WHERE status IN ('issued', 'presented')"));
    overview.cash_in_hand = cash_in_hand_total(accounts);
    for (const money::MoneyAccount& account : accounts) {
        if (!account.active) {
            continue;
        }
        if (account.kind == AccountKind::CashRegister) {
            ++overview.register_count;
        } else if (account.kind == AccountKind::Safe) {
            overview.has_safe = true;
        } else if (account.kind == AccountKind::Bank) {
            ++overview.bank_account_count;
            overview.bank_balance = money::wrapping_add(overview.bank_balance, account.balance);
        }
    }
    overview.transfers_month_total = transfers.sum;
    overview.transfers_month_count = transfers.count;
    overview.expenses_month_total = expenses.sum;
    overview.expenses_month_count = expenses.count;
    overview.cheques_in_hand_total = in_hand.sum;
    overview.cheques_in_hand_count = in_hand.count;
    overview.issued_outstanding_total = issued.sum;
    overview.issued_outstanding_count = issued.count;
    return overview;
}

std::expected<attention::Items, CoreError> csh_shift_difference_attention(
    store::Connection& connection) {
    const types::Money threshold(VILO_TRY(adm_settings::read_setting_json<std::int64_t>(
                                              connection, "csh.shift_diff_threshold"))
                                     .value_or(0));
    struct Newest {
        types::Id shift_id;
        std::string number;
        types::Money difference;
        bool reviewed = false;
    };
    // The newest closed session of each PC, PCs without a device row counting as one; newest
    // opened first, as the sessions list walks them.
    const auto newest = VILO_TRY(store::read_rows<CoreError>(
        connection,
        "SELECT id, number, difference, reviewed FROM (\n"
        "    SELECT s.id, s.number, s.difference, s.opened_hlc, COALESCE(r.reviewed, 0) AS "
        "reviewed,\n"
        "        ROW_NUMBER() OVER (PARTITION BY COALESCE(d.code, '')\n"
        "                           ORDER BY s.opened_hlc DESC, s.id) AS place\n"
        "    FROM pos_shifts s LEFT JOIN devices d ON d.device_id = s.device_id\n"
        "        LEFT JOIN shift_reviews r ON r.shift_id = s.id\n"
        "    WHERE s.status != 'open')\n"
        "WHERE place = 1 ORDER BY opened_hlc DESC, id",
        [](const store::Statement& row) -> std::expected<Newest, CoreError> {
            return Newest{VILO_TRY(row.column_value<types::Id>(0)),
                          VILO_TRY(row.column_value<std::string>(1)),
                          VILO_TRY(row.column_value<std::optional<types::Money>>(2))
                              .value_or(types::Money(0)),
                          VILO_TRY(row.column_value<bool>(3))};
        }));
    attention::Items items;
    for (const Newest& session : newest) {
        const bool above = threshold.raw() < 0 || money::magnitude(session.difference) >
                                                      static_cast<std::uint64_t>(threshold.raw());
        if (above && !session.reviewed) {
            items.push_back(
                cash_item("csh-att-shift-difference",
                          {{"amount", VILO_TRY(csh_amount_text(connection, session.difference))},
                           {"shift", session.number}},
                          "vilo://csh/registers/" + session.shift_id.text(), 1));
        }
    }
    return items;
}

std::expected<attention::Items, CoreError> csh_negative_cash_attention(
    store::Connection& connection) {
    attention::Items items;
    for (const money::MoneyAccount& account : VILO_TRY(csh_list_money_accounts(connection))) {
        if (account.active && money::csh_is_cash_kind(account.kind) && account.balance.raw() < 0) {
            items.push_back(
                cash_item("csh-att-negative-cash",
                          {{"account", account.name},
                           {"amount", VILO_TRY(csh_amount_text(connection, account.balance))}},
                          "vilo://csh/accounts/" + account.id.text(), 0));
        }
    }
    return items;
}

void register_cash_attention(engine::ComponentRegistry& registry) {
    attention::register_check_source(
        registry, attention::kAreaCash, kShiftDifferenceRank,
        {"pos_shifts", "devices", "shift_reviews", "settings", "company"},
        [](store::Connection& c, std::int64_t) { return csh_shift_difference_attention(c); });
    attention::register_check_source(
        registry, attention::kAreaCash, kNegativeCashRank,
        {"money_accounts", "money_movements", "devices", "company"},
        [](store::Connection& c, std::int64_t) { return csh_negative_cash_attention(c); });
    attention::register_check_source(registry, attention::kAreaCash, kDigitalRank,
                                     {"digital_payments", "digital_events", "documents"},
                                     csh_digital_attention);
}

}  // namespace vilo::core::csh
