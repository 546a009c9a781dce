// The cash component's migration steps and the received-cheque totals.

#include "vilo-core/csh/csh_schema.h"

#include <string>

namespace vilo::core::csh {

namespace {

constexpr std::string_view kCshV1 = R"sql(
-- The owner's review of a closed register session; the review of the latest clock wins.
CREATE TABLE shift_reviews (
    shift_id BLOB PRIMARY KEY,
    note TEXT,
    reviewed INTEGER NOT NULL DEFAULT 0,
    reviewed_by BLOB,
    reviewed_hlc BLOB
);
)sql";

constexpr std::string_view kCshV2 = R"sql(
CREATE TABLE expense_categories (
    id BLOB PRIMARY KEY,
    name TEXT NOT NULL,
    active INTEGER NOT NULL DEFAULT 1,
    updated_hlc BLOB
);
CREATE TABLE expense_ext (
    document_id BLOB PRIMARY KEY,
    category_id BLOB,
    payee TEXT NOT NULL DEFAULT '',
    account_id BLOB NOT NULL,
    tax_class_id BLOB,
    tax_amount INTEGER NOT NULL DEFAULT 0,
    template_id BLOB,
    period_key TEXT,
    override_by BLOB
);
CREATE INDEX expense_ext_template ON expense_ext(template_id, period_key);
CREATE TABLE attachments (
    id BLOB PRIMARY KEY,
    owner_kind TEXT NOT NULL,
    owner_id BLOB NOT NULL,
    blob_hash TEXT NOT NULL,
    mime TEXT NOT NULL,
    size INTEGER NOT NULL,
    filename TEXT NOT NULL
);
CREATE INDEX attachments_owner ON attachments(owner_kind, owner_id);
CREATE TABLE expense_templates (
    id BLOB PRIMARY KEY,
    name TEXT NOT NULL,
    category_id BLOB,
    payee TEXT NOT NULL DEFAULT '',
    description TEXT NOT NULL DEFAULT '',
    amount INTEGER NOT NULL,
    account_id BLOB NOT NULL,
    schedule_kind TEXT NOT NULL CHECK (schedule_kind IN ('monthly', 'weekly')),
    schedule_day INTEGER NOT NULL,
    active INTEGER NOT NULL DEFAULT 1,
    updated_hlc BLOB
);
)sql";

constexpr std::string_view kCshV3 = R"sql(
-- Received cheques: each step is an event, and the row's status is settled from all of them.
CREATE TABLE cheques (
    id BLOB PRIMARY KEY,
    payment_id BLOB NOT NULL,
    party_id BLOB NOT NULL,
    number TEXT NOT NULL,
    bank TEXT NOT NULL,
    branch TEXT NOT NULL,
    cheque_date INTEGER NOT NULL,
    amount INTEGER NOT NULL,
    currency TEXT NOT NULL,
    hold_account_id BLOB NOT NULL,
    status TEXT NOT NULL CHECK (status IN ('in_hand', 'deposited', 'cleared', 'bounced', 'void')),
    status_rank INTEGER NOT NULL,
    bank_account_id BLOB,
    deposit_id BLOB,
    conflict_hlc BLOB
);
CREATE INDEX cheques_status ON cheques(status, cheque_date);
CREATE INDEX cheques_party ON cheques(party_id, status);
CREATE INDEX cheques_payment ON cheques(payment_id);
CREATE TABLE cheque_events (
    id BLOB PRIMARY KEY,
    cheque_id BLOB NOT NULL,
    kind TEXT NOT NULL,
    hlc BLOB NOT NULL,
    user_id BLOB,
    date INTEGER NOT NULL,
    bank_account_id BLOB,
    deposit_id BLOB,
    reason TEXT
);
CREATE INDEX cheque_events_cheque ON cheque_events(cheque_id, hlc);
CREATE INDEX cheque_events_date ON cheque_events(kind, date);
CREATE TABLE cheque_deposits (
    id BLOB PRIMARY KEY,
    bank_account_id BLOB NOT NULL,
    slip_ref TEXT NOT NULL,
    date INTEGER NOT NULL,
    hlc BLOB NOT NULL,
    user_id BLOB
);
)sql";

constexpr std::string_view kCshV6 = R"sql(
-- Cheques the business writes; the status is settled from the events as for received ones.
CREATE TABLE issued_cheques (
    id BLOB PRIMARY KEY,
    payment_id BLOB NOT NULL,
    party_id BLOB NOT NULL,
    account_id BLOB NOT NULL,
    number TEXT NOT NULL,
    payee TEXT NOT NULL,
    cheque_date INTEGER NOT NULL,
    amount INTEGER NOT NULL,
    currency TEXT NOT NULL,
    hlc BLOB NOT NULL,
    status TEXT NOT NULL CHECK (status IN ('issued', 'presented', 'cleared', 'cancelled')),
    status_rank INTEGER NOT NULL,
    conflict_hlc BLOB
);
CREATE INDEX issued_cheques_number ON issued_cheques(account_id, number);
CREATE INDEX issued_cheques_payment ON issued_cheques(payment_id);
CREATE INDEX issued_cheques_status ON issued_cheques(status, cheque_date);
CREATE TABLE issued_cheque_events (
    id BLOB PRIMARY KEY,
    cheque_id BLOB NOT NULL,
    kind TEXT NOT NULL,
    hlc BLOB NOT NULL,
    user_id BLOB,
    date INTEGER NOT NULL,
    reason TEXT
);
CREATE INDEX issued_cheque_events_cheque ON issued_cheque_events(cheque_id, hlc);
)sql";

constexpr std::string_view kCshV7 = R"sql(
-- One cheque leaf layout per money account; the layout of the latest clock wins.
CREATE TABLE cheque_layouts (
    account_id BLOB PRIMARY KEY,
    layout BLOB NOT NULL,
    hlc BLOB NOT NULL
);
)sql";

constexpr std::string_view kCshV8 = R"sql(
-- What was learned about QR and mobile-money payments; a payment's status is settled again
-- from all of its events after every change.
CREATE TABLE digital_events (
    id BLOB PRIMARY KEY,
    payment_id BLOB NOT NULL,
    kind TEXT NOT NULL,
    hlc BLOB NOT NULL,
    user_id BLOB,
    provider_txn_ref TEXT,
    note TEXT,
    reason TEXT,
    outcome TEXT,
    expense_id BLOB
);
CREATE INDEX digital_events_payment ON digital_events(payment_id, hlc);
CREATE INDEX digital_events_expense ON digital_events(expense_id);
)sql";

}  // namespace

std::vector<store::Migration> csh_migrations() {
    const std::string component(kCshComponent);
    return {
        {component, 1, std::string(kCshV1)}, {component, 2, std::string(kCshV2)},
        {component, 3, std::string(kCshV3)}, {component, 6, std::string(kCshV6)},
        {component, 7, std::string(kCshV7)}, {component, 8, std::string(kCshV8)},
    };
}

void register_csh_schema(engine::ComponentRegistry& registry) {
    registry.add_migrations(csh_migrations());
}

std::expected<CountAndSum, CoreError> csh_cheque_event_totals(store::Connection& connection,
                                                              std::string_view kind,
                                                              std::int64_t start_ms,
                                                              std::int64_t end_ms) {
    return count_and_sum(
        connection,
        "SELECT COUNT(*), COALESCE(SUM(c.amount), 0) FROM cheques c\n"
        "    WHERE (?1 != 'received' OR c.status != 'void') AND EXISTS(SELECT 1 FROM cheque_events "
        "e\n"
        "    WHERE e.cheque_id = c.id AND e.kind = ?1 AND e.date >= ?2 AND e.date < ?3)",
        kind, start_ms, end_ms);
}

std::expected<CountAndSum, CoreError> csh_cheques_in_hand_totals(store::Connection& connection) {
    return count_and_sum(
        connection,
        "SELECT COUNT(*), COALESCE(SUM(amount), 0) FROM cheques WHERE status = 'in_hand'");
}

}  // namespace vilo::core::csh
