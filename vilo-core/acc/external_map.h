// The accounting component's replicated records kept here: the names the accountant's
// software knows the business's accounts and parties by, and the opening confirmation's
// operation.
//
// `acc_external_map` (migration step "acc" 10) holds one mapping per accounting program and
// subject; the operation with the later clock wins the whole row, so PCs agree whatever the
// order of arrival and replaying an operation changes nothing. No command of this program
// writes a mapping yet: operations received from other PCs, or replayed from the log, are
// applied and kept. `acc.opening.confirmed` is written by the opening balances command; its
// kind is registered with the projection that applies it.
#pragma once

#include <expected>
#include <string_view>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-core/records/accounting_records.h"
#include "vilo-store/migrations.h"

namespace vilo::core::acc {

inline constexpr std::string_view kAccComponent = "acc";

// Permission "acc.export.map_edit", schema 1, audited.
extern const engine::OpKind kExternalMapSetOp;
// Permission "acc.opening.edit", schema 1, audited.
extern const engine::OpKind kOpeningConfirmedOp;

std::vector<store::Migration> acc_migrations();

class ExternalMapProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    std::expected<void, engine::CoreError> reset(engine::WriteContext& ctx) const override;
};

// The operation recording the confirmed opening balances, for the command's engine write.
std::expected<engine::OpDraft, engine::CoreError> encode_opening_confirmed(
    const records::OpeningConfirmed& record);

// The migrations, "acc.external_map.set" with its projection, and the accounting area's
// attention source.
void register_acc_component(engine::ComponentRegistry& registry);

}  // namespace vilo::core::acc
