// An item as the item screens and the item commands read it, and the checks every item write
// runs.
//
// Reads never open an engine transaction; the checks run inside the command's engine write,
// so what they find free or present stays so until it commits. Codes are unique among active
// items ignoring the case of ASCII letters; the schema does not enforce it, and two PCs apart
// can still give two items one code (the duplicates list shows them).
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"

namespace vilo::core::inv {

enum class ItemType : std::uint8_t { Stock, NonStock, Service, VariantParent };

// "stock", "non_stock", "service", "variant_parent".
std::string_view item_type_text(ItemType type);
// Any unknown text reads as a stock item.
ItemType item_type_from_text(std::string_view text);

struct ItemPhoto {
    std::array<std::uint8_t, 32> hash{};
    std::int64_t size = 0;

    friend bool operator==(const ItemPhoto&, const ItemPhoto&) = default;
};

// What an item's form gives: everything a creation sets but its id, currency and tracking.
struct ItemDetails {
    std::string code;
    std::string name;
    std::optional<std::string> name_alt1;
    std::optional<std::string> name_alt2;
    std::optional<types::Id> category_id;
    std::optional<types::Id> brand_id;
    std::optional<std::string> description;
    ItemType item_type = ItemType::Stock;
    types::Id tax_class_id;
    types::Id base_unit_id;
    types::Money retail_price;
    std::optional<types::Qty> min_qty;
    std::optional<types::Qty> max_qty;
    std::optional<types::Qty> reorder_qty;
    std::optional<types::Id> preferred_supplier_id;
    std::optional<std::string> shelf_location;

    friend bool operator==(const ItemDetails&, const ItemDetails&) = default;
};

struct ItemRecord : ItemDetails {
    types::Id id;
    std::string currency;
    std::string tracking;
    bool active = true;
    types::Hlc updated_hlc;
    std::optional<types::Id> updated_by;
    // Only when the stored hash has 32 bytes and a size is stored.
    std::optional<ItemPhoto> photo;

    friend bool operator==(const ItemRecord&, const ItemRecord&) = default;
};

// The item, active or not; none when no row has the id.
std::expected<std::optional<ItemRecord>, engine::CoreError> inv_load_item(
    store::Connection& connection, const types::Id& id);

std::expected<bool, engine::CoreError> item_exists(store::Connection& connection,
                                                   const types::Id& id);

// The size recorded with a photo hash; none for a hash never recorded.
std::expected<std::optional<std::int64_t>, engine::CoreError> photo_blob_size(
    store::Connection& connection, const std::array<std::uint8_t, 32>& hash);

// In this order: an active tax class ("unknown tax class"), an existing unit ("unknown
// unit"), an active category when given ("unknown category"), an active brand when given
// ("unknown brand").
std::expected<void, engine::CoreError> check_item_refs(store::Connection& connection,
                                                       const types::Id& tax_class_id,
                                                       const types::Id& base_unit_id,
                                                       const std::optional<types::Id>& category_id,
                                                       const std::optional<types::Id>& brand_id);

// "stock levels cannot be negative" when a given level is below 0, else "minimum is above
// maximum" when both are given and the maximum is lower.
std::expected<void, engine::CoreError> check_stock_levels(const std::optional<types::Qty>& min_qty,
                                                          const std::optional<types::Qty>& max_qty,
                                                          const std::optional<types::Qty>& reorder);

// Whether an active item other than `own` has the code, ASCII letters compared without case.
std::expected<bool, engine::CoreError> item_code_taken(store::Connection& connection,
                                                       std::string_view code,
                                                       const std::optional<types::Id>& own);

std::expected<bool, engine::CoreError> item_has_stock_movements(store::Connection& connection,
                                                                const types::Id& id);

}  // namespace vilo::core::inv
