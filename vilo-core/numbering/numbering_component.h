// The numbering component: the format change operation, its projection and registration.
//
// `adm.numbering.format_set` sets the format of one series, for the whole business or for
// one PC. Applying it keeps, on every PC and whatever the arrival order, the change with
// the later clock; an equal clock loses, so applying the same operation again changes
// nothing. The running numbers are not part of the projection's reset: a number this PC
// has issued must never come back, even if a numbered record's operation no longer
// restates it when the log is replayed.
#pragma once

#include <expected>
#include <string_view>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-core/perm/actor.h"
#include "vilo-core/records/number_format_set.h"
#include "vilo-store/connection.h"

namespace vilo::core::numbering {

// Permission "adm.company.edit", schema 1, audited.
extern const engine::OpKind kNumberFormatSetOp;

class NumberingProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    std::expected<void, engine::CoreError> reset(engine::WriteContext& ctx) const override;
};

// Writes the format for its PC (or business-wide) unless a change with a later or equal
// clock is stored.
std::expected<void, engine::CoreError> apply_number_format_set(
    store::Connection& connection, const records::NumberFormatSet& change, const types::Hlc& hlc);

// The "numbering" migration, the kind and its projection.
void register_numbering_component(engine::ComponentRegistry& registry);

// The command of the company profile screen. Before the transaction: the prefix
// ("adm-err-prefix") and the format. Then, in one engine write: the permission
// "adm.company.edit" (`Forbidden`), a named PC that is active in `devices` ("adm-err-device"
// when it is unknown, revoked or retired) and a restart rule that a series already numbered
// keeps ("adm-err-reset-locked"); then the operation.
std::expected<void, engine::CoreError> set_number_format(engine::Engine& engine,
                                                         store::Connection& connection,
                                                         const perm::Actor& actor,
                                                         const records::NumberFormatSet& change);

}  // namespace vilo::core::numbering
