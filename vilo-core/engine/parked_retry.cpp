// The parked retry.

#include "vilo-core/engine/parked_retry.h"

#include <vector>

#include "vilo-core/engine/apply_op.h"
#include "vilo-oplog/oplog_store.h"

namespace vilo::core::engine {

std::expected<void, CoreError> retry_parked(Engine& engine, WriteContext& ctx, ApplyReport& report,
                                            GreatestWall& greatest) {
    store::Connection& connection = ctx.connection();
    const ComponentRegistry& registry = ctx.registry();
    const auto admissible = [&](std::string_view kind, std::int64_t schema_ver) {
        return kind_is_known(registry, kind, schema_ver);
    };
    for (;;) {
        const std::vector<oplog::Envelope> parked =
            VILO_TRY(oplog::parked_ops(connection, admissible));
        bool changed = false;
        for (const oplog::Envelope& op : parked) {
            Admission admission = Admission::Park;
            GreatestWall wall;
            const bool kept = VILO_TRY(run_in_op_savepoint(
                ctx, op, "was parked and is rejected", [&]() -> std::expected<void, CoreError> {
                    admission = VILO_TRY(admission_of(ctx, op));
                    if (admission == Admission::Reject) {
                        VILO_TRY(oplog::set_op_status(connection, op.device_id, op.seq,
                                                      oplog::OpStatus::Rejected));
                    } else if (admission == Admission::Apply) {
                        VILO_TRY(oplog::set_op_status(connection, op.device_id, op.seq,
                                                      oplog::OpStatus::Applied));
                        VILO_TRY(apply_received(engine, ctx, op, wall));
                    }
                    return {};
                }));
            if (!kept) {
                VILO_TRY(oplog::set_op_status(connection, op.device_id, op.seq,
                                              oplog::OpStatus::Rejected));
                ++report.rejected;
                changed = true;
            } else if (admission == Admission::Apply) {
                ++report.applied;
                keep_greatest(greatest, wall);
                changed = true;
            } else if (admission == Admission::Reject) {
                ++report.rejected;
                changed = true;
            }
        }
        if (!changed) {
            return {};
        }
    }
}

std::expected<void, CoreError> retry_parked_ops(Engine& engine, WriteContext& ctx,
                                                ApplyReport& report) {
    GreatestWall greatest;
    VILO_TRY(retry_parked(engine, ctx, report, greatest));
    return raise_max_remote_wall(ctx.connection(), greatest);
}

}  // namespace vilo::core::engine
