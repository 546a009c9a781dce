// Field-by-field merging of a replicated row: the shared step of every apply that changes
// plain columns of an item, a category or a brand.
//
// A table is described once, in code: the statement that tests whether a row exists, its
// last-writer-wins side table, and one UPDATE per replicated column. A change names its column
// by that list only, so no SQL text is ever formed from what an operation carries, and a name
// outside the list is a programming error. Each change is written when its clock beats the one
// that holds the field (`engine::lww_accept`); an equal clock changes nothing.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/projection.h"
#include "vilo-core/engine/write_context.h"
#include "vilo-store/statement.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"

namespace vilo::core::inv {

struct LwwColumn {
    std::string_view field;   // the column, also its field in the side table
    std::string_view update;  // "UPDATE <table> SET <column> = ?1 WHERE id = ?2"
};

struct LwwTable {
    std::string_view exists;  // "SELECT EXISTS(SELECT 1 FROM <table> WHERE id = ?1)"
    std::string_view side_table;
    std::span<const LwwColumn> columns;
};

// One replicated column and its new value; none writes NULL.
struct FieldChange {
    std::string_view field;
    std::optional<store::SqlParam> value;
};

// None when the row does not exist (then nothing is written, not even the side table); else
// whether any change won. An empty list still tests that the row exists.
std::expected<std::optional<bool>, engine::CoreError> merge_fields(
    engine::WriteContext& ctx, const LwwTable& table, const types::Id& row_id,
    const types::Hlc& hlc, const std::vector<FieldChange>& changes);

// As merge_fields, as a projection's outcome: waiting for `entity_key` when the row is missing,
// else applied.
std::expected<engine::ProjectionOutcome, engine::CoreError> apply_lww_fields(
    engine::WriteContext& ctx, const LwwTable& table, const std::string& entity_key,
    const types::Id& row_id, const types::Hlc& hlc, const std::vector<FieldChange>& changes);

// The column form of a value a change carries.
store::SqlParam sql_param(const types::Id& id);

}  // namespace vilo::core::inv
