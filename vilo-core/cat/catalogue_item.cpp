// Reading an item for a catalogue row.
#include "vilo-core/cat/catalogue_item.h"

#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::cat {

std::expected<std::optional<CatalogueItem>, engine::CoreError> read_catalogue_item(
    store::Connection& connection, const types::Id& item_id) {
    return store::first_row<engine::CoreError>(
        connection,
        "SELECT i.code, i.name, i.name_alt1, i.name_alt2, i.description, i.item_type, i.active,\n"
        "COALESCE(c.name, ''), i.base_unit_id, i.min_qty, i.tax_class_id, i.photo_hash\n"
        "FROM items i LEFT JOIN categories c ON c.id = i.category_id WHERE i.id = ?1",
        [](const store::Statement& s) -> std::expected<CatalogueItem, engine::CoreError> {
            CatalogueItem item;
            item.code = VILO_TRY(s.column_value<std::string>(0));
            item.name = VILO_TRY(s.column_value<std::string>(1));
            item.name_alt1 = VILO_TRY(s.column_value<std::optional<std::string>>(2));
            item.name_alt2 = VILO_TRY(s.column_value<std::optional<std::string>>(3));
            item.description = VILO_TRY(s.column_value<std::optional<std::string>>(4));
            item.item_type = VILO_TRY(s.column_value<std::string>(5));
            item.active = VILO_TRY(s.column_value<bool>(6));
            item.category_name = VILO_TRY(s.column_value<std::string>(7));
            item.base_unit_id = VILO_TRY(s.column_value<types::Id>(8));
            item.min_qty = VILO_TRY(s.column_value<std::optional<types::Qty>>(9));
            item.tax_class_id = VILO_TRY(s.column_value<types::Id>(10));
            item.photo_hash =
                VILO_TRY(s.column_value<std::optional<std::vector<std::uint8_t>>>(11));
            return item;
        },
        item_id);
}

}  // namespace vilo::core::cat
