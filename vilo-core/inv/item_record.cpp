// Item reads and the item checks.
#include "vilo-core/inv/item_record.h"

#include <vector>

#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::inv {

namespace {

using engine::CoreError;

constexpr std::array<std::string_view, 4> kItemTypeTexts = {"stock", "non_stock", "service",
                                                            "variant_parent"};

std::expected<bool, CoreError> exists(store::Connection& connection, std::string_view sql,
                                      const types::Id& id) {
    return VILO_TRY(connection.query_value<bool>(sql, id)).value_or(false);
}

CoreError invalid(std::string text) {
    return CoreError::validation(std::move(text));
}

}  // namespace

std::string_view item_type_text(ItemType type) {
    return kItemTypeTexts[static_cast<std::size_t>(type)];
}

ItemType item_type_from_text(std::string_view text) {
    for (std::size_t i = 0; i < kItemTypeTexts.size(); ++i) {
        if (kItemTypeTexts[i] == text) {
            return static_cast<ItemType>(i);
        }
    }
    return ItemType::Stock;
}

std::expected<std::optional<ItemRecord>, CoreError> inv_load_item(store::Connection& connection,
                                                                  const types::Id& id) {
    return store::first_row<CoreError>(
        connection,
        "SELECT code, name, name_alt1, name_alt2, category_id, brand_id, description, item_type, "
        "tax_class_id, base_unit_id, retail_price, currency, tracking, min_qty, max_qty, "
        "reorder_qty, preferred_supplier_id, shelf_location, active, updated_hlc, updated_by, "
        "photo_hash, photo_size FROM items WHERE id = ?1",
        [&](const store::Statement& s) -> std::expected<ItemRecord, CoreError> {
            ItemRecord item;
            item.id = id;
            item.code = VILO_TRY(s.column_value<std::string>(0));
            item.name = VILO_TRY(s.column_value<std::string>(1));
            item.name_alt1 = VILO_TRY(s.column_value<std::optional<std::string>>(2));
            item.name_alt2 = VILO_TRY(s.column_value<std::optional<std::string>>(3));
            item.category_id = VILO_TRY(s.column_value<std::optional<types::Id>>(4));
            item.brand_id = VILO_TRY(s.column_value<std::optional<types::Id>>(5));
            item.description = VILO_TRY(s.column_value<std::optional<std::string>>(6));
            item.item_type = item_type_from_text(VILO_TRY(s.column_value<std::string_view>(7)));
            item.tax_class_id = VILO_TRY(s.column_value<types::Id>(8));
            item.base_unit_id = VILO_TRY(s.column_value<types::Id>(9));
            item.retail_price = VILO_TRY(s.column_value<types::Money>(10));
            item.currency = VILO_TRY(s.column_value<std::string>(11));
            item.tracking = VILO_TRY(s.column_value<std::string>(12));
            item.min_qty = VILO_TRY(s.column_value<std::optional<types::Qty>>(13));
            item.max_qty = VILO_TRY(s.column_value<std::optional<types::Qty>>(14));
            item.reorder_qty = VILO_TRY(s.column_value<std::optional<types::Qty>>(15));
            item.preferred_supplier_id = VILO_TRY(s.column_value<std::optional<types::Id>>(16));
            item.shelf_location = VILO_TRY(s.column_value<std::optional<std::string>>(17));
            item.active = VILO_TRY(s.column_value<bool>(18));
            item.updated_hlc = VILO_TRY(s.column_value<types::Hlc>(19));
            item.updated_by = VILO_TRY(s.column_value<std::optional<types::Id>>(20));
            const auto hash =
                VILO_TRY(s.column_value<std::optional<std::vector<std::uint8_t>>>(21));
            const auto size = VILO_TRY(s.column_value<std::optional<std::int64_t>>(22));
            if (hash && hash->size() == 32 && size) {
                ItemPhoto photo;
                std::copy(hash->begin(), hash->end(), photo.hash.begin());
                photo.size = *size;
                item.photo = photo;
            }
            return item;
        },
        id);
}

std::expected<bool, CoreError> item_exists(store::Connection& connection, const types::Id& id) {
    return exists(connection, "SELECT EXISTS(SELECT 1 FROM items WHERE id = ?1)", id);
}

std::expected<std::optional<std::int64_t>, CoreError> photo_blob_size(
    store::Connection& connection, const std::array<std::uint8_t, 32>& hash) {
    return VILO_TRY(connection.query_value<std::int64_t>(
        "SELECT size FROM item_photo_blobs WHERE hash = ?1", hash));
}

std::expected<void, CoreError> check_item_refs(store::Connection& connection,
                                               const types::Id& tax_class_id,
                                               const types::Id& base_unit_id,
                                               const std::optional<types::Id>& category_id,
                                               const std::optional<types::Id>& brand_id) {
    if (!VILO_TRY(exists(connection,
                         "SELECT EXISTS(SELECT 1 FROM tax_classes WHERE id = ?1 AND active = 1)",
                         tax_class_id))) {
        return std::unexpected(invalid("unknown tax class"));
    }
    if (!VILO_TRY(
            exists(connection, "SELECT EXISTS(SELECT 1 FROM units WHERE id = ?1)", base_unit_id))) {
        return std::unexpected(invalid("unknown unit"));
    }
    if (category_id &&
        !VILO_TRY(exists(connection,
                         "SELECT EXISTS(SELECT 1 FROM categories WHERE id = ?1 AND active = 1)",
                         *category_id))) {
        return std::unexpected(invalid("unknown category"));
    }
    if (brand_id &&
        !VILO_TRY(exists(connection,
                         "SELECT EXISTS(SELECT 1 FROM brands WHERE id = ?1 AND active = 1)",
                         *brand_id))) {
        return std::unexpected(invalid("unknown brand"));
    }
    return {};
}

std::expected<void, CoreError> check_stock_levels(const std::optional<types::Qty>& min_qty,
                                                  const std::optional<types::Qty>& max_qty,
                                                  const std::optional<types::Qty>& reorder) {
    for (const auto* level : {&min_qty, &max_qty, &reorder}) {
        if (*level && level->value().raw() < 0) {
            return std::unexpected(invalid("stock levels cannot be negative"));
        }
    }
    if (min_qty && max_qty && max_qty->raw() < min_qty->raw()) {
        return std::unexpected(invalid("minimum is above maximum"));
    }
    return {};
}

std::expected<bool, CoreError> item_code_taken(store::Connection& connection, std::string_view code,
                                               const std::optional<types::Id>& own) {
    return VILO_TRY(connection.query_value<bool>(
                        "SELECT EXISTS(SELECT 1 FROM items WHERE lower(code) = lower(?1) "
                        "AND active = 1 AND id IS NOT ?2)",
                        code, own))
        .value_or(false);
}

std::expected<bool, CoreError> item_has_stock_movements(store::Connection& connection,
                                                        const types::Id& id) {
    return exists(connection, "SELECT EXISTS(SELECT 1 FROM stock_movements WHERE item_id = ?1)",
                  id);
}

}  // namespace vilo::core::inv
