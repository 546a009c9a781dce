// The day-end figures.

#include "vilo-core/csh/day_end.h"

#include <map>

#include "vilo-core/csh/account_lists.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::csh {

namespace {

using engine::CoreError;

struct KindAmount {
    std::string kind;
    types::Money amount;
};

KindSums without_zero_sums(const std::map<std::string, types::Money>& sums) {
    KindSums out;
    for (const auto& [kind, sum] : sums) {
        if (sum.raw() != 0) {
            out.emplace_back(kind, sum);
        }
    }
    return out;
}

// None when the account had no opening and did not move in the day.
std::expected<std::optional<DayEndAccount>, CoreError> day_of_account(
    store::Connection& connection, const money::MoneyAccount& account, std::int64_t start,
    std::int64_t end) {
    DayEndAccount out{account.id, account.name, account.kind, {}, {}, {}, {}};
    out.opening = VILO_TRY(connection.query_value<types::Money>(
                               "SELECT COALESCE(SUM(amount), 0) FROM money_movements\n"
                               "    WHERE account_id = ?1 AND at_ms < ?2",
                               account.id, start))
                      .value_or(types::Money(0));
    const auto day = VILO_TRY(store::read_rows<CoreError>(
        connection,
        "SELECT kind, amount FROM money_movements\n"
        "    WHERE account_id = ?1 AND at_ms >= ?2 AND at_ms < ?3",
        [](const store::Statement& row) -> std::expected<KindAmount, CoreError> {
            return KindAmount{VILO_TRY(row.column_value<std::string>(0)),
                              VILO_TRY(row.column_value<types::Money>(1))};
        },
        account.id, start, end));
    if (out.opening.raw() == 0 && day.empty()) {
        return std::optional<DayEndAccount>();
    }
    std::map<std::string, types::Money> ins;
    std::map<std::string, types::Money> outs;
    out.closing = out.opening;
    for (const KindAmount& movement : day) {
        types::Money& sum = (movement.amount.raw() >= 0 ? ins : outs)[movement.kind];
        sum = VILO_TRY(sum.checked_add(movement.amount));
        out.closing = VILO_TRY(out.closing.checked_add(movement.amount));
    }
    out.ins = without_zero_sums(ins);
    out.outs = without_zero_sums(outs);
    return std::optional<DayEndAccount>(std::move(out));
}

}  // namespace

std::expected<DayEndFigures, CoreError> csh_day_end_report(store::Connection& connection,
                                                           std::int64_t day_start_ms,
                                                           std::int64_t day_end_ms) {
    DayEndFigures figures;
    figures.day_start_ms = day_start_ms;
    figures.day_end_ms = day_end_ms;
    for (const money::MoneyAccount& account : VILO_TRY(csh_list_money_accounts(connection))) {
        auto day = VILO_TRY(day_of_account(connection, account, day_start_ms, day_end_ms));
        if (!day) {
            continue;
        }
        figures.opening_total = VILO_TRY(figures.opening_total.checked_add(day->opening));
        for (const auto& [kind, sum] : day->ins) {
            figures.in_total = VILO_TRY(figures.in_total.checked_add(sum));
        }
        for (const auto& [kind, sum] : day->outs) {
            figures.out_total = VILO_TRY(figures.out_total.checked_add(sum));
        }
        figures.closing_total = VILO_TRY(figures.closing_total.checked_add(day->closing));
        figures.accounts.push_back(std::move(*day));
    }
    figures.sessions_closed =
        VILO_TRY(sessions_closed_between(connection, day_start_ms, day_end_ms));
    figures.transfers = VILO_TRY(connection.query_value<std::uint32_t>(
                                     "SELECT COUNT(*) FROM documents WHERE doc_type = ?1 AND\n"
                                     "    status = 'posted' AND doc_date >= ?2 AND doc_date < ?3",
                                     "money_transfer", day_start_ms, day_end_ms))
                            .value_or(0);
    figures.unmatched_digital =
        VILO_TRY(connection.query_value<std::uint32_t>(
                     "SELECT COUNT(*) FROM digital_payments WHERE status = 'unmatched'"))
            .value_or(0);
    figures.cheques_received =
        VILO_TRY(csh_cheque_event_totals(connection, "received", day_start_ms, day_end_ms));
    figures.cheques_deposited =
        VILO_TRY(csh_cheque_event_totals(connection, "deposited", day_start_ms, day_end_ms));
    figures.cheques_bounced =
        VILO_TRY(csh_cheque_event_totals(connection, "bounced", day_start_ms, day_end_ms));
    return figures;
}

}  // namespace vilo::core::csh
