// The inventory component's migration steps.
#include "vilo-core/inv/inv_schema.h"

#include <string>

#include "vilo-store/transaction.h"
#include "vilo-types/try.h"

namespace vilo::core::inv {

namespace {

constexpr std::string_view kInvV1 = R"sql(
CREATE TABLE categories (
    id BLOB PRIMARY KEY,
    parent_id BLOB REFERENCES categories(id),
    code TEXT NOT NULL,
    name TEXT NOT NULL,
    active INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX categories_parent ON categories(parent_id);
CREATE TABLE categories_lww (
    entity_id BLOB NOT NULL,
    field TEXT NOT NULL,
    hlc BLOB NOT NULL,
    PRIMARY KEY (entity_id, field)
);
CREATE TABLE brands (
    id BLOB PRIMARY KEY,
    name TEXT NOT NULL,
    active INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE brands_lww (
    entity_id BLOB NOT NULL,
    field TEXT NOT NULL,
    hlc BLOB NOT NULL,
    PRIMARY KEY (entity_id, field)
);
CREATE TABLE units (
    id BLOB PRIMARY KEY,
    code TEXT NOT NULL,
    name TEXT NOT NULL,
    allows_decimal INTEGER NOT NULL
);
CREATE INDEX units_code ON units(lower(code));
CREATE TABLE items (
    id BLOB PRIMARY KEY,
    code TEXT NOT NULL,
    name TEXT NOT NULL,
    name_alt1 TEXT,
    name_alt2 TEXT,
    search_text TEXT NOT NULL,
    category_id BLOB,
    brand_id BLOB,
    description TEXT,
    item_type TEXT NOT NULL,
    tax_class_id BLOB NOT NULL,
    base_unit_id BLOB NOT NULL,
    retail_price INTEGER NOT NULL,
    currency TEXT NOT NULL,
    photo_hash BLOB,
    parent_item_id BLOB,
    variant_attrs_json TEXT,
    tracking TEXT NOT NULL DEFAULT 'none',
    min_qty INTEGER,
    max_qty INTEGER,
    reorder_qty INTEGER,
    preferred_supplier_id BLOB,
    shelf_location TEXT,
    active INTEGER NOT NULL DEFAULT 1,
    created_hlc BLOB NOT NULL,
    updated_hlc BLOB NOT NULL,
    updated_by BLOB
);
CREATE INDEX items_code ON items(code);
CREATE INDEX items_category ON items(category_id);
CREATE INDEX items_supplier ON items(preferred_supplier_id);
CREATE VIRTUAL TABLE items_fts USING fts5(
    item_id UNINDEXED,
    search_text,
    tokenize = "unicode61 remove_diacritics 2 categories 'L* N* Co M*'",
    prefix = '1 2 3'
);
CREATE TABLE items_lww (
    entity_id BLOB NOT NULL,
    field TEXT NOT NULL,
    hlc BLOB NOT NULL,
    PRIMARY KEY (entity_id, field)
);
CREATE TABLE item_units (
    item_id BLOB NOT NULL,
    unit_id BLOB NOT NULL,
    factor_milli INTEGER NOT NULL CHECK (factor_milli > 0),
    retail_price INTEGER,
    is_purchase_default INTEGER NOT NULL DEFAULT 0,
    is_sale_default INTEGER NOT NULL DEFAULT 0,
    active INTEGER NOT NULL DEFAULT 1,
    hlc BLOB NOT NULL,
    PRIMARY KEY (item_id, unit_id)
);
CREATE TABLE item_barcodes (
    id BLOB PRIMARY KEY,
    item_id BLOB NOT NULL,
    unit_id BLOB,
    code TEXT NOT NULL,
    symbology TEXT NOT NULL,
    internal INTEGER NOT NULL,
    active INTEGER NOT NULL DEFAULT 1,
    active_hlc BLOB
);
CREATE INDEX item_barcodes_code ON item_barcodes(code);
CREATE INDEX item_barcodes_item ON item_barcodes(item_id);
CREATE TABLE label_queue (
    id BLOB PRIMARY KEY,
    item_id BLOB NOT NULL,
    unit_id BLOB,
    barcode_id BLOB,
    copies INTEGER NOT NULL,
    source TEXT NOT NULL,
    source_id BLOB,
    queued_by BLOB,
    queued_hlc BLOB NOT NULL,
    active INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE price_changes (
    id BLOB PRIMARY KEY,
    applied_hlc BLOB NOT NULL,
    user_id BLOB,
    scope_json TEXT NOT NULL,
    method TEXT NOT NULL,
    value INTEGER NOT NULL,
    rounding TEXT NOT NULL,
    item_count INTEGER NOT NULL
);
CREATE TABLE price_change_lines (
    price_change_id BLOB,
    item_id BLOB,
    unit_id BLOB,
    old_price INTEGER,
    new_price INTEGER
);
CREATE VIEW v_low_stock AS
    SELECT i.id AS item_id, COALESCE(b.on_hand, 0) AS on_hand, i.min_qty AS min_qty
    FROM items i LEFT JOIN stock_balances b ON b.item_id = i.id
    WHERE i.active = 1 AND i.item_type = 'stock' AND i.min_qty IS NOT NULL
      AND COALESCE(b.on_hand, 0) <= i.min_qty;
)sql";

constexpr std::string_view kInvV3 = "CREATE INDEX items_code_lower ON items(lower(code));";

constexpr std::string_view kInvV4 = R"sql(
ALTER TABLE item_units ADD COLUMN price_hlc BLOB NOT NULL DEFAULT x'';
UPDATE item_units SET price_hlc = hlc;
)sql";

constexpr std::string_view kInvV5 = R"sql(
ALTER TABLE items ADD COLUMN photo_size INTEGER;
CREATE TABLE item_photo_blobs (
    hash BLOB PRIMARY KEY,
    size INTEGER NOT NULL
) WITHOUT ROWID;
)sql";

constexpr std::string_view kInvV6 = R"sql(
CREATE TABLE stock_takes (
    id BLOB PRIMARY KEY,
    number TEXT NOT NULL,
    device_id BLOB NOT NULL,
    scope TEXT NOT NULL CHECK (scope IN ('all','category','location')),
    scope_ids_json TEXT NOT NULL,
    snapshot_hlc BLOB NOT NULL,
    status TEXT NOT NULL CHECK (status IN ('in_progress','posted','cancelled')),
    status_rank INTEGER NOT NULL,
    status_hlc BLOB,
    started_by BLOB,
    started_at INTEGER NOT NULL,
    posted_hlc BLOB,
    posted_at INTEGER,
    posted_by BLOB,
    unsynced_json TEXT,
    cancel_reason TEXT
);
CREATE INDEX stock_takes_status ON stock_takes(status);
CREATE TABLE stock_take_expected (
    stock_take_id BLOB NOT NULL,
    item_id BLOB NOT NULL,
    expected_qty INTEGER NOT NULL,
    PRIMARY KEY (stock_take_id, item_id)
);
CREATE TABLE stock_take_counts (
    id BLOB PRIMARY KEY,
    stock_take_id BLOB NOT NULL,
    item_id BLOB NOT NULL,
    counter_user_id BLOB NOT NULL,
    counted_qty INTEGER NOT NULL,
    counted_hlc BLOB NOT NULL,
    area_split INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX stock_take_counts_item ON stock_take_counts(stock_take_id, item_id, counted_hlc);
)sql";

constexpr std::string_view kInvV7 = R"sql(
CREATE TABLE stock_take_known (
    stock_take_id BLOB NOT NULL,
    device_id BLOB NOT NULL,
    hlc BLOB NOT NULL,
    PRIMARY KEY (stock_take_id, device_id)
);
ALTER TABLE stock_take_counts ADD COLUMN counted_at INTEGER;
)sql";

constexpr std::string_view kInvV8 = R"sql(
CREATE TABLE batches (
    id BLOB PRIMARY KEY,
    item_id BLOB NOT NULL,
    batch_no TEXT NOT NULL,
    expiry_date TEXT
);
CREATE INDEX batches_item_expiry ON batches(item_id, expiry_date);
CREATE TABLE batch_moves (
    movement_id BLOB NOT NULL,
    batch_id BLOB NOT NULL,
    item_id BLOB NOT NULL,
    qty INTEGER NOT NULL,
    device_id BLOB NOT NULL,
    document_id BLOB,
    source_movement_id BLOB,
    pick_no INTEGER NOT NULL,
    PRIMARY KEY (movement_id, device_id, pick_no)
);
CREATE INDEX batch_moves_item ON batch_moves(item_id);
CREATE INDEX batch_moves_doc ON batch_moves(document_id);
CREATE INDEX batch_moves_source ON batch_moves(source_movement_id);
CREATE TABLE batch_mirrors (
    back_movement_id BLOB NOT NULL,
    device_id BLOB NOT NULL,
    src_movement_id BLOB NOT NULL,
    document_id BLOB,
    PRIMARY KEY (back_movement_id, device_id)
);
CREATE INDEX batch_mirrors_src ON batch_mirrors(src_movement_id);
CREATE VIEW batch_direct AS
    SELECT bm.* FROM batch_moves bm
    JOIN stock_movements sm ON sm.id = bm.movement_id AND sm.device_id = bm.device_id;
CREATE VIEW batch_given AS
    SELECT g.* FROM batch_direct g
    WHERE g.source_movement_id IS NULL
       OR EXISTS (SELECT 1 FROM batch_direct s
                  WHERE s.movement_id = g.source_movement_id AND s.batch_id = g.batch_id);
CREATE VIEW batch_live AS
    SELECT movement_id, batch_id, item_id, qty, device_id, document_id, source_movement_id,
           pick_no
    FROM batch_given
    UNION ALL
    SELECT m.back_movement_id, g.batch_id, g.item_id, -g.qty, m.device_id, m.document_id,
           m.src_movement_id, g.pick_no
    FROM batch_mirrors m
    JOIN stock_movements sm ON sm.id = m.back_movement_id AND sm.device_id = m.device_id
    JOIN batch_given g ON g.movement_id = m.src_movement_id;
CREATE VIEW batch_balances AS
    SELECT batch_id, item_id, SUM(qty) AS on_hand FROM batch_live GROUP BY batch_id, item_id;
)sql";

std::expected<void, store::SqliteError> seed_step(store::Transaction& transaction) {
    return seed_units(transaction.connection());
}

}  // namespace

const std::array<BuiltInUnit, 14> kBuiltInUnits = {{
    {types::Id(1001), "pcs", "Pieces", false},
    {types::Id(1002), "kg", "Kilogram", true},
    {types::Id(1003), "g", "Gram", true},
    {types::Id(1004), "m", "Metre", true},
    {types::Id(1005), "cm", "Centimetre", true},
    {types::Id(1006), "l", "Litre", true},
    {types::Id(1007), "ml", "Millilitre", true},
    {types::Id(1008), "bag", "Bag", false},
    {types::Id(1009), "box", "Box", false},
    {types::Id(1010), "tin", "Tin", false},
    {types::Id(1011), "roll", "Roll", false},
    {types::Id(1012), "length", "Length", false},
    {types::Id(1013), "pack", "Pack", false},
    {types::Id(1014), "dozen", "Dozen", false},
}};

std::vector<store::Migration> inv_migrations() {
    const std::string component(kInvComponent);
    return {
        {component, 1, std::string(kInvV1)}, {component, 2, store::MigrationFunction(seed_step)},
        {component, 3, std::string(kInvV3)}, {component, 4, std::string(kInvV4)},
        {component, 5, std::string(kInvV5)}, {component, 6, std::string(kInvV6)},
        {component, 7, std::string(kInvV7)}, {component, 8, std::string(kInvV8)},
    };
}

std::expected<void, store::SqliteError> seed_units(store::Connection& connection) {
    for (const BuiltInUnit& unit : kBuiltInUnits) {
        VILO_TRY(connection.execute(
            "INSERT OR IGNORE INTO units(id, code, name, allows_decimal) VALUES (?1, ?2, ?3, ?4)",
            unit.id, unit.code, unit.name, unit.allows_decimal));
    }
    return {};
}

}  // namespace vilo::core::inv
