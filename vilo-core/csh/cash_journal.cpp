// The journal entries of cash documents.

#include "vilo-core/csh/cash_journal.h"

#include <algorithm>
#include <string>
#include <utility>

#include "vilo-core/adm_company/company_date.h"
#include "vilo-core/stock/derive_id.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::csh {

namespace {

using journal::AccountRef;
using journal::DerivedEntry;
using journal::PostingRole;
using journal::Side;

AccountRef role(PostingRole r) {
    return journal::AccountRef::of_role(r);
}

AccountRef unresolved_money(std::string_view kind) {
    return journal::AccountRef::unresolved("money:" + std::string(kind));
}

// A line of a party's account (receivable or payable).
std::optional<journal::JournalLine> party_line(PostingRole r, const std::optional<types::Id>& party,
                                               types::Money amount, Side side) {
    auto line = journal::journal_line(role(r), amount, side);
    if (line) {
        line->party = party;
    }
    return line;
}

std::expected<AccountRef, CoreError> ledger_ref_of(store::Connection& connection,
                                                   const std::optional<types::Id>& account,
                                                   std::string_view kind) {
    if (!account) {
        return unresolved_money(kind);
    }
    return journal::acc_money_account_code(connection, *account);
}

// The account of the movement with this id and kind.
std::expected<AccountRef, CoreError> movement_ref(store::Connection& connection,
                                                  const types::Id& movement_id,
                                                  std::string_view kind) {
    const auto account = VILO_TRY(connection.query_value<types::Id>(
        "SELECT account_id FROM money_movements WHERE id = ?1 AND kind = ?2", movement_id, kind));
    return ledger_ref_of(connection, account, kind);
}

// The account of the document's first movement of the kind.
std::expected<AccountRef, CoreError> document_movement_ref(store::Connection& connection,
                                                           const types::Id& document_id,
                                                           std::string_view kind) {
    const auto account = VILO_TRY(connection.query_value<types::Id>(
        "SELECT account_id FROM money_movements WHERE document_id = ?1 AND kind = ?2\n"
        "    ORDER BY id LIMIT 1",
        document_id, kind));
    return ledger_ref_of(connection, account, kind);
}

std::vector<DerivedEntry> entries_of(std::optional<DerivedEntry> entry) {
    std::vector<DerivedEntry> out;
    if (entry) {
        out.push_back(std::move(*entry));
    }
    return out;
}

std::expected<std::vector<DerivedEntry>, CoreError> expense_entry(store::Connection& connection,
                                                                  const journal::SourceHead& head,
                                                                  types::CalendarDate date) {
    struct Expense {
        std::optional<types::Id> category;
        types::Id account;
        types::Money tax;
    };
    const auto expense = VILO_TRY(store::first_row<CoreError>(
        connection,
        "SELECT category_id, account_id, tax_amount FROM expense_ext WHERE document_id = ?1",
        [](const store::Statement& row) -> std::expected<Expense, CoreError> {
            return Expense{VILO_TRY(row.column_value<std::optional<types::Id>>(0)),
                           VILO_TRY(row.column_value<types::Id>(1)),
                           VILO_TRY(row.column_value<types::Money>(2))};
        },
        head.id));
    if (!expense) {
        return std::vector<DerivedEntry>();
    }
    const AccountRef category = expense->category ? AccountRef::expense_category(*expense->category)
                                                  : AccountRef::uncategorised();
    const AccountRef paying =
        VILO_TRY(journal::acc_money_account_code(connection, expense->account));
    const types::Money net = VILO_TRY(head.total.checked_sub(expense->tax));
    return entries_of(journal::journal_entry(
        "expense", date,
        {journal::journal_line(category, net, Side::Debit),
         journal::journal_line(role(PostingRole::TaxReceivable), expense->tax, Side::Debit),
         journal::journal_line(paying, head.total, Side::Credit)}));
}

std::expected<std::vector<DerivedEntry>, CoreError> transfer_entry(store::Connection& connection,
                                                                   const journal::SourceHead& head,
                                                                   types::CalendarDate date) {
    const AccountRef to =
        VILO_TRY(movement_ref(connection, stock::derive_id(head.id, "in"), "transfer_in"));
    const AccountRef from =
        VILO_TRY(movement_ref(connection, stock::derive_id(head.id, "out"), "transfer_out"));
    return entries_of(
        journal::journal_entry("money_transfer", date,
                               {journal::journal_line(to, head.total, Side::Debit),
                                journal::journal_line(from, head.total, Side::Credit)}));
}

std::expected<std::vector<DerivedEntry>, CoreError> supplier_entry(store::Connection& connection,
                                                                   const journal::SourceHead& head,
                                                                   types::CalendarDate date,
                                                                   bool refund) {
    const std::string_view kind = refund ? "supplier_refund" : "supplier_payment";
    const AccountRef money = VILO_TRY(document_movement_ref(connection, head.id, kind));
    // A refund brings money in against the supplier; a payment takes it out.
    const Side money_side = refund ? Side::Debit : Side::Credit;
    const Side payable_side = refund ? Side::Credit : Side::Debit;
    auto money_line = journal::journal_line(money, head.total, money_side);
    auto payable = party_line(PostingRole::Payable, head.party_id, head.total, payable_side);
    return entries_of(
        journal::journal_entry(kind, date,
                               refund ? std::vector{std::move(money_line), std::move(payable)}
                                      : std::vector{std::move(payable), std::move(money_line)}));
}

// The entry of a movement: dated by it and carrying its clock.
std::optional<DerivedEntry> movement_entry(std::string_view event_code,
                                           const journal::MovementSource& movement,
                                           std::vector<std::optional<journal::JournalLine>> lines) {
    auto entry = journal::journal_entry(event_code, movement.date, std::move(lines));
    if (entry) {
        entry->clock = movement.clock;
    }
    return entry;
}

}  // namespace

std::expected<std::vector<DerivedEntry>, CoreError> csh_journal_for_document(
    store::Connection& connection, const journal::SourceHead& head,
    types::CalendarDate entry_date) {
    if (head.doc_type == "expense") {
        return expense_entry(connection, head, entry_date);
    }
    if (head.doc_type == "money_transfer") {
        return transfer_entry(connection, head, entry_date);
    }
    if (head.doc_type == "supplier_refund" || head.doc_type == "supplier_payment") {
        return supplier_entry(connection, head, entry_date, head.doc_type == "supplier_refund");
    }
    return std::vector<DerivedEntry>();
}

std::expected<std::vector<DerivedEntry>, CoreError> csh_journal_for_payment_cheques(
    store::Connection& connection, std::string_view zone, const journal::SourceHead& head) {
    std::vector<DerivedEntry> entries;
    if (head.doc_type != "customer_payment") {
        return entries;
    }
    struct Cheque {
        types::Id id;
        types::Money amount;
    };
    const auto cheques = VILO_TRY(store::read_rows<CoreError>(
        connection, "SELECT id, amount FROM cheques WHERE payment_id = ?1 ORDER BY id",
        [](const store::Statement& row) -> std::expected<Cheque, CoreError> {
            return Cheque{VILO_TRY(row.column_value<types::Id>(0)),
                          VILO_TRY(row.column_value<types::Money>(1))};
        },
        head.id));
    for (const Cheque& cheque : cheques) {
        const auto in = VILO_TRY(
            journal::movement_source(connection, zone, stock::derive_id(cheque.id, "deposit_in")));
        const auto out = VILO_TRY(
            journal::movement_source(connection, zone, stock::derive_id(cheque.id, "deposit_out")));
        if (in && out) {
            if (auto entry = movement_entry(
                    "cheque_deposit", *in,
                    {journal::journal_line(in->account, cheque.amount, Side::Debit),
                     journal::journal_line(out->account, cheque.amount, Side::Credit)})) {
                entries.push_back(std::move(*entry));
            }
        }
        const auto returned = VILO_TRY(
            journal::movement_source(connection, zone, stock::derive_id(cheque.id, "returned")));
        if (!returned) {
            continue;
        }
        if (auto entry = movement_entry(
                "cheque_bounced", *returned,
                {party_line(PostingRole::Receivable, head.party_id, cheque.amount, Side::Debit),
                 journal::journal_line(returned->account, cheque.amount, Side::Credit)})) {
            entries.push_back(std::move(*entry));
        }
        if (head.ever_posted && head.cancelled_hlc) {
            const auto cancelled_on = adm_company::local_date_at(
                zone, static_cast<std::int64_t>(head.cancelled_hlc->wall_ms));
            if (auto entry = journal::journal_entry(
                    "cheque_bounce_cancelled", std::max(returned->date, cancelled_on),
                    {journal::journal_line(role(PostingRole::ChequesInHand), cheque.amount,
                                           Side::Debit),
                     party_line(PostingRole::Receivable, head.party_id, cheque.amount,
                                Side::Credit)})) {
                entry->clock = head.cancelled_hlc;
                entries.push_back(std::move(*entry));
            }
        }
    }
    struct Charge {
        types::Id party;
        types::Money amount;
        std::int64_t entry_date = 0;
    };
    const auto charges = VILO_TRY(store::read_rows<CoreError>(
        connection,
        "SELECT party_id, debit - credit, entry_date FROM party_ledger_entries\n"
        "    WHERE document_id = ?1 AND kind = 'cheque_charge' ORDER BY id",
        [](const store::Statement& row) -> std::expected<Charge, CoreError> {
            return Charge{VILO_TRY(row.column_value<types::Id>(0)),
                          VILO_TRY(row.column_value<types::Money>(1)),
                          VILO_TRY(row.column_value<std::int64_t>(2))};
        },
        head.id));
    for (const Charge& charge : charges) {
        if (auto entry = journal::journal_entry(
                "cheque_charge", adm_company::local_date_at(zone, charge.entry_date),
                {party_line(PostingRole::Receivable, charge.party, charge.amount, Side::Debit),
                 journal::journal_line(journal::AccountRef::expense_category(kBankChargesCategory),
                                       charge.amount, Side::Credit)})) {
            entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

}  // namespace vilo::core::csh
