// The journal entries of cash documents, as the accounting core's derivation asks for them.
//
// Expenses, transfers, supplier payments and supplier refunds get one entry each from their
// document and its movements; the cheques of a customer payment get an entry for each deposit,
// bounce and bounce undone by the payment's cancellation, and one for each bank charge
// recharged to the customer. The derivers only build entries: accounting resolves the
// references, balances, numbers and stores them, and writes the generic reversal entry of a
// cancelled or reversed document itself.
//
// Money accounts are named by their ledger references. A movement that should name the account
// but is missing gives the reference "money:" and its kind, so the entry keeps its other lines
// and the next derivation, once the movement is there, uses the account. Dates of instants are
// the company zone's dates at those instants, by the zone's own rules.
#pragma once

#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/journal/journal_entry.h"
#include "vilo-store/connection.h"
#include "vilo-types/calendar_date.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"

namespace vilo::core::csh {

using engine::CoreError;

// The built-in expense category of bank charges.
inline const types::Id kBankChargesCategory{6101};

// The entry of an "expense", "money_transfer", "supplier_refund" or "supplier_payment"
// document dated `entry_date`; none for any other type or when every line vanishes.
std::expected<std::vector<journal::DerivedEntry>, CoreError> csh_journal_for_document(
    store::Connection& connection, const journal::SourceHead& head, types::CalendarDate entry_date);

// The entries of the cheques of a "customer_payment" (none for other types), dated in `zone`.
std::expected<std::vector<journal::DerivedEntry>, CoreError> csh_journal_for_payment_cheques(
    store::Connection& connection, std::string_view zone, const journal::SourceHead& head);

}  // namespace vilo::core::csh
