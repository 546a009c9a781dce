// The shift projection's dispatch and registration.

#include "vilo-core/pos/shift_projection.h"

#include <memory>

#include "vilo-core/pos/cash_moves.h"
#include "vilo-core/pos/shift_open_close.h"
#include "vilo-core/records/pos_shift_records.h"
#include "vilo-types/try.h"

namespace vilo::core::pos {

std::vector<std::string_view> ShiftProjection::kinds() const {
    return {records::kShiftOpenedKind, records::kShiftCashMovedKind, records::kShiftClosedKind,
            records::kDrawerOpenedKind};
}

std::expected<engine::ProjectionOutcome, engine::CoreError> ShiftProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    if (op.kind == records::kShiftCashMovedKind) {
        return apply_cash_moved(ctx, op);
    }
    if (op.kind == records::kShiftOpenedKind) {
        return apply_shift_opened(ctx, op);
    }
    if (op.kind == records::kShiftClosedKind) {
        return apply_shift_closed(ctx, op);
    }
    return apply_drawer_opened(ctx, op);
}

std::expected<void, engine::CoreError> ShiftProjection::reset(engine::WriteContext& ctx) const {
    VILO_TRY(ctx.connection().exec(
        "DELETE FROM pos_shifts; DELETE FROM pos_cash_counts; DELETE FROM pos_cash_moves;\n"
        "DELETE FROM pos_drawer_opens;"));
    return {};
}

void register_shift_kinds(engine::ComponentRegistry& registry) {
    registry.register_op_kind(kShiftOpenedOp);
    registry.register_op_kind(kCashMovedOp);
    registry.register_op_kind(kShiftClosedOp);
    registry.register_op_kind(kDrawerOpenedOp);
    registry.add_projection(std::make_shared<ShiftProjection>());
}

}  // namespace vilo::core::pos
