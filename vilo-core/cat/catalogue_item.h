// An item as a catalogue row needs it: its texts, type, state, category name, base unit,
// minimum stock, tax class and photo.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"
#include "vilo-types/qty.h"

namespace vilo::core::cat {

struct CatalogueItem {
    std::string code;
    std::string name;
    std::optional<std::string> name_alt1;
    std::optional<std::string> name_alt2;
    std::optional<std::string> description;
    std::string item_type;  // as stored
    bool active = true;
    std::string category_name;  // empty without a category
    types::Id base_unit_id;
    std::optional<types::Qty> min_qty;
    types::Id tax_class_id;
    std::optional<std::vector<std::uint8_t>> photo_hash;

    friend bool operator==(const CatalogueItem&, const CatalogueItem&) = default;
};

// None when no item has the id.
std::expected<std::optional<CatalogueItem>, engine::CoreError> read_catalogue_item(
    store::Connection& connection, const types::Id& item_id);

}  // namespace vilo::core::cat
