// The category and brand commands: create, change and deactivate categories; create and rename
// brands.
//
// Categories form at most two levels (top-level categories and their sub-categories), each
// with a short code: trimmed, upper-cased by the full Unicode mapping, 1 to 10 characters, and
// unique among active categories ignoring the case of ASCII letters. The rules are judged on
// this PC only, inside the command's engine write; two PCs apart can still break them, and
// the projection takes what it receives. Name checks need no database and run before the
// write. Every command needs "inv.category.edit" and records exactly one operation. The
// refusals are plain English sentences, shown as they stand.
#pragma once

#include <expected>
#include <optional>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/perm/actor.h"
#include "vilo-core/records/category_records.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"

namespace vilo::core::inv {

// The new category's id; a parent makes it a sub-category of that top-level category.
std::expected<types::Id, engine::CoreError> create_category(
    engine::Engine& engine, store::Connection& connection, const perm::Actor& actor,
    const std::optional<types::Id>& parent, std::string_view code, std::string_view name);

// Records the fields as normalised (also a change with no field). A parent that is set is
// checked; making the category top level needs no check.
std::expected<void, engine::CoreError> update_category(engine::Engine& engine,
                                                       store::Connection& connection,
                                                       const perm::Actor& actor,
                                                       const types::Id& category_id,
                                                       records::CategoryFields fields);

// Refused while the category has active items or active sub-categories; otherwise recorded
// whatever the category's state (an unknown id too: its apply waits for the category).
std::expected<void, engine::CoreError> deactivate_category(engine::Engine& engine,
                                                           store::Connection& connection,
                                                           const perm::Actor& actor,
                                                           const types::Id& category_id);

// Brand names need not be unique.
std::expected<types::Id, engine::CoreError> create_brand(engine::Engine& engine,
                                                         store::Connection& connection,
                                                         const perm::Actor& actor,
                                                         std::string_view name);

// A given name is trimmed and may not be blank, as at creation; the brand is not looked up.
std::expected<void, engine::CoreError> update_brand(engine::Engine& engine,
                                                    store::Connection& connection,
                                                    const perm::Actor& actor,
                                                    const types::Id& brand_id,
                                                    records::BrandFields fields);

// The checks the category commands share, inside their write.

// "category code must be 1–10 characters" (counted as characters), or "category code <code> is
// already used" when another active category (not `exclude`) has it, ASCII case ignored.
std::expected<void, engine::CoreError> check_category_code(store::Connection& connection,
                                                           std::string_view code,
                                                           const std::optional<types::Id>& exclude);

// With a parent: NotFound "parent category" when it does not exist; "categories have at most 2
// levels" when it is itself a sub-category, or, for an existing category `self`, when the
// parent is `self` or `self` has active sub-categories. The parent's own `active` is not
// looked at.
std::expected<void, engine::CoreError> check_category_parent(
    store::Connection& connection, const std::optional<types::Id>& self,
    const std::optional<types::Id>& parent);

// None when there is no such category; else its parent, none for a top-level category.
using CategoryParent = std::optional<std::optional<types::Id>>;
std::expected<CategoryParent, engine::CoreError> read_category_parent(store::Connection& connection,
                                                                      const types::Id& category_id);

}  // namespace vilo::core::inv
