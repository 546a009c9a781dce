// The item operations' projections and the search index upkeep.
#include "vilo-core/inv/item_events.h"

#include <memory>

#include "vilo-core/engine/lww.h"
#include "vilo-core/inv/search_text.h"
#include "vilo-core/numbering/number_series.h"
#include "vilo-core/records/item_records.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::inv {

namespace {

using engine::CoreError;
using engine::ProjectionOutcome;
namespace rec = records;

constexpr std::string_view kItemEdit = "inv.item.edit";

// The replicated columns of `items` with their update statements: the only SQL a field name
// ever selects.
constexpr LwwColumn kItemColumns[] = {
    {"code", "UPDATE items SET code = ?1 WHERE id = ?2"},
    {"name", "UPDATE items SET name = ?1 WHERE id = ?2"},
    {"name_alt1", "UPDATE items SET name_alt1 = ?1 WHERE id = ?2"},
    {"name_alt2", "UPDATE items SET name_alt2 = ?1 WHERE id = ?2"},
    {"category_id", "UPDATE items SET category_id = ?1 WHERE id = ?2"},
    {"brand_id", "UPDATE items SET brand_id = ?1 WHERE id = ?2"},
    {"description", "UPDATE items SET description = ?1 WHERE id = ?2"},
    {"tax_class_id", "UPDATE items SET tax_class_id = ?1 WHERE id = ?2"},
    {"base_unit_id", "UPDATE items SET base_unit_id = ?1 WHERE id = ?2"},
    {"retail_price", "UPDATE items SET retail_price = ?1 WHERE id = ?2"},
    {"min_qty", "UPDATE items SET min_qty = ?1 WHERE id = ?2"},
    {"max_qty", "UPDATE items SET max_qty = ?1 WHERE id = ?2"},
    {"reorder_qty", "UPDATE items SET reorder_qty = ?1 WHERE id = ?2"},
    {"preferred_supplier_id", "UPDATE items SET preferred_supplier_id = ?1 WHERE id = ?2"},
    {"shelf_location", "UPDATE items SET shelf_location = ?1 WHERE id = ?2"},
    {"active", "UPDATE items SET active = ?1 WHERE id = ?2"},
};

constexpr LwwTable kItemsTable{"SELECT EXISTS(SELECT 1 FROM items WHERE id = ?1)", "items_lww",
                               kItemColumns};

store::SqlParam param_of(const types::Id& id) {
    return sql_param(id);
}
store::SqlParam param_of(const std::string& text) {
    return text;
}
store::SqlParam param_of(const types::Money& money) {
    return money.raw();
}
store::SqlParam param_of(const types::Qty& qty) {
    return qty.raw();
}

// A two-state field: present means set.
template <class T>
void add_set(std::vector<FieldChange>& out, std::string_view field, const std::optional<T>& v) {
    if (v) {
        out.push_back(FieldChange{field, param_of(*v)});
    }
}

// A three-state field: present-but-empty clears it.
template <class T>
void add_change(std::vector<FieldChange>& out, std::string_view field, const rec::Change<T>& v) {
    if (v) {
        out.push_back(FieldChange{field, *v ? std::optional(param_of(**v)) : std::nullopt});
    }
}

std::vector<FieldChange> changes_of(const rec::ItemFields& f) {
    std::vector<FieldChange> out;
    add_set(out, "code", f.code);
    add_set(out, "name", f.name);
    add_change(out, "name_alt1", f.name_alt1);
    add_change(out, "name_alt2", f.name_alt2);
    add_change(out, "category_id", f.category_id);
    add_change(out, "brand_id", f.brand_id);
    add_change(out, "description", f.description);
    add_set(out, "tax_class_id", f.tax_class_id);
    add_set(out, "base_unit_id", f.base_unit_id);
    add_set(out, "retail_price", f.retail_price);
    add_change(out, "min_qty", f.min_qty);
    add_change(out, "max_qty", f.max_qty);
    add_change(out, "reorder_qty", f.reorder_qty);
    add_change(out, "preferred_supplier_id", f.preferred_supplier_id);
    add_change(out, "shelf_location", f.shelf_location);
    return out;
}

std::expected<bool, CoreError> exists_item(store::Connection& connection, const types::Id& id) {
    return VILO_TRY(
               connection.query_value<bool>("SELECT EXISTS(SELECT 1 FROM items WHERE id = ?1)", id))
        .value_or(false);
}

std::string_view tracking_column(rec::Tracking tracking) {
    switch (tracking) {
        case rec::Tracking::Batch:
            return "batch";
        case rec::Tracking::Serial:
            return "serial";
        case rec::Tracking::Off:
            break;
    }
    return "none";
}

std::expected<ProjectionOutcome, CoreError> apply_created(engine::WriteContext& ctx,
                                                          const oplog::Envelope& op) {
    const auto item = VILO_TRY(engine::read_op_payload<rec::ItemCreated>(op));
    store::Connection& c = ctx.connection();
    if (item.code_seq) {
        VILO_TRY(numbering::bump_number_series(ctx, "item_code", op.device_id, "", *item.code_seq));
    }
    VILO_TRY(c.execute(
        "INSERT OR IGNORE INTO items(id, code, name, name_alt1, name_alt2, search_text, "
        "category_id, brand_id, description, item_type, tax_class_id, base_unit_id, retail_price, "
        "currency, photo_hash, tracking, min_qty, max_qty, reorder_qty, preferred_supplier_id, "
        "shelf_location, created_hlc, updated_hlc, updated_by) VALUES (?1, ?2, ?3, ?4, ?5, '', "
        "?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?21, ?22)",
        item.id, item.code, item.name, item.name_alt1, item.name_alt2, item.category_id,
        item.brand_id, item.description, item.item_type, item.tax_class_id, item.base_unit_id,
        item.retail_price, item.currency, item.photo_hash, item.tracking, item.min_qty,
        item.max_qty, item.reorder_qty, item.preferred_supplier_id, item.shelf_location, op.hlc,
        op.actor_user_id));
    if (c.changes() > 0) {
        VILO_TRY(refresh_item_search_text(ctx, item.id, true));
    }
    return ProjectionOutcome::release(item_key(item.id));
}

std::expected<ProjectionOutcome, CoreError> apply_photo(engine::WriteContext& ctx,
                                                        const oplog::Envelope& op) {
    const auto set = VILO_TRY(engine::read_op_payload<rec::ItemPhotoSet>(op));
    store::Connection& c = ctx.connection();
    if (!VILO_TRY(exists_item(c, set.id))) {
        return ProjectionOutcome::wait(item_key(set.id));
    }
    // Recorded before the clock test: a photo that loses was still one the item had.
    if (set.photo) {
        VILO_TRY(c.execute("INSERT OR IGNORE INTO item_photo_blobs(hash, size) VALUES (?1, ?2)",
                           set.photo->hash, set.photo->size));
    }
    if (VILO_TRY(engine::lww_accept(ctx, "items_lww", set.id, "photo_hash", op.hlc))) {
        std::optional<std::array<std::uint8_t, 32>> hash;
        std::optional<std::uint64_t> size;
        if (set.photo) {
            hash = set.photo->hash;
            size = set.photo->size;
        }
        VILO_TRY(c.execute("UPDATE items SET photo_hash = ?1, photo_size = ?2 WHERE id = ?3", hash,
                           size, set.id));
    }
    return ProjectionOutcome::applied();
}

std::expected<ProjectionOutcome, CoreError> apply_tracking(engine::WriteContext& ctx,
                                                           const oplog::Envelope& op) {
    const auto set = VILO_TRY(engine::read_op_payload<rec::ItemTrackingSet>(op));
    store::Connection& c = ctx.connection();
    if (!VILO_TRY(exists_item(c, set.id))) {
        return ProjectionOutcome::wait(item_key(set.id));
    }
    if (VILO_TRY(engine::lww_accept(ctx, "items_lww", set.id, "tracking", op.hlc))) {
        VILO_TRY(c.execute("UPDATE items SET tracking = ?1 WHERE id = ?2",
                           tracking_column(set.tracking), set.id));
    }
    return ProjectionOutcome::applied();
}

std::expected<void, CoreError> rebuild_search_index(store::Connection& c) {
    VILO_TRY(
        c.exec("DELETE FROM items_fts; INSERT INTO items_fts(rowid, item_id, search_text) "
               "SELECT rowid, id, search_text FROM items"));
    return {};
}

std::expected<ProjectionOutcome, CoreError> apply_unit_set(engine::WriteContext& ctx,
                                                           const oplog::Envelope& op) {
    const auto set = VILO_TRY(engine::read_op_payload<rec::ItemUnitSet>(op));
    store::Connection& c = ctx.connection();
    if (!VILO_TRY(exists_item(c, set.item_id))) {
        return ProjectionOutcome::wait(item_key(set.item_id));
    }
    VILO_TRY(c.execute(
        "INSERT INTO item_units(item_id, unit_id, factor_milli, retail_price, is_purchase_default, "
        "is_sale_default, active, hlc, price_hlc) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 1, ?7, ?7) "
        "ON CONFLICT(item_id, unit_id) DO UPDATE SET factor_milli = excluded.factor_milli, "
        "retail_price = CASE WHEN excluded.hlc > item_units.price_hlc THEN excluded.retail_price "
        "ELSE item_units.retail_price END, price_hlc = MAX(item_units.price_hlc, excluded.hlc), "
        "is_purchase_default = excluded.is_purchase_default, "
        "is_sale_default = excluded.is_sale_default, active = 1, hlc = excluded.hlc "
        "WHERE excluded.hlc > item_units.hlc",
        set.item_id, set.unit_id, set.factor_milli, set.retail_price, set.is_purchase_default,
        set.is_sale_default, op.hlc));
    return ProjectionOutcome::release(item_unit_key(set.item_id, set.unit_id));
}

std::expected<ProjectionOutcome, CoreError> apply_unit_removed(engine::WriteContext& ctx,
                                                               const oplog::Envelope& op) {
    const auto removed = VILO_TRY(engine::read_op_payload<rec::ItemUnitRemoved>(op));
    VILO_TRY(ctx.connection().execute(
        "INSERT INTO item_units(item_id, unit_id, factor_milli, retail_price, is_purchase_default, "
        "is_sale_default, active, hlc, price_hlc) VALUES (?1, ?2, 1000, NULL, 0, 0, 0, ?3, ?3) "
        "ON CONFLICT(item_id, unit_id) DO UPDATE SET active = 0, factor_milli = 1000, "
        "retail_price = CASE WHEN excluded.hlc > item_units.price_hlc THEN NULL "
        "ELSE item_units.retail_price END, price_hlc = MAX(item_units.price_hlc, excluded.hlc), "
        "is_purchase_default = 0, is_sale_default = 0, hlc = excluded.hlc "
        "WHERE excluded.hlc > item_units.hlc",
        removed.item_id, removed.unit_id, op.hlc));
    return ProjectionOutcome::release(item_unit_key(removed.item_id, removed.unit_id));
}

std::expected<ProjectionOutcome, CoreError> apply_barcode_added(engine::WriteContext& ctx,
                                                                const oplog::Envelope& op) {
    const auto added = VILO_TRY(engine::read_op_payload<rec::BarcodeAdded>(op));
    store::Connection& c = ctx.connection();
    if (!VILO_TRY(exists_item(c, added.item_id))) {
        return ProjectionOutcome::wait(item_key(added.item_id));
    }
    if (added.seq) {
        VILO_TRY(
            numbering::bump_number_series(ctx, "barcode_internal", op.device_id, "", *added.seq));
    }
    VILO_TRY(c.execute(
        "INSERT OR IGNORE INTO item_barcodes(id, item_id, unit_id, code, symbology, internal, "
        "active_hlc) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
        added.id, added.item_id, added.unit_id, added.code, added.symbology, added.internal,
        op.hlc));
    VILO_TRY(refresh_item_search_text(ctx, added.item_id));
    return ProjectionOutcome::release(barcode_key(added.id));
}

std::expected<ProjectionOutcome, CoreError> apply_barcode_removed(engine::WriteContext& ctx,
                                                                  const oplog::Envelope& op) {
    const auto removed = VILO_TRY(engine::read_op_payload<rec::RecordRef>(op));
    store::Connection& c = ctx.connection();
    const auto item_id = VILO_TRY(
        c.query_value<types::Id>("SELECT item_id FROM item_barcodes WHERE id = ?1", removed.id));
    if (!item_id) {
        return ProjectionOutcome::wait(barcode_key(removed.id));
    }
    VILO_TRY(c.execute(
        "UPDATE item_barcodes SET active = 0, active_hlc = ?2 WHERE id = ?1 AND active_hlc < ?2",
        removed.id, op.hlc));
    VILO_TRY(refresh_item_search_text(ctx, *item_id));
    return ProjectionOutcome::applied();
}

}  // namespace

const engine::OpKind kItemCreatedOp{kItemEdit, rec::kItemCreatedKind, 1, true,
                                    &engine::describe_record<rec::ItemCreated>};
const engine::OpKind kItemUpdatedOp{kItemEdit, rec::kItemUpdatedKind, 1, true,
                                    &engine::describe_record<rec::ItemUpdated>};
const engine::OpKind kItemDeactivatedOp{kItemEdit, rec::kItemDeactivatedKind, 1, true,
                                        &engine::describe_record<rec::RecordRef>};
const engine::OpKind kItemReactivatedOp{kItemEdit, rec::kItemReactivatedKind, 1, true,
                                        &engine::describe_record<rec::RecordRef>};
const engine::OpKind kItemPhotoSetOp{kItemEdit, rec::kItemPhotoSetKind, 1, true,
                                     &engine::describe_record<rec::ItemPhotoSet>};
const engine::OpKind kItemTrackingSetOp{kItemEdit, rec::kItemTrackingSetKind, 1, true,
                                        &engine::describe_record<rec::ItemTrackingSet>};
const engine::OpKind kItemUnitSetOp{kItemEdit, rec::kItemUnitSetKind, 1, true,
                                    &engine::describe_record<rec::ItemUnitSet>};
const engine::OpKind kItemUnitRemovedOp{kItemEdit, rec::kItemUnitRemovedKind, 1, true,
                                        &engine::describe_record<rec::ItemUnitRemoved>};
const engine::OpKind kBarcodeAddedOp{kItemEdit, rec::kBarcodeAddedKind, 1, false,
                                     &engine::describe_record<rec::BarcodeAdded>};
const engine::OpKind kBarcodeRemovedOp{kItemEdit, rec::kBarcodeRemovedKind, 1, false,
                                       &engine::describe_record<rec::RecordRef>};

std::string item_key(const types::Id& item_id) {
    return "item:" + item_id.text();
}

std::string item_unit_key(const types::Id& item_id, const types::Id& unit_id) {
    return "item_unit:" + item_id.text() + ":" + unit_id.text();
}

std::string barcode_key(const types::Id& barcode_id) {
    return "barcode:" + barcode_id.text();
}

std::expected<ProjectionOutcome, CoreError> apply_item_field_changes(
    engine::WriteContext& ctx, const types::Id& item_id, const oplog::Envelope& op,
    const std::vector<FieldChange>& changes) {
    const auto won = VILO_TRY(merge_fields(ctx, kItemsTable, item_id, op.hlc, changes));
    if (!won) {
        return ProjectionOutcome::wait(item_key(item_id));
    }
    if (*won) {
        VILO_TRY(ctx.connection().execute(
            "UPDATE items SET updated_hlc = ?1, updated_by = ?2 WHERE id = ?3 AND updated_hlc < ?1",
            op.hlc, op.actor_user_id, item_id));
        VILO_TRY(refresh_item_search_text(ctx, item_id));
    }
    return ProjectionOutcome::applied();
}

std::expected<void, CoreError> refresh_item_search_text(engine::WriteContext& ctx,
                                                        const types::Id& item_id, bool inserted) {
    store::Connection& c = ctx.connection();
    struct Row {
        std::int64_t rowid;
        std::string code;
        std::string name;
        std::optional<std::string> alt1;
        std::optional<std::string> alt2;
    };
    const auto row = VILO_TRY(store::first_row<CoreError>(
        c, "SELECT rowid, code, name, name_alt1, name_alt2 FROM items WHERE id = ?1",
        [](const store::Statement& s) -> std::expected<Row, CoreError> {
            return Row{VILO_TRY(s.column_value<std::int64_t>(0)),
                       VILO_TRY(s.column_value<std::string>(1)),
                       VILO_TRY(s.column_value<std::string>(2)),
                       VILO_TRY(s.column_value<std::optional<std::string>>(3)),
                       VILO_TRY(s.column_value<std::optional<std::string>>(4))};
        },
        item_id));
    if (!row) {
        return {};
    }
    const auto barcodes = VILO_TRY(store::read_rows<CoreError>(
        c, "SELECT code FROM item_barcodes WHERE item_id = ?1 AND active = 1 ORDER BY code",
        [](const store::Statement& s) -> std::expected<std::string, CoreError> {
            return VILO_TRY(s.column_value<std::string>(0));
        },
        item_id));
    const std::string text = item_search_text(row->code, row->name, row->alt1, row->alt2, barcodes);
    VILO_TRY(c.execute("UPDATE items SET search_text = ?1 WHERE id = ?2", text, item_id));
    const auto holder = VILO_TRY(store::first_row<CoreError>(
        c, "SELECT item_id FROM items_fts WHERE rowid = ?1",
        [](const store::Statement& s) -> std::expected<std::vector<std::uint8_t>, CoreError> {
            return VILO_TRY(s.column_value<std::vector<std::uint8_t>>(0));
        },
        row->rowid));
    const auto own = item_id.bytes();
    if (holder && std::equal(holder->begin(), holder->end(), own.begin(), own.end())) {
        VILO_TRY(
            c.execute("UPDATE items_fts SET search_text = ?1 WHERE rowid = ?2", text, row->rowid));
        return {};
    }
    if (holder || !inserted) {
        return rebuild_search_index(c);
    }
    VILO_TRY(c.execute("INSERT INTO items_fts(rowid, item_id, search_text) VALUES (?1, ?2, ?3)",
                       row->rowid, item_id, text));
    return {};
}

std::vector<std::string_view> ItemsProjection::kinds() const {
    return {rec::kItemCreatedKind,     rec::kItemUpdatedKind,  rec::kItemDeactivatedKind,
            rec::kItemReactivatedKind, rec::kItemPhotoSetKind, rec::kItemTrackingSetKind};
}

std::expected<ProjectionOutcome, CoreError> ItemsProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    if (op.kind == rec::kItemCreatedKind) {
        return apply_created(ctx, op);
    }
    if (op.kind == rec::kItemUpdatedKind) {
        const auto update = VILO_TRY(engine::read_op_payload<rec::ItemUpdated>(op));
        return apply_item_field_changes(ctx, update.id, op, changes_of(update.fields));
    }
    if (op.kind == rec::kItemDeactivatedKind || op.kind == rec::kItemReactivatedKind) {
        const auto ref = VILO_TRY(engine::read_op_payload<rec::RecordRef>(op));
        const std::int64_t active = op.kind == rec::kItemReactivatedKind ? 1 : 0;
        return apply_item_field_changes(ctx, ref.id, op, {FieldChange{"active", active}});
    }
    if (op.kind == rec::kItemPhotoSetKind) {
        return apply_photo(ctx, op);
    }
    return apply_tracking(ctx, op);
}

std::expected<void, CoreError> ItemsProjection::reset(engine::WriteContext& ctx) const {
    VILO_TRY(
        ctx.connection().exec("DELETE FROM items; DELETE FROM items_lww; DELETE FROM items_fts; "
                              "DELETE FROM item_photo_blobs;"));
    return {};
}

std::vector<std::string_view> ItemCodesProjection::kinds() const {
    return {rec::kItemUnitSetKind, rec::kItemUnitRemovedKind, rec::kBarcodeAddedKind,
            rec::kBarcodeRemovedKind};
}

std::expected<ProjectionOutcome, CoreError> ItemCodesProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    if (op.kind == rec::kItemUnitSetKind) {
        return apply_unit_set(ctx, op);
    }
    if (op.kind == rec::kItemUnitRemovedKind) {
        return apply_unit_removed(ctx, op);
    }
    if (op.kind == rec::kBarcodeAddedKind) {
        return apply_barcode_added(ctx, op);
    }
    return apply_barcode_removed(ctx, op);
}

std::expected<void, CoreError> ItemCodesProjection::reset(engine::WriteContext& ctx) const {
    VILO_TRY(ctx.connection().exec("DELETE FROM item_units; DELETE FROM item_barcodes;"));
    return {};
}

void register_item_kinds(engine::ComponentRegistry& registry) {
    for (const engine::OpKind* kind :
         {&kItemCreatedOp, &kItemUpdatedOp, &kItemDeactivatedOp, &kItemReactivatedOp,
          &kItemPhotoSetOp, &kItemTrackingSetOp}) {
        registry.register_op_kind(*kind);
    }
    registry.add_lww_table("items_lww");
    registry.add_projection(std::make_shared<ItemsProjection>());
}

void register_item_unit_kinds(engine::ComponentRegistry& registry) {
    for (const engine::OpKind* kind :
         {&kItemUnitSetOp, &kItemUnitRemovedOp, &kBarcodeAddedOp, &kBarcodeRemovedOp}) {
        registry.register_op_kind(*kind);
    }
    registry.add_projection(std::make_shared<ItemCodesProjection>());
}

}  // namespace vilo::core::inv
