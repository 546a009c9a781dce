// Start-up migration, the rebuild flag and the projection rebuild.

#include "vilo-core/engine/engine_startup.h"

#include <spdlog/spdlog.h>

#include "vilo-core/audit/audit_log.h"
#include "vilo-core/engine/apply_dispatch.h"
#include "vilo-core/engine/engine_write.h"
#include "vilo-core/engine/guard_lookups.h"
#include "vilo-oplog/oplog_store.h"
#include "vilo-store/migrations.h"

namespace vilo::core::engine {

namespace {

std::expected<void, CoreError> run_derive_hooks(Engine& engine, store::Transaction& tx) {
    for (const DeriveHook& hook : engine.registry().derive_hooks()) {
        VILO_TRY(hook(tx));
    }
    return {};
}

// One operation of the replay inside its own savepoint: audit row and projection. A
// non-fatal failure rolls the operation back and stores it "rejected".
std::expected<void, CoreError> replay_op(Engine& engine, store::Transaction& tx,
                                         const oplog::Envelope& op) {
    store::Connection& connection = tx.connection();
    VILO_TRY(connection.execute("SAVEPOINT remote_op"));
    auto applied = [&]() -> std::expected<void, CoreError> {
        const ComponentRegistry& registry = engine.registry();
        if (const OpKind* kind = registry.op_kind(op.kind); kind != nullptr && kind->audit) {
            VILO_TRY(audit::write_audit_row(connection, registry, op));
        }
        return apply_through_projection(engine, tx, op);
    }();
    if (applied) {
        VILO_TRY(connection.execute("RELEASE remote_op"));
        return {};
    }
    if (is_fatal_error(applied.error())) {
        return applied;
    }
    spdlog::warn("operation {} of {} no longer applies and is rejected: {}", op.seq,
                 types::short_id(op.device_id), applied.error().message());
    VILO_TRY(connection.exec("ROLLBACK TO remote_op; RELEASE remote_op"));
    VILO_TRY(oplog::set_op_status(connection, op.device_id, op.seq, oplog::OpStatus::Rejected));
    return {};
}

}  // namespace

std::expected<void, CoreError> migrate_engine(Engine& engine, store::Connection& connection) {
    if (auto migrated = store::run_component_migrations(connection, engine.registry().migrations());
        !migrated) {
        return std::unexpected(CoreError::store(migrated.error().message()));
    }
    const std::uint64_t now = engine.clock().now_ms();
    VILO_TRY(engine.seed_clock_from_log(connection, now));

    store::Transaction tx =
        VILO_TRY(store::Transaction::begin(connection, store::TransactionKind::Immediate));
    VILO_TRY(run_derive_hooks(engine, tx));
    return commit_or_rollback(tx);
}

std::expected<void, CoreError> rebuild_projections(Engine& engine, store::Connection& connection) {
    store::Transaction tx =
        VILO_TRY(store::Transaction::begin(connection, store::TransactionKind::Immediate));
    for (const auto& projection : engine.registry().projections()) {
        VILO_TRY(projection->reset(tx));
    }
    VILO_TRY(connection.exec("DELETE FROM pending_apply; DELETE FROM audit_log;"));

    const std::vector<oplog::Envelope> ops =
        VILO_TRY(oplog::read_oplog_rows(connection, oplog::OpStatus::Applied));
    for (const oplog::Envelope& op : ops) {
        VILO_TRY(replay_op(engine, tx, op));
    }
    ApplyReport dropped;
    VILO_TRY(retry_parked_ops(engine, tx, dropped));
    // Cleared after the replay, so that a replayed operation that sets the flag does not
    // start another rebuild.
    VILO_TRY(clear_rebuild_flag(connection));
    VILO_TRY(run_derive_hooks(engine, tx));
    return commit_or_rollback(tx);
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

std::expected<ApplyReport, CoreError> retry_parked_transaction(Engine& engine,
                                                               store::Connection& connection) {
    store::Transaction tx =
        VILO_TRY(store::Transaction::begin(connection, store::TransactionKind::Immediate));
    ApplyReport report;
    VILO_TRY(retry_parked_ops(engine, tx, report));
    VILO_TRY(run_derive_hooks(engine, tx));
    VILO_TRY(commit_or_rollback(tx));
    if (auto rebuilt = rebuild_if_flagged(engine, connection); !rebuilt) {
        spdlog::error("rebuild after the parked retry failed: {}", rebuilt.error().message());
    }
    return report;
}

}  // namespace vilo::core::engine
