// Journal entries in the making: what the domains hand to the accounting core's derivation.
//
// The journal is never written by hand. Before each commit the accounting core derives again
// the entries of every source that changed; the domains that own a source build its entries
// from their own tables with the types here, naming accounts by reference (a posting role of
// the posting map, a ledger account, an expense category, ...), and accounting resolves the
// references, balances, numbers and stores the entries. A reference that names no posting
// role (`Unresolved`) is left for the posting map to record as an issue.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/calendar_date.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::journal {

using engine::CoreError;

// The roles of the posting map, in the map's order (sales, sales_returns, tax_payable, ...).
enum class PostingRole : std::uint8_t {
    Sales,
    SalesReturns,
    TaxPayable,
    TaxReceivable,
    Receivable,
    Payable,
    Inventory,
    Cogs,
    StockLoss,
    StockGain,
    PurchaseVariance,
    CustomerDeposits,
    ChequesInHand,
    ChequesIssued,
    CashOverShort,
    OwnerCapital,
    OwnerDrawings,
    OtherIncome,
    OpeningEquity,
    UncategorisedExpense,
    Suspense,
};

// What a journal line posts to: a posting role of the posting map, a ledger account by its id
// (a money account's own, or a system account), an expense category's account, the account of
// expenses without a category, or a name no posting role has ("money:transfer_in",
// "cash:<category>") that the posting map records as an issue.
struct AccountRef {
    enum class Kind : std::uint8_t { Role, Ledger, ExpenseCategory, Uncategorised, Unresolved };

    Kind kind = Kind::Uncategorised;
    PostingRole role = PostingRole::Suspense;  // for Role
    types::Id id;                              // for Ledger and ExpenseCategory
    std::string name;                          // for Unresolved

    static AccountRef of_role(PostingRole role) { return {Kind::Role, role, {}, {}}; }
    static AccountRef ledger(const types::Id& id) {
        return {Kind::Ledger, PostingRole::Suspense, id, {}};
    }
    static AccountRef expense_category(const types::Id& id) {
        return {Kind::ExpenseCategory, PostingRole::Suspense, id, {}};
    }
    static AccountRef uncategorised() { return {}; }
    static AccountRef unresolved(std::string name) {
        return {Kind::Unresolved, PostingRole::Suspense, {}, std::move(name)};
    }

    friend bool operator==(const AccountRef&, const AccountRef&) = default;
};

// A system account named by its four-digit code: the ledger account whose id is code + 8000.
AccountRef system_account(std::uint16_t code);

struct JournalLine {
    AccountRef account;
    std::optional<types::Id> party;
    std::string memo;
    types::Money debit;
    types::Money credit;

    friend bool operator==(const JournalLine&, const JournalLine&) = default;
};

enum class Side : std::uint8_t { Debit, Credit };

// No line for 0. Otherwise the absolute amount in the debit column when a positive amount
// meets the debit side or a negative one the credit side, else in the credit column; no party
// and an empty memo.
std::optional<JournalLine> journal_line(AccountRef account, types::Money amount, Side side);

struct DerivedEntry {
    std::string event_code;
    types::CalendarDate entry_date;
    std::string narration;
    // The clock of the money movement that dates the entry, when one does.
    std::optional<types::Hlc> clock;
    std::vector<JournalLine> lines;

    friend bool operator==(const DerivedEntry&, const DerivedEntry&) = default;
};

// What the derivation hands the derivers of one document.
struct SourceHead {
    types::Id id;
    std::string doc_type;
    std::optional<std::string> number;
    std::int64_t doc_date = 0;
    types::Money total;
    types::Money tax_total;
    std::optional<types::Id> party_id;
    // The document it voids (`$.void_of` of its extra JSON).
    std::optional<types::Id> void_of;
    // Whether it was ever issued or posted; whether ever issued, posted or delivered.
    bool ever_posted = false;
    bool ever_outward = false;
    // The clocks of its first cancelled-or-reversed status and of its first issued, posted or
    // delivered status.
    std::optional<types::Hlc> cancelled_hlc;
    std::optional<types::Hlc> issued_hlc;

    friend bool operator==(const SourceHead&, const SourceHead&) = default;
};

// The lines that are there, in order (an absent one is left out); no entry when none is.
std::optional<DerivedEntry> journal_entry(std::string_view event_code, types::CalendarDate date,
                                          std::vector<std::optional<JournalLine>> lines);

// Two lines for the absolute amount: a positive amount debits the till and credits the counter
// account, a negative one the reverse; no entry for 0.
std::optional<DerivedEntry> acc_two_line_journal(std::string_view event_code,
                                                 types::CalendarDate date, const AccountRef& till,
                                                 const AccountRef& counter, types::Money amount);

// The ledger reference of a money account: the account's own ledger account (its id is the
// first 16 bytes of the BLAKE3 hash of "acc.money" and the account id) for the kinds with a
// default ledger code (registers, safes, petty cash, banks, card and digital accounts); for
// any other kind, or an account that is not there, the role `cheques_in_hand` for the built-in
// "Cheques in hand" and the account's own ledger account for any other id.
std::expected<AccountRef, CoreError> acc_money_account_code(store::Connection& connection,
                                                            const types::Id& account_id);

// A money movement as a journal source: its account's ledger reference, its signed amount,
// the company's date of its time (in `zone`, by the zone's own rules; a missing time counts as
// 0) and its clock. The till's cash moves and the cheque entries of customer payments read
// their movements this one way.
struct MovementSource {
    AccountRef account;
    types::Money amount;
    types::CalendarDate date;
    types::Hlc clock;

    friend bool operator==(const MovementSource&, const MovementSource&) = default;
};

// None when there is no movement with the id.
std::expected<std::optional<MovementSource>, CoreError> movement_source(
    store::Connection& connection, std::string_view zone, const types::Id& movement_id);

}  // namespace vilo::core::journal
