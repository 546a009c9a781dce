// Cheque leaf layouts: where the date, the payee, the amount in words and the amount in
// figures go on one bank account's pre-printed cheques.
//
// The operation `csh.account.cheque_layout_set` carries a whole layout for one account; the
// projection keeps one row per account in `cheque_layouts`, the layout of the latest clock
// winning whatever order the operations arrive in (an equal clock never replaces it). The
// account is not looked up: a layout may arrive before its account. No command of the program
// issues the operation yet and nothing reads the table; the kind is known so that operations
// written by a later program are applied, not parked.
#pragma once

#include <expected>
#include <string_view>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"

namespace vilo::core::csh {

// Permission "csh.account.manage", schema 1, audited.
extern const engine::OpKind kChequeLayoutSetOp;

class ChequeLayoutProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    std::expected<void, engine::CoreError> reset(engine::WriteContext& ctx) const override;
};

// The kind, then the projection.
void register_cheque_layout_kind(engine::ComponentRegistry& registry);

}  // namespace vilo::core::csh
