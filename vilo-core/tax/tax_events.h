// Tax rates and classes as operations: the two commands of the admin tax screen, the
// operations `adm.tax.rate_upserted` and `adm.tax.class_upserted`, and their projection.
//
// Each operation carries the whole new row. Applying it replaces the row when the stored row
// has no clock yet (a built-in class, or a row seen for the first time) or an earlier one, and
// leaves it alone otherwise, so every PC ends with the row of the latest clock whatever the
// order of arrival. Rates are never deleted (a rate is retired by writing it inactive) and
// classes never deleted or deactivated. A class an operation creates sorts at position 100;
// replacing a class keeps its position, so the built-in classes stay first.
//
// A rate outside 0 to 100 % is refused by the command and by the apply alike, so no received
// value can reach the tax calculation.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-core/perm/actor.h"
#include "vilo-core/records/tax_records.h"
#include "vilo-core/tax/tax_table.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"

namespace vilo::core::tax {

// Permission "adm.tax.edit", schema 1, audited.
extern const engine::OpKind kTaxRateUpsertedOp;
extern const engine::OpKind kTaxClassUpsertedOp;

// `Forbidden` "adm.tax.edit" unless the actor (or the approval it carries) holds it; the
// check of every tax command, inside its engine write.
std::expected<void, engine::CoreError> require_tax_edit(engine::WriteContext& ctx,
                                                        const perm::Actor& actor);

struct TaxRateInput {
    std::optional<types::Id> id;  // absent: a new rate
    std::string name;
    std::int64_t rate = 0;  // millionths
    bool active = true;
    TaxKind kind = TaxKind::Standard;
};

// Before the write: the name trimmed must not be empty ("enter a name for the tax rate"),
// then the rate must be 0 to 1,000,000 ("a tax rate is between 0% and 100%"); a zero or
// exempt rate is stored as 0. In the write: "adm.tax.edit" (`Forbidden`). Returns the rate's
// id (a new one when none was given).
std::expected<types::Id, engine::CoreError> upsert_tax_rate(engine::Engine& engine,
                                                            store::Connection& connection,
                                                            const perm::Actor& actor,
                                                            const TaxRateInput& input);

// Creates or replaces the class `class_id` with the trimmed name ("enter a name for the tax
// class" when empty) and the rates in the order they apply, as given: ids that name no
// active rate are skipped when the tax table is built.
std::expected<void, engine::CoreError> upsert_tax_class(
    engine::Engine& engine, store::Connection& connection, const perm::Actor& actor,
    const types::Id& class_id, std::string_view name, std::span<const types::Id> rate_ids);

class TaxProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    // Deletes every rate and every class an operation created, empties the built-in classes
    // and gives them back their seeded names, without clocks, so the replay sets them again
    // in clock order exactly as on a PC that never saw a later-refused operation.
    std::expected<void, engine::CoreError> reset(engine::WriteContext& ctx) const override;
};

// The migrations, the two kinds and the projection.
void register_tax_component(engine::ComponentRegistry& registry);

}  // namespace vilo::core::tax
