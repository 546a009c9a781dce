// The shared handling of operations received from other PCs.

#include "vilo-core/engine/received_op.h"

#include "vilo-core/engine/apply_op.h"
#include "vilo-core/engine/clock_guard.h"
#include "vilo-core/engine/local_settings.h"

namespace vilo::core::engine {

bool kind_is_known(const ComponentRegistry& registry, std::string_view kind_name,
                   std::int64_t schema_ver) {
    const OpKind* kind = registry.op_kind(kind_name);
    return kind != nullptr && schema_ver <= std::int64_t{kind->schema_ver};
}

std::expected<Admission, CoreError> admission_of(WriteContext& ctx, const oplog::Envelope& op) {
    const ComponentRegistry& registry = ctx.registry();
    if (!kind_is_known(registry, op.kind, op.schema_ver)) {
        return Admission::Park;
    }
    if (registry.admission_hook()) {
        return registry.admission_hook()(ctx, op);
    }
    return Admission::Apply;
}

oplog::OpStatus status_of(Admission admission) {
    switch (admission) {
        case Admission::Apply:
            return oplog::OpStatus::Applied;
        case Admission::Park:
            return oplog::OpStatus::Parked;
        case Admission::Reject:
            return oplog::OpStatus::Rejected;
    }
    return oplog::OpStatus::Rejected;
}

void keep_greatest(GreatestWall& greatest, const GreatestWall& wall) {
    if (wall && (!greatest || *wall > *greatest)) {
        greatest = wall;
    }
}

std::expected<void, CoreError> raise_max_remote_wall(store::Connection& connection,
                                                     const GreatestWall& wall) {
    if (!wall) {
        return {};
    }
    const auto stored = VILO_TRY(read_local_setting<std::uint64_t>(connection, kMaxRemoteWallKey));
    if (!stored || *wall > *stored) {
        VILO_TRY(write_local_setting<std::uint64_t>(connection, kMaxRemoteWallKey, *wall));
    }
    return {};
}

std::expected<void, CoreError> apply_received(Engine& engine, WriteContext& ctx,
                                              const oplog::Envelope& op, GreatestWall& wall) {
    const HlcMerge merged = engine.merge(op.hlc, ctx.now_ms());
    wall = merged.accepted ? GreatestWall(op.hlc.wall_ms) : std::nullopt;
    VILO_TRY(apply_op(ctx, op, ApplyPolicy{}));
    const OpKind* kind = ctx.registry().op_kind(op.kind);
    if (kind != nullptr && op.device_id != ctx.device_id()) {
        for (const RemoteValidator& validator : ctx.registry().remote_validators()) {
            VILO_TRY(validator(ctx, op, *kind));
        }
    }
    return {};
}

std::expected<void, CoreError> apply_remote_op(Engine& engine, WriteContext& ctx,
                                               const oplog::Envelope& op) {
    GreatestWall wall;
    VILO_TRY(apply_received(engine, ctx, op, wall));
    return raise_max_remote_wall(ctx.connection(), wall);
}

std::expected<void, CoreError> merge_remote_hlc(Engine& engine, store::Connection& connection,
                                                const types::Hlc& received, std::uint64_t now_ms) {
    const HlcMerge merged = engine.merge(received, now_ms);
    if (!merged.accepted) {
        return {};
    }
    return raise_max_remote_wall(connection, received.wall_ms);
}

}  // namespace vilo::core::engine
