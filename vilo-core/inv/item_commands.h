// The item commands: create, change, deactivate or reactivate an item, set its photo, set or
// remove its units, and add, generate or remove its barcodes.
//
// Each entry point first checks what needs no database (trimmed names, negative values) and
// makes the ids of new records, then runs one engine write: the permission "inv.item.edit"
// (an approval attached to the actor for exactly that key counts), the command's checks in
// their fixed order, and exactly one operation. Only reserving a number of a series (automatic
// item codes, internal barcodes) writes inside the command; the tables change when the
// operation is applied. A refused command leaves no operation, audit row or series number.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/inv/item_record.h"
#include "vilo-core/perm/actor.h"
#include "vilo-core/records/item_records.h"
#include "vilo-store/connection.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"

namespace vilo::core::inv {

// A blank code asks for an automatic one.
using NewItem = ItemDetails;

// The new item's id. The item takes the company's currency.
std::expected<types::Id, engine::CoreError> inv_create_item(engine::Engine& engine,
                                                            store::Connection& connection,
                                                            const perm::Actor& actor,
                                                            const NewItem& item);

// `base_hlc` is the item's `updated_hlc` as the editor loaded it: any later accepted change,
// whatever fields it touched, makes the edit stale (`Conflict` with the stored user and time).
// A given price needs "inv.item.price_edit" as well.
std::expected<void, engine::CoreError> inv_update_item(
    engine::Engine& engine, store::Connection& connection, const perm::Actor& actor,
    const types::Id& item_id, const types::Hlc& base_hlc, records::ItemFields patch);

// Records the operation whatever the item's current state.
std::expected<void, engine::CoreError> inv_set_item_active(engine::Engine& engine,
                                                           store::Connection& connection,
                                                           const perm::Actor& actor,
                                                           const types::Id& item_id, bool active);

// None removes the photo.
std::expected<void, engine::CoreError> inv_set_item_photo(
    engine::Engine& engine, store::Connection& connection, const perm::Actor& actor,
    const types::Id& item_id, const std::optional<records::PhotoRef>& photo);

struct ItemUnitInput {
    types::Id item_id;
    types::Id unit_id;
    std::int64_t factor_milli = 1000;
    std::optional<types::Money> retail_price;
    bool is_purchase_default = false;
    bool is_sale_default = false;
};

// Adds the unit to the item or changes it; a price of its own needs "inv.item.price_edit",
// checked before the item is looked up.
std::expected<void, engine::CoreError> inv_set_item_unit(engine::Engine& engine,
                                                         store::Connection& connection,
                                                         const perm::Actor& actor,
                                                         const ItemUnitInput& unit);

// Nothing is looked up: removing a unit the item never had is recorded all the same.
std::expected<void, engine::CoreError> inv_remove_item_unit(engine::Engine& engine,
                                                            store::Connection& connection,
                                                            const perm::Actor& actor,
                                                            const types::Id& item_id,
                                                            const types::Id& unit_id);

// The trimmed text, classified (its refusals unchanged); refused when the item already has it
// as an active barcode (exact comparison). The new barcode's id.
std::expected<types::Id, engine::CoreError> inv_add_barcode(
    engine::Engine& engine, store::Connection& connection, const perm::Actor& actor,
    const types::Id& item_id, const std::optional<types::Id>& unit_id, std::string_view text);

enum class InternalBarcodeKind : std::uint8_t { Ean13, Code128 };

struct GeneratedBarcode {
    types::Id id;
    std::string code;
};

// EAN-13 on a PC whose device code is one letter A to J, with the business prefix; Code 128
// otherwise (also when EAN-13 was asked for on another PC).
std::expected<GeneratedBarcode, engine::CoreError> inv_generate_internal_barcode(
    engine::Engine& engine, store::Connection& connection, const perm::Actor& actor,
    const types::Id& item_id, const std::optional<types::Id>& unit_id, InternalBarcodeKind kind);

// Nothing is looked up; the projection waits for a barcode it does not hold yet.
std::expected<void, engine::CoreError> inv_remove_barcode(engine::Engine& engine,
                                                          store::Connection& connection,
                                                          const perm::Actor& actor,
                                                          const types::Id& barcode_id);

}  // namespace vilo::core::inv
