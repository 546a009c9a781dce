// Payloads of the category and brand events.
//
// Categories form a tree of at most two levels, each with a short code; brands are names.
// Creations carry the whole row; changes carry only the fields that change, each merged on
// its own by its clock. A category's parent is a three-state change: left as it is, made top
// level (cleared), or set; its compact form is 0, 1 0 or 1 1 and the Id, and JSON writes the
// first two as null.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vilo-core/records/item_records.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::records {

inline constexpr std::string_view kCategoryCreatedKind = "inv.category.created";
inline constexpr std::string_view kCategoryUpdatedKind = "inv.category.updated";
// Carries a `RecordRef` naming the category.
inline constexpr std::string_view kCategoryDeactivatedKind = "inv.category.deactivated";
// `inv.brand.created` carries a `BrandCreated` (id_text.h).
inline constexpr std::string_view kBrandUpdatedKind = "inv.brand.updated";

struct CategoryCreated {
    types::Id id;
    std::optional<types::Id> parent_id;  // absent for a top-level category
    std::string code;                    // trimmed and upper-cased
    std::string name;                    // trimmed
    VILO_RECORD(CategoryCreated, id, parent_id, code, name)
};

struct CategoryFields {
    std::optional<std::string> code;
    std::optional<std::string> name;
    Change<types::Id> parent_id;  // cleared: the category becomes top level
    VILO_RECORD(CategoryFields, code, name, parent_id)
};

struct CategoryUpdated {
    types::Id id;
    CategoryFields fields;
    VILO_RECORD(CategoryUpdated, id, fields)
};

struct BrandFields {
    std::optional<std::string> name;
    VILO_RECORD(BrandFields, name)
};

struct BrandUpdated {
    types::Id id;
    BrandFields fields;
    VILO_RECORD(BrandUpdated, id, fields)
};

}  // namespace vilo::core::records
