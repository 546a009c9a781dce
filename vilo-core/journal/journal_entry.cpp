// Journal lines, entries and the ledger references of money accounts.

#include "vilo-core/journal/journal_entry.h"

#include <span>
#include <utility>

#include "vilo-core/adm_company/company_date.h"
#include "vilo-core/money/money_accounts.h"
#include "vilo-core/money/money_movements.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::journal {

namespace {

constexpr std::string_view kMoneyLedgerLabel = "acc.money";

// Ledger codes exist for the kinds a chart of accounts has a default account for.
bool has_default_ledger_code(std::string_view kind) {
    return kind == "cash_register" || kind == "safe" || kind == "petty_cash" || kind == "bank" ||
           kind == "card" || kind == "digital";
}

AccountRef own_ledger_account(const types::Id& account_id) {
    const types::Id::Bytes id = account_id.bytes();
    const std::span<const std::uint8_t> label(
        reinterpret_cast<const std::uint8_t*>(kMoneyLedgerLabel.data()), kMoneyLedgerLabel.size());
    return AccountRef::ledger(money::id_from_hash({label, id}));
}

}  // namespace

AccountRef system_account(std::uint16_t code) {
    return AccountRef::ledger(types::Id(static_cast<std::uint64_t>(code) + 8000));
}

std::optional<JournalLine> journal_line(AccountRef account, types::Money amount, Side side) {
    if (amount.raw() == 0) {
        return std::nullopt;
    }
    const bool debit = (amount.raw() > 0) == (side == Side::Debit);
    // The magnitude of the most negative amount does not fit; it is never a real amount.
    const types::Money magnitude(amount.raw() < 0 ? -amount.raw() : amount.raw());
    JournalLine line{std::move(account), std::nullopt, std::string(), types::Money(0),
                     types::Money(0)};
    (debit ? line.debit : line.credit) = magnitude;
    return line;
}

std::optional<DerivedEntry> journal_entry(std::string_view event_code, types::CalendarDate date,
                                          std::vector<std::optional<JournalLine>> lines) {
    DerivedEntry entry{std::string(event_code), date, std::string(), std::nullopt, {}};
    for (auto& line : lines) {
        if (line) {
            entry.lines.push_back(std::move(*line));
        }
    }
    if (entry.lines.empty()) {
        return std::nullopt;
    }
    return entry;
}

std::optional<DerivedEntry> acc_two_line_journal(std::string_view event_code,
                                                 types::CalendarDate date, const AccountRef& till,
                                                 const AccountRef& counter, types::Money amount) {
    return journal_entry(
        event_code, date,
        {journal_line(till, amount, Side::Debit), journal_line(counter, amount, Side::Credit)});
}

std::expected<AccountRef, CoreError> acc_money_account_code(store::Connection& connection,
                                                            const types::Id& account_id) {
    const auto kind = VILO_TRY(connection.query_value<std::string>(
        "SELECT kind FROM money_accounts WHERE id = ?1", account_id));
    if ((!kind || !has_default_ledger_code(*kind)) && account_id == money::kChequesInHand) {
        return AccountRef::of_role(PostingRole::ChequesInHand);
    }
    return own_ledger_account(account_id);
}

std::expected<std::optional<MovementSource>, CoreError> movement_source(
    store::Connection& connection, std::string_view zone, const types::Id& movement_id) {
    struct Movement {
        types::Id account_id;
        types::Money amount;
        std::int64_t at_ms = 0;
        types::Hlc clock;
    };
    const auto movement = VILO_TRY(store::first_row<CoreError>(
        connection,
        "SELECT account_id, amount, COALESCE(at_ms, 0), hlc FROM money_movements WHERE id = ?1",
        [](const store::Statement& row) -> std::expected<Movement, CoreError> {
            return Movement{VILO_TRY(row.column_value<types::Id>(0)),
                            VILO_TRY(row.column_value<types::Money>(1)),
                            VILO_TRY(row.column_value<std::int64_t>(2)),
                            VILO_TRY(row.column_value<types::Hlc>(3))};
        },
        movement_id));
    if (!movement) {
        return std::optional<MovementSource>();
    }
    return std::optional<MovementSource>(MovementSource{
        VILO_TRY(acc_money_account_code(connection, movement->account_id)), movement->amount,
        adm_company::local_date_at(zone, movement->at_ms), movement->clock});
}

}  // namespace vilo::core::journal
