// Units of measure: the built-in units every database starts with, units added by operations,
// and the unit lookups.
//
// No command records `inv.unit.created`; it is applied when one arrives in the log. Units are
// never changed or removed by an operation. A rebuild keeps the built-in units (ids below
// 1100), which every PC seeds alike so items can name them without any operation, and removes
// the rest until their operations are replayed.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"

namespace vilo::core::inv {

// Permission "inv.item.edit", schema 1, not audited.
extern const engine::OpKind kUnitCreatedOp;

struct UnitRow {
    types::Id id;
    std::string code;
    std::string name;
    bool allows_decimal = false;

    friend bool operator==(const UnitRow&, const UnitRow&) = default;
};

class UnitProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    std::expected<void, engine::CoreError> reset(engine::WriteContext& ctx) const override;
};

// Every unit, ordered by code.
std::expected<std::vector<UnitRow>, engine::CoreError> list_units(store::Connection& connection);

// The unit's name (empty when there is no such unit); without a unit, `fallback`.
std::expected<std::string, engine::CoreError> unit_display_name(
    store::Connection& connection, const std::optional<types::Id>& unit_id,
    std::string_view fallback);

// False for a unit that does not exist.
std::expected<bool, engine::CoreError> unit_allows_decimal(store::Connection& connection,
                                                           const types::Id& unit_id);

// The unit whose code is the trimmed text ignoring case; of several, the lowest id.
std::expected<std::optional<types::Id>, engine::CoreError> find_unit_by_code(
    store::Connection& connection, std::string_view code);

// Runs a statement of exactly one parameter, bound to the id's BLOB, that returns no rows;
// the number of rows it changed.
std::expected<std::int64_t, engine::CoreError> execute_with_id(store::Connection& connection,
                                                               std::string_view sql,
                                                               const types::Id& id);

}  // namespace vilo::core::inv
