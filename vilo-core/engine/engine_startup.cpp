// Start-up migration, the rebuild flag and the projection rebuild.

#include "vilo-core/engine/engine_startup.h"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <string>
#include <vector>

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
    const bool kept =
        VILO_TRY(run_in_op_savepoint(connection, op, "no longer applies and is rejected", [&] {
            return audit_and_apply(engine, tx, op, engine.registry().op_kind(op.kind));
        }));
    if (!kept) {
        VILO_TRY(oplog::set_op_status(connection, op.device_id, op.seq, oplog::OpStatus::Rejected));
    }
    return {};
}

// How many applied operations the replay holds in memory at once.
constexpr std::int64_t kReplayPage = 256;

// The next page of applied operations in clock order after `last` (from the start when
// none); equal clock values are ordered by author and seq so that no page skips one.
std::expected<std::vector<oplog::Envelope>, CoreError> applied_page_after(
    store::Connection& connection, const oplog::Envelope* last) {
    store::Statement statement = VILO_TRY(
        connection.prepare("SELECT " + std::string(oplog::kEnvelopeColumns) +
                           " FROM oplog WHERE status = 'applied' AND hlc >= ?1"
                           " AND (hlc > ?1 OR device_id > ?2 OR (device_id = ?2 AND seq > ?3))"
                           " ORDER BY hlc, device_id, seq LIMIT ?4"));
    if (last == nullptr) {
        // Every stored clock value and author id sorts after the empty blob.
        const std::vector<std::uint8_t> none;
        VILO_TRY(statement.bind_all(none, none, std::int64_t{0}, kReplayPage));
    } else {
        VILO_TRY(statement.bind_all(last->hlc, last->device_id, last->seq, kReplayPage));
    }
    std::vector<oplog::Envelope> page;
    VILO_TRY(
        statement.for_each_row([&](const store::Statement& row) -> std::expected<void, CoreError> {
            page.push_back(VILO_TRY(oplog::envelope_from_row(row)));
            return {};
        }));
    return page;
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
    VILO_TRY(commit_or_rollback(tx));

    // A rebuild that failed after an earlier commit is tried again at every start. Its
    // failure does not stop the start: the flag stays set for the next write or batch.
    if (auto rebuilt = rebuild_if_flagged(engine, connection); !rebuilt) {
        spdlog::error("rebuild at start-up failed: {}", rebuilt.error().message());
    }
    return {};
}

std::expected<void, CoreError> rebuild_projections(Engine& engine, store::Connection& connection) {
    store::Transaction tx =
        VILO_TRY(store::Transaction::begin(connection, store::TransactionKind::Immediate));
    for (const auto& projection : engine.registry().projections()) {
        VILO_TRY(projection->reset(tx));
    }
    VILO_TRY(connection.exec("DELETE FROM pending_apply; DELETE FROM audit_log;"));

    // Page by page, so that a long log is never held in memory whole.
    std::vector<oplog::Envelope> page = VILO_TRY(applied_page_after(connection, nullptr));
    while (!page.empty()) {
        for (const oplog::Envelope& op : page) {
            VILO_TRY(replay_op(engine, tx, op));
        }
        page = VILO_TRY(applied_page_after(connection, &page.back()));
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
