// The point-of-sale migration steps and payment methods.

#include "vilo-core/pos/pos_schema.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "vilo-core/money/money_movements.h"
#include "vilo-store/transaction.h"
#include "vilo-types/try.h"

namespace vilo::core::pos {

namespace {

constexpr std::string_view kPosV1 = R"sql(
-- The till's own records. Receipts, returns and their documents live in the shared document
-- tables, and a cashier's open bill in the PC's local settings, not here.
-- Digital payments keep their events with the cash area and are settled from them.
-- Resumptions of held bills, bill cancellations and reprints are logs keyed by what made
-- them: applying an operation twice adds nothing.
CREATE TABLE pos_shifts (
    id BLOB PRIMARY KEY,
    number TEXT NOT NULL,
    device_id BLOB NOT NULL,
    register_account_id BLOB NOT NULL,
    opened_by BLOB NOT NULL,
    opened_hlc BLOB NOT NULL,
    opening_float INTEGER NOT NULL,
    closed_by BLOB,
    closed_hlc BLOB,
    expected_cash INTEGER,
    counted_cash INTEGER,
    difference INTEGER,
    difference_reason TEXT,
    status TEXT NOT NULL,
    status_rank INTEGER NOT NULL,
    z_report_json TEXT
);
CREATE INDEX pos_shifts_device_status ON pos_shifts(device_id, status);
CREATE TABLE pos_cash_counts (
    shift_id BLOB NOT NULL,
    phase TEXT NOT NULL CHECK (phase IN ('open', 'close')),
    denomination INTEGER NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY (shift_id, phase, denomination)
);
CREATE TABLE pos_cash_moves (
    id BLOB PRIMARY KEY,
    shift_id BLOB NOT NULL,
    number TEXT,
    direction TEXT,
    amount INTEGER,
    category_id BLOB,
    note TEXT,
    user_id BLOB,
    hlc BLOB,
    category TEXT
);
CREATE INDEX pos_cash_moves_shift ON pos_cash_moves(shift_id);
CREATE TABLE pos_held_bills (
    id BLOB PRIMARY KEY,
    number TEXT NOT NULL,
    device_id BLOB NOT NULL,
    cashier_id BLOB,
    customer_id BLOB,
    lines_json TEXT NOT NULL,
    bill_discount_json TEXT,
    total INTEGER NOT NULL,
    note TEXT,
    held_hlc BLOB NOT NULL,
    status TEXT NOT NULL,
    status_rank INTEGER NOT NULL,
    resumed_by BLOB,
    resumed_device BLOB,
    resume_count INTEGER NOT NULL DEFAULT 0,
    shift_id BLOB
);
CREATE INDEX pos_held_status ON pos_held_bills(status, held_hlc);
CREATE TABLE pos_held_resumes (
    held_id BLOB NOT NULL,
    hlc BLOB NOT NULL,
    device_id BLOB NOT NULL,
    user_id BLOB,
    PRIMARY KEY (held_id, hlc)
);
CREATE TABLE pos_voids (
    id BLOB PRIMARY KEY,
    shift_id BLOB,
    user_id BLOB,
    item_id BLOB,
    qty INTEGER,
    line_total INTEGER,
    reason TEXT,
    hlc BLOB
);
CREATE INDEX pos_voids_shift ON pos_voids(shift_id);
CREATE TABLE pos_drawer_opens (
    id BLOB PRIMARY KEY,
    shift_id BLOB,
    user_id BLOB,
    reason TEXT,
    hlc BLOB
);
CREATE INDEX pos_drawer_opens_shift ON pos_drawer_opens(shift_id);
CREATE TABLE pos_bill_cancels (
    id BLOB PRIMARY KEY,
    shift_id BLOB,
    user_id BLOB,
    line_count INTEGER,
    total INTEGER,
    reason TEXT,
    hlc BLOB
);
CREATE TABLE pos_reprints (
    id BLOB PRIMARY KEY,
    document_id BLOB NOT NULL,
    user_id BLOB,
    hlc BLOB
);
CREATE INDEX pos_reprints_doc ON pos_reprints(document_id);
CREATE TABLE payment_methods (
    code TEXT PRIMARY KEY,
    name_key TEXT NOT NULL,
    kind TEXT NOT NULL,
    money_account_id BLOB,
    requires_reference INTEGER NOT NULL,
    opens_drawer INTEGER NOT NULL,
    active INTEGER NOT NULL DEFAULT 1,
    sort INTEGER
);
CREATE TABLE digital_payments (
    id BLOB PRIMARY KEY,
    account_id BLOB NOT NULL,
    provider_kind TEXT,
    method TEXT,
    reference TEXT,
    provider_txn_ref TEXT,
    amount INTEGER NOT NULL,
    currency TEXT,
    source_doc_id BLOB,
    received_hlc BLOB,
    status TEXT NOT NULL,
    status_rank INTEGER NOT NULL,
    note TEXT
);
CREATE INDEX digital_payments_status ON digital_payments(status, received_hlc);
CREATE INDEX digital_payments_doc ON digital_payments(source_doc_id);
CREATE TABLE pos_quick_buttons (
    id BLOB PRIMARY KEY,
    category_label TEXT NOT NULL,
    position INTEGER NOT NULL,
    item_id BLOB NOT NULL,
    unit_id BLOB,
    label TEXT,
    photo_hash BLOB,
    active INTEGER NOT NULL DEFAULT 1,
    hlc BLOB
);
)sql";

constexpr std::string_view kPosV3 = R"sql(
-- A payment written off twice by PCs apart is a conflict, marked with the second clock;
-- unmatched ranks 10.
ALTER TABLE digital_payments ADD COLUMN conflict_hlc BLOB;
UPDATE digital_payments SET status_rank = 10 WHERE status = 'unmatched';
-- Until now a voided sale left its payment unmatched; a PC that replays the void reads it void.
UPDATE digital_payments SET status = 'void', status_rank = 9
    WHERE source_doc_id IN (SELECT id FROM documents WHERE status IN ('voided', 'cancelled'));
)sql";

struct MethodRow {
    std::string_view kind;
    bool requires_reference;
    bool opens_drawer;
};

// By variant: cash, card, qr, mobile money, credit, store credit.
constexpr std::array<MethodRow, 6> kMethodRows = {{
    {"cash", false, true},
    {"card", true, false},
    {"digital", true, false},
    {"digital", true, false},
    {"credit", false, false},
    {"store_credit", false, false},
}};

constexpr std::array<std::string_view, 6> kMethodTexts = {"cash",         "card",   "qr",
                                                          "mobile_money", "credit", "store_credit"};

std::expected<void, store::SqliteError> seed_payment_methods(store::Transaction& tx) {
    for (std::size_t i = 0; i < kMethodRows.size(); ++i) {
        std::string name_key = "pos-pay-" + std::string(kMethodTexts[i]);
        std::replace(name_key.begin(), name_key.end(), '_', '-');
        VILO_TRY(tx.connection().execute(
            "INSERT OR IGNORE INTO payment_methods(code, name_key, kind, requires_reference,\n"
            "    opens_drawer, sort) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
            kMethodTexts[i], name_key, kMethodRows[i].kind, kMethodRows[i].requires_reference,
            kMethodRows[i].opens_drawer, static_cast<std::int64_t>(i + 1)));
    }
    return {};
}

}  // namespace

std::vector<store::Migration> pos_migrations() {
    const std::string component(kPosComponent);
    return {
        {component, 1, std::string(kPosV1)},
        {component, 2, store::MigrationFunction(seed_payment_methods)},
        {component, 3, std::string(kPosV3)},
    };
}

std::string_view payment_method_text(records::PaymentMethod method) {
    return kMethodTexts[static_cast<std::size_t>(method)];
}

std::optional<records::PaymentMethod> parse_payment_method(std::string_view text) {
    for (std::size_t i = 0; i < kMethodTexts.size(); ++i) {
        if (kMethodTexts[i] == text) {
            return static_cast<records::PaymentMethod>(i);
        }
    }
    return std::nullopt;
}

types::Money sum_payments_of_method(std::span<const doc::DocumentPayment> payments,
                                    records::PaymentMethod method) {
    if (method != records::PaymentMethod::Credit && method != records::PaymentMethod::StoreCredit) {
        return types::Money(0);
    }
    types::Money sum;
    for (const doc::DocumentPayment& payment : payments) {
        if (payment.method == payment_method_text(method)) {
            sum = money::wrapping_add(sum, payment.amount);
        }
    }
    return sum;
}

}  // namespace vilo::core::pos
