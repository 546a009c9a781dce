// The cheque layout projection.

#include "vilo-core/csh/cheque_layouts.h"

#include <memory>

#include "vilo-core/csh/money_account_commands.h"
#include "vilo-core/records/cheque_layout.h"
#include "vilo-types/try.h"

namespace vilo::core::csh {

const engine::OpKind kChequeLayoutSetOp{kAccountManagePermission, records::kChequeLayoutSetKind, 1,
                                        true, &engine::describe_record<records::ChequeLayoutSet>};

std::vector<std::string_view> ChequeLayoutProjection::kinds() const {
    return {records::kChequeLayoutSetKind};
}

std::expected<engine::ProjectionOutcome, engine::CoreError> ChequeLayoutProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    const auto set = VILO_TRY(engine::read_op_payload<records::ChequeLayoutSet>(op));
    const auto layout = VILO_TRY(types::encoding::encode_payload(set.layout));
    VILO_TRY(ctx.connection().execute(
        "INSERT INTO cheque_layouts(account_id, layout, hlc) VALUES (?1, ?2, ?3)\n"
        "    ON CONFLICT(account_id) DO UPDATE SET layout = excluded.layout, hlc = excluded.hlc\n"
        "    WHERE excluded.hlc > cheque_layouts.hlc",
        set.account_id, layout, op.hlc));
    return engine::ProjectionOutcome::applied();
}

std::expected<void, engine::CoreError> ChequeLayoutProjection::reset(
    engine::WriteContext& ctx) const {
    VILO_TRY(ctx.connection().exec("DELETE FROM cheque_layouts"));
    return {};
}

void register_cheque_layout_kind(engine::ComponentRegistry& registry) {
    registry.register_op_kind(kChequeLayoutSetOp);
    registry.add_projection(std::make_shared<ChequeLayoutProjection>());
}

}  // namespace vilo::core::csh
