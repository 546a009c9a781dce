// The projection rebuild and its flag.

#include "vilo-core/engine/rebuild.h"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "vilo-core/engine/apply_op.h"
#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/parked_retry.h"
#include "vilo-oplog/oplog_store.h"

namespace vilo::core::engine {

namespace {

// How many operations the replay holds in memory at once.
constexpr std::uint64_t kReplayPage = 512;
// A long rebuild is logged every this many operations.
constexpr std::uint64_t kProgressLogEvery = 50'000;

// One operation of the replay inside its own savepoint: audit row and projection. A failure
// (other than the database's) is rolled back and the operation stored "replay_failed"; one
// that was stored so and applies now is "applied" again.
std::expected<void, CoreError> replay_op(WriteContext& ctx, const oplog::StoredOp& stored) {
    const oplog::Envelope& op = stored.op;
    const ApplyPolicy policy{oplog::OpStatus::ReplayFailed};
    const bool kept = VILO_TRY(run_in_op_savepoint(
        ctx, op, "failed to replay and is kept for the next rebuild",
        [&] { return apply_op(ctx, op, policy); }));
    if (!kept) {
        VILO_TRY(oplog::set_op_status(ctx.connection(), op.device_id, op.seq,
                                      oplog::OpStatus::ReplayFailed));
    } else if (stored.status == oplog::OpStatus::ReplayFailed) {
        VILO_TRY(oplog::set_op_status(ctx.connection(), op.device_id, op.seq,
                                      oplog::OpStatus::Applied));
    }
    return {};
}

}  // namespace

std::expected<void, CoreError> run_derive_hooks(WriteContext& ctx) {
    for (const DeriveHook& hook : ctx.registry().derive_hooks()) {
        VILO_TRY(hook(ctx));
    }
    return {};
}

std::expected<void, CoreError> rebuild_projections(Engine& engine, store::Connection& connection) {
    store::Transaction tx =
        VILO_TRY(store::Transaction::begin(connection, store::TransactionKind::Immediate));
    WriteContext ctx = engine.context(connection, std::nullopt, engine.clock().now_ms());
    for (const auto& projection : engine.registry().projections()) {
        VILO_TRY(projection->reset(ctx));
    }
    VILO_TRY(connection.exec("DELETE FROM pending_apply; DELETE FROM audit_log;"));

    const std::uint64_t total = VILO_TRY(oplog::count_replayed_ops(connection));
    std::uint64_t done = 0;
    const RebuildProgress& progress = engine.rebuild_progress();
    if (progress) {
        progress(done, total);
    }
    // Page by page, so that a long log is never held in memory whole.
    std::optional<oplog::ReplayCursor> cursor;
    for (;;) {
        const std::vector<oplog::StoredOp> page =
            VILO_TRY(oplog::replay_page(connection, cursor, kReplayPage));
        if (page.empty()) {
            break;
        }
        for (const oplog::StoredOp& stored : page) {
            VILO_TRY(replay_op(ctx, stored));
            if (++done % kProgressLogEvery == 0) {
                spdlog::info("rebuild: {} of {} operations replayed", done, total);
            }
        }
        const oplog::Envelope& last = page.back().op;
        cursor = oplog::ReplayCursor{last.hlc, last.device_id, last.seq};
        if (progress) {
            progress(done, total);
        }
    }
    ApplyReport dropped;
    VILO_TRY(retry_parked_ops(engine, ctx, dropped));
    // Cleared after the replay, so that a replayed operation that sets the flag does not
    // start another rebuild.
    VILO_TRY(connection.execute("DELETE FROM engine_flags WHERE key = 'needs_rebuild'"));
    VILO_TRY(run_derive_hooks(ctx));
    VILO_TRY(tx.commit());
    return {};
}

std::expected<void, CoreError> rebuild_if_flagged(Engine& engine, store::Connection& connection) {
    const auto flagged = VILO_TRY(connection.query_value<bool>(
        "SELECT EXISTS(SELECT 1 FROM engine_flags WHERE key = 'needs_rebuild')"));
    if (!flagged.value_or(false)) {
        return {};
    }
    return rebuild_projections(engine, connection);
}

std::expected<void, CoreError> set_rebuild_flag(store::Connection& connection) {
    VILO_TRY(connection.execute(
        "INSERT OR REPLACE INTO engine_flags(key, value) VALUES ('needs_rebuild', 1)"));
    return {};
}

}  // namespace vilo::core::engine
