// The purchasing component's schema and registration.

#include "vilo-core/pur/pur_component.h"

#include <memory>
#include <string>

#include "vilo-core/cus/name_text.h"
#include "vilo-store/transaction.h"
#include "vilo-types/try.h"

namespace vilo::core::pur {

namespace {

constexpr std::string_view kPurV1 = R"sql(
CREATE TABLE supplier_profiles (
    party_id BLOB PRIMARY KEY,
    payment_terms_days INTEGER NOT NULL DEFAULT 0,
    default_currency TEXT NOT NULL,
    tax_id TEXT,
    supplier_notes TEXT,
    is_active_supplier INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE supplier_items (
    party_id BLOB NOT NULL,
    item_id BLOB NOT NULL,
    supplier_code TEXT,
    lead_time_days INTEGER,
    last_cost INTEGER,
    last_cost_currency TEXT,
    last_purchase_date INTEGER,
    last_qty INTEGER,
    last_grn_id BLOB,
    last_grn_hlc BLOB,
    PRIMARY KEY (party_id, item_id)
);
CREATE INDEX supplier_items_item ON supplier_items(item_id);
CREATE TABLE supplier_items_lww (
    entity_id BLOB NOT NULL,
    field TEXT NOT NULL,
    hlc BLOB NOT NULL,
    PRIMARY KEY (entity_id, field)
);
CREATE TABLE pur_doc_ext (
    document_id BLOB PRIMARY KEY,
    supplier_ref TEXT,
    is_opening INTEGER NOT NULL DEFAULT 0,
    settlement TEXT CHECK (settlement IN ('reduce_balance', 'refund')),
    apply_to_bill_id BLOB
);
CREATE TABLE supplier_balances (
    party_id BLOB PRIMARY KEY,
    billed INTEGER NOT NULL DEFAULT 0,
    paid INTEGER NOT NULL DEFAULT 0,
    debited INTEGER NOT NULL DEFAULT 0,
    refunded INTEGER NOT NULL DEFAULT 0,
    balance INTEGER NOT NULL DEFAULT 0,
    currency TEXT NOT NULL,
    last_purchase_date INTEGER
);
CREATE INDEX party_ledger_role ON party_ledger_entries(party_id, role);
CREATE TABLE pur_draft_lww (
    entity_id BLOB NOT NULL,
    field TEXT NOT NULL,
    hlc BLOB NOT NULL,
    PRIMARY KEY (entity_id, field)
);
CREATE TABLE supplier_allocations (
    id BLOB PRIMARY KEY,
    payment_id BLOB NOT NULL,
    bill_id BLOB NOT NULL,
    amount INTEGER NOT NULL,
    hlc BLOB NOT NULL
);
CREATE INDEX supplier_allocations_bill ON supplier_allocations(bill_id);
CREATE INDEX supplier_allocations_payment ON supplier_allocations(payment_id);
)sql";

// Free goods count as received only while the business setting says so; the view reads the
// setting itself, so a change takes effect at once.
constexpr std::string_view kPurV3 = R"sql(
ALTER TABLE pur_doc_ext ADD COLUMN expected_date INTEGER;
CREATE INDEX pur_doc_ext_expected ON pur_doc_ext(expected_date);
CREATE TABLE po_line_progress (
    po_line_id BLOB PRIMARY KEY,
    po_id BLOB NOT NULL,
    item_id BLOB NOT NULL,
    ordered_qty INTEGER NOT NULL,
    received_qty INTEGER NOT NULL DEFAULT 0,
    free_qty INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX po_line_progress_po ON po_line_progress(po_id);
CREATE INDEX po_line_progress_item ON po_line_progress(item_id);
CREATE VIEW po_line_state AS
    SELECT p.po_line_id, p.po_id, p.item_id, p.ordered_qty,
        p.received_qty + CASE WHEN (SELECT s.value_json FROM settings s
            WHERE s.key = 'pur.po.count_free') = 'true' THEN p.free_qty ELSE 0 END AS received
    FROM po_line_progress p;
CREATE VIEW purchase_order_state AS
    SELECT po_id AS document_id,
        MAX(received > 0) AS any_received,
        MIN(received >= ordered_qty) AS all_received,
        MAX(received > ordered_qty) AS over_received
    FROM po_line_state GROUP BY po_id;
)sql";

constexpr std::string_view kPurV4 = R"sql(
ALTER TABLE pur_doc_ext ADD COLUMN three_way_status TEXT
    CHECK (three_way_status IN ('ok', 'warned', 'overridden'));
ALTER TABLE pur_doc_ext ADD COLUMN three_way_by BLOB;
)sql";

constexpr std::string_view kPurV5 = R"sql(
CREATE TABLE pur_po_sends (
    id BLOB PRIMARY KEY,
    document_id BLOB NOT NULL,
    party_id BLOB NOT NULL,
    channel TEXT NOT NULL CHECK (channel IN ('email', 'sms', 'whatsapp')),
    sent_by BLOB,
    sent_at INTEGER NOT NULL,
    hlc BLOB NOT NULL
);
CREATE INDEX pur_po_sends_doc ON pur_po_sends(document_id);
)sql";

constexpr std::string_view kPurV6 = R"sql(
CREATE TABLE pur_grn_batches (
    grn_id BLOB NOT NULL,
    line_id BLOB NOT NULL,
    batch_no TEXT NOT NULL,
    expiry_date TEXT,
    updated_hlc BLOB NOT NULL,
    PRIMARY KEY (grn_id, line_id)
);
)sql";

constexpr std::string_view kWalkInName = "Walk-in supplier";

std::expected<void, store::SqliteError> seed_step(store::Transaction& transaction) {
    return seed_walk_in_supplier(transaction.connection());
}

}  // namespace

std::vector<store::Migration> pur_migrations() {
    const std::string component(kPurComponent);
    return {
        {component, 1, std::string(kPurV1)}, {component, 2, store::MigrationFunction(seed_step)},
        {component, 3, std::string(kPurV3)}, {component, 4, std::string(kPurV4)},
        {component, 5, std::string(kPurV5)}, {component, 6, std::string(kPurV6)},
    };
}

std::expected<void, store::SqliteError> seed_walk_in_supplier(store::Connection& connection) {
    const auto currency = VILO_TRY(connection.query_value<std::optional<std::string>>(
        "SELECT currency FROM company WHERE id = 1"));
    const std::string code = currency && *currency ? **currency : std::string("LKR");
    VILO_TRY(connection.execute(
        "INSERT OR IGNORE INTO parties(id, code, kind, name, name_norm, is_supplier, is_system, "
        "active)\n"
        "    VALUES (?1, 'WALK-IN-SUP', 'business', ?2, ?3, 1, 1, 1)",
        kWalkInSupplierId, kWalkInName, cus::normalize_party_name(kWalkInName)));
    VILO_TRY(connection.execute(
        "INSERT OR IGNORE INTO supplier_profiles(party_id, default_currency) VALUES (?1, ?2)",
        kWalkInSupplierId, code));
    return {};
}

std::expected<void, store::SqliteError> reset_purchasing_tables(store::Connection& connection) {
    VILO_TRY(
        connection.exec("DELETE FROM supplier_profiles; DELETE FROM supplier_items;\n"
                        "DELETE FROM supplier_items_lww; DELETE FROM pur_doc_ext; DELETE FROM "
                        "supplier_balances;\n"
                        "DELETE FROM supplier_allocations;"));
    return seed_walk_in_supplier(connection);
}

std::vector<std::string_view> PurchasingBaseProjection::kinds() const {
    return {};
}

std::expected<engine::ProjectionOutcome, engine::CoreError> PurchasingBaseProjection::apply(
    engine::WriteContext&, const oplog::Envelope&) const {
    return engine::ProjectionOutcome::applied();
}

std::expected<void, engine::CoreError> PurchasingBaseProjection::reset(
    engine::WriteContext& ctx) const {
    VILO_TRY(reset_purchasing_tables(ctx.connection()));
    return {};
}

void register_pur_component(engine::ComponentRegistry& registry) {
    registry.add_migrations(pur_migrations());
    registry.add_lww_table("supplier_items_lww");
    registry.add_lww_table("pur_draft_lww");
    registry.add_projection(std::make_shared<PurchasingBaseProjection>());
    // Then, in this order, each with its kinds and projections as purchasing brings them:
    // suppliers, goods received notes, supplier bills, supplier payments (the cash area's),
    // debit notes and purchase orders; then "pur.po.converted" ("pur.grn.post", schema 1, a
    // fact, audited) and "pur.po.sent" ("pur.po.manage", schema 1, a fact, not audited), each
    // registered together with its projection. Until then their operations stay parked.
}

}  // namespace vilo::core::pur
