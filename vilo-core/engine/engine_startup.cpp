// Start-up migration and the parked retry transaction.

#include "vilo-core/engine/engine_startup.h"

#include <spdlog/spdlog.h>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/parked_retry.h"
#include "vilo-store/migrations.h"

namespace vilo::core::engine {

std::expected<void, CoreError> migrate_engine(Engine& engine, store::Connection& connection) {
    if (auto migrated = store::run_component_migrations(connection, engine.registry().migrations());
        !migrated) {
        return std::unexpected(CoreError::store(migrated.error().message()));
    }
    const std::uint64_t now = engine.clock().now_ms();
    VILO_TRY(engine.seed_clock_from_log(connection, now));

    store::Transaction tx =
        VILO_TRY(store::Transaction::begin(connection, store::TransactionKind::Immediate));
    WriteContext ctx = engine.context(connection, std::nullopt, now);
    VILO_TRY(run_derive_hooks(ctx));
    VILO_TRY(tx.commit());

    // A rebuild that failed after an earlier commit is tried again at every start. Its
    // failure does not stop the start: the flag stays set for the next write or batch.
    if (auto rebuilt = rebuild_if_flagged(engine, connection); !rebuilt) {
        spdlog::error("rebuild at start-up failed: {}", rebuilt.error().message());
    }
    return {};
}

std::expected<ApplyReport, CoreError> retry_parked_transaction(Engine& engine,
                                                               store::Connection& connection) {
    store::Transaction tx =
        VILO_TRY(store::Transaction::begin(connection, store::TransactionKind::Immediate));
    WriteContext ctx = engine.context(connection, std::nullopt, engine.clock().now_ms());
    ApplyReport report;
    VILO_TRY(retry_parked_ops(engine, ctx, report));
    VILO_TRY(run_derive_hooks(ctx));
    VILO_TRY(tx.commit());
    if (auto rebuilt = rebuild_if_flagged(engine, connection); !rebuilt) {
        spdlog::error("rebuild after the parked retry failed: {}", rebuilt.error().message());
    }
    return report;
}

}  // namespace vilo::core::engine
