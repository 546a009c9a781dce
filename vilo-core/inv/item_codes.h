// An item's units and barcodes, turning a scanned or typed code into items, and automatic
// item codes.
//
// A scan matches barcodes exactly (letter case counts: a barcode is what the scanner reads);
// only when no active barcode of an active item matches is the text taken as an item code,
// compared ignoring the case of ASCII letters. The unit a hit sells in is the barcode's unit
// while the item still has it, else the base unit, and its price is the unit's own or the
// item's price scaled by the unit's factor.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/write_context.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"

namespace vilo::core::inv {

struct ItemUnitRow {
    types::Id unit_id;
    std::string unit_code;
    std::string unit_name;
    std::int64_t factor_milli = 1000;
    std::optional<types::Money> retail_price;
    bool is_sale_default = false;
    bool is_purchase_default = false;

    friend bool operator==(const ItemUnitRow&, const ItemUnitRow&) = default;
};

struct ItemBarcodeRow {
    types::Id id;
    std::string code;
    std::string symbology;
    std::optional<types::Id> unit_id;
    bool internal = false;

    friend bool operator==(const ItemBarcodeRow&, const ItemBarcodeRow&) = default;
};

struct CodeHit {
    types::Id item_id;
    types::Id unit_id;
    std::string name;
    std::int64_t factor_milli = 1000;
    types::Money unit_price;
    types::Qty on_hand;
    // On every hit when the code matched more than one row.
    bool ambiguous = false;

    friend bool operator==(const CodeHit&, const CodeHit&) = default;
};

// The item's active alternative units, smallest factor first (the base unit is not listed).
std::expected<std::vector<ItemUnitRow>, engine::CoreError> item_units_of(
    store::Connection& connection, const types::Id& item_id);

// The item's active barcodes in code order.
std::expected<std::vector<ItemBarcodeRow>, engine::CoreError> load_item_barcodes(
    store::Connection& connection, const types::Id& item_id);

// 1000 for the base unit, else the active unit's factor; NotFound "item", or `Validation`
// "this unit is not set up for the item".
std::expected<std::int64_t, engine::CoreError> item_unit_factor(store::Connection& connection,
                                                                const types::Id& item_id,
                                                                const types::Id& unit_id);

// The item's price for the base unit; the unit's own price when set; else the item's price
// times the factor over 1000, rounded half away from zero.
std::expected<types::Money, engine::CoreError> item_unit_retail_price(store::Connection& connection,
                                                                      const types::Id& item_id,
                                                                      const types::Id& unit_id);

// `unit_id` when it is the base unit or an active unit of the item, else the base unit.
std::expected<types::Id, engine::CoreError> effective_sale_unit(store::Connection& connection,
                                                                const types::Id& item_id,
                                                                const types::Id& base_unit_id,
                                                                const types::Id& unit_id);

// The items a scanned or typed code names; empty for blank text (nothing is read).
std::expected<std::vector<CodeHit>, engine::CoreError> lookup_item_by_code(
    store::Connection& connection, std::string_view text);

// The first three ASCII letters or digits of the category code, upper-cased; "ITM" when
// there are none.
std::string item_code_prefix(const std::optional<std::string>& category_code);

// PREFIX-0007 on the PC with device code "A", PREFIX-B0007 elsewhere (at least four digits).
std::string format_item_code(std::string_view prefix, std::string_view device_code,
                             std::uint64_t number);

struct AutomaticCode {
    std::string code;
    std::uint64_t sequence = 0;
};

// Takes the next number of this PC's "item_code" series inside the engine write and formats
// the code with the category's prefix.
std::expected<AutomaticCode, engine::CoreError> next_item_code(
    engine::WriteContext& ctx, const std::optional<types::Id>& category_id,
    const types::DeviceId& device_id);

}  // namespace vilo::core::inv
