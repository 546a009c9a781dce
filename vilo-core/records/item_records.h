// Payloads of the item master's events: items, their units and barcodes, units of measure and
// the summary of an item import.
//
// An item update carries only what changed. A field of a required column is either unchanged
// (absent) or set; a field of a column that may be empty has a third state, cleared, written
// as an optional of an optional: absent is unchanged, present-but-empty is cleared. JSON (for
// the audit log only) writes both unchanged and cleared as null.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"

namespace vilo::core::records {

inline constexpr std::string_view kItemCreatedKind = "inv.item.created";
inline constexpr std::string_view kItemUpdatedKind = "inv.item.updated";
inline constexpr std::string_view kItemDeactivatedKind = "inv.item.deactivated";
inline constexpr std::string_view kItemReactivatedKind = "inv.item.reactivated";
inline constexpr std::string_view kItemPhotoSetKind = "inv.item.photo_set";
inline constexpr std::string_view kItemTrackingSetKind = "inv.item.tracking_set";
inline constexpr std::string_view kItemUnitSetKind = "inv.item_unit.set";
inline constexpr std::string_view kItemUnitRemovedKind = "inv.item_unit.removed";
inline constexpr std::string_view kBarcodeAddedKind = "inv.barcode.added";
inline constexpr std::string_view kBarcodeRemovedKind = "inv.barcode.removed";
inline constexpr std::string_view kUnitCreatedKind = "inv.unit.created";
inline constexpr std::string_view kImportCompletedKind = "inv.import.completed";

// A field that may be left unchanged, cleared or set.
template <class T>
using Change = std::optional<std::optional<T>>;

struct ItemCreated {
    types::Id id;
    std::string code;
    // The number the item code series gave an automatic code; absent for a typed code.
    std::optional<std::uint64_t> code_seq;
    std::string name;
    std::optional<std::string> name_alt1;
    std::optional<std::string> name_alt2;
    std::optional<types::Id> category_id;
    std::optional<types::Id> brand_id;
    std::optional<std::string> description;
    std::string item_type;  // "stock", "non_stock", "service" or "variant_parent"
    types::Id tax_class_id;
    types::Id base_unit_id;
    types::Money retail_price;
    std::string currency;
    std::optional<std::vector<std::uint8_t>> photo_hash;
    std::string tracking;  // "none", "batch" or "serial"
    std::optional<types::Qty> min_qty;
    std::optional<types::Qty> max_qty;
    std::optional<types::Qty> reorder_qty;
    std::optional<types::Id> preferred_supplier_id;
    std::optional<std::string> shelf_location;
    VILO_RECORD(ItemCreated, id, code, code_seq, name, name_alt1, name_alt2, category_id, brand_id,
                description, item_type, tax_class_id, base_unit_id, retail_price, currency,
                photo_hash, tracking, min_qty, max_qty, reorder_qty, preferred_supplier_id,
                shelf_location)
};

struct ItemFields {
    std::optional<std::string> code;
    std::optional<std::string> name;
    Change<std::string> name_alt1;
    Change<std::string> name_alt2;
    Change<types::Id> category_id;
    Change<types::Id> brand_id;
    Change<std::string> description;
    std::optional<types::Id> tax_class_id;
    std::optional<types::Id> base_unit_id;
    std::optional<types::Money> retail_price;
    Change<types::Qty> min_qty;
    Change<types::Qty> max_qty;
    Change<types::Qty> reorder_qty;
    Change<types::Id> preferred_supplier_id;
    Change<std::string> shelf_location;
    VILO_RECORD(ItemFields, code, name, name_alt1, name_alt2, category_id, brand_id, description,
                tax_class_id, base_unit_id, retail_price, min_qty, max_qty, reorder_qty,
                preferred_supplier_id, shelf_location)
};

struct ItemUpdated {
    types::Id id;
    ItemFields fields;
    // The stored price before the update, present exactly when `fields` sets a price; kept for
    // the audit log, never applied.
    std::optional<types::Money> price_from;
    VILO_RECORD(ItemUpdated, id, fields, price_from)
};

// The payload of a kind that names one record and nothing else: the item of a deactivation or
// a reactivation, the barcode of a removal.
struct RecordRef {
    types::Id id;
    VILO_RECORD(RecordRef, id)
};

struct PhotoRef {
    std::array<std::uint8_t, 32> hash{};
    std::uint64_t size = 0;
    VILO_RECORD(PhotoRef, hash, size)
};

struct ItemPhotoSet {
    types::Id id;
    std::optional<PhotoRef> photo;  // absent: the photo is removed
    VILO_RECORD(ItemPhotoSet, id, photo)
};

VILO_ENUM(Tracking, Off, Batch, Serial)

struct ItemTrackingSet {
    types::Id id;
    Tracking tracking = Tracking::Off;
    VILO_RECORD(ItemTrackingSet, id, tracking)
};

struct ItemUnitSet {
    types::Id item_id;
    types::Id unit_id;
    std::int64_t factor_milli = 1000;  // thousandths of the base unit in one of this unit
    std::optional<types::Money> retail_price;
    bool is_purchase_default = false;
    bool is_sale_default = false;
    VILO_RECORD(ItemUnitSet, item_id, unit_id, factor_milli, retail_price, is_purchase_default,
                is_sale_default)
};

struct ItemUnitRemoved {
    types::Id item_id;
    types::Id unit_id;
    VILO_RECORD(ItemUnitRemoved, item_id, unit_id)
};

struct BarcodeAdded {
    types::Id id;
    types::Id item_id;
    std::optional<types::Id> unit_id;  // absent: a scan sells the base unit
    std::string code;
    std::string symbology;
    bool internal = false;
    // The number the internal barcode series gave a generated code.
    std::optional<std::uint64_t> seq;
    VILO_RECORD(BarcodeAdded, id, item_id, unit_id, code, symbology, internal, seq)
};

struct UnitCreated {
    types::Id id;
    std::string code;
    std::string name;
    bool allows_decimal = false;
    VILO_RECORD(UnitCreated, id, code, name, allows_decimal)
};

struct ImportCompleted {
    types::Id id;
    std::string file_name;
    std::uint32_t created_count = 0;
    std::uint32_t updated_count = 0;
    std::uint32_t skipped_count = 0;
    VILO_RECORD(ImportCompleted, id, file_name, created_count, updated_count, skipped_count)
};

}  // namespace vilo::core::records
