// The projection rebuild and its flag.

#include "vilo-core/engine/rebuild.h"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vilo-core/engine/apply_op.h"
#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/parked_retry.h"
#include "vilo-oplog/oplog_store.h"

namespace vilo::core::engine {

namespace {

// How many operations the replay holds in memory at once, and replays under one savepoint.
constexpr std::uint64_t kReplayPage = 256;
// A long rebuild is logged every this many operations.
constexpr std::uint64_t kProgressLogEvery = 50'000;
// The page cache of the writer while it rebuilds (in KiB, as SQLite takes a negative size):
// a rebuild writes every table and the audit log in one transaction, and a cache smaller
// than that write set spills pages to the file long before the commit.
constexpr std::int64_t kRebuildCacheKib = 64 * 1024;

// One operation of the replay inside its own savepoint: audit row and projection. A failure
// (other than the database's) is rolled back and the operation stored "replay_failed"; one
// that was stored so and applies now is "applied" again.
std::expected<void, CoreError> replay_op(WriteContext& ctx, const oplog::StoredOp& stored) {
    const oplog::Envelope& op = stored.op;
    const ApplyPolicy policy{oplog::OpStatus::ReplayFailed};
    const bool kept =
        VILO_TRY(run_in_op_savepoint(ctx, op, "failed to replay and is kept for the next rebuild",
                                     [&] { return apply_op(ctx, op, policy); }));
    if (!kept) {
        VILO_TRY(oplog::set_op_status(ctx.connection(), op.device_id, op.seq,
                                      oplog::OpStatus::ReplayFailed));
    } else if (stored.status == oplog::OpStatus::ReplayFailed) {
        VILO_TRY(
            oplog::set_op_status(ctx.connection(), op.device_id, op.seq, oplog::OpStatus::Applied));
    }
    return {};
}

// A page of the replay. Almost every operation applies, so the page is first replayed under
// one savepoint; only when one of its operations fails is the page rolled back and replayed
// again operation by operation, each in its own savepoint, which finds and keeps aside the
// failing ones exactly as a replay one by one would.
std::expected<void, CoreError> replay_page_ops(WriteContext& ctx,
                                               const std::vector<oplog::StoredOp>& page) {
    {
        store::Savepoint whole = VILO_TRY(ctx.savepoint("replay_page"));
        const ApplyPolicy policy{oplog::OpStatus::ReplayFailed};
        bool clean = true;
        for (const oplog::StoredOp& stored : page) {
            if (stored.status != oplog::OpStatus::Applied) {
                clean = false;
                break;
            }
            auto applied = apply_op(ctx, stored.op, policy);
            if (!applied) {
                if (is_fatal_error(applied.error())) {
                    return std::unexpected(std::move(applied).error());
                }
                clean = false;
                break;
            }
        }
        if (clean) {
            VILO_TRY(whole.commit());
            return {};
        }
        VILO_TRY(whole.rollback());
    }
    for (const oplog::StoredOp& stored : page) {
        VILO_TRY(replay_op(ctx, stored));
    }
    return {};
}

// Sets the connection's page cache for the length of a rebuild and puts it back after.
class RebuildCache {
  public:
    static std::expected<RebuildCache, CoreError> widen(store::Connection& connection) {
        const auto before = VILO_TRY(connection.query_value<std::int64_t>("PRAGMA cache_size"));
        VILO_TRY(connection.exec("PRAGMA cache_size=" + std::to_string(-kRebuildCacheKib)));
        return RebuildCache(connection, before.value_or(-2000));
    }
    RebuildCache(RebuildCache&& other) noexcept
        : connection_(std::exchange(other.connection_, nullptr)), before_(other.before_) {}
    RebuildCache(const RebuildCache&) = delete;
    RebuildCache& operator=(const RebuildCache&) = delete;
    RebuildCache& operator=(RebuildCache&&) = delete;
    ~RebuildCache() {
        if (connection_ != nullptr) {
            if (auto restored = connection_->exec("PRAGMA cache_size=" + std::to_string(before_));
                !restored) {
                spdlog::error("page cache size not restored: {}", restored.error().message);
            }
        }
    }

  private:
    RebuildCache(store::Connection& connection, std::int64_t before)
        : connection_(&connection), before_(before) {}

    store::Connection* connection_;
    std::int64_t before_;
};

}  // namespace

std::expected<void, CoreError> run_derive_hooks(WriteContext& ctx) {
    for (const DeriveHook& hook : ctx.registry().derive_hooks()) {
        VILO_TRY(hook(ctx));
    }
    return {};
}

std::expected<void, CoreError> rebuild_projections(Engine& engine, store::Connection& connection) {
    const RebuildCache cache = VILO_TRY(RebuildCache::widen(connection));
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
        VILO_TRY(replay_page_ops(ctx, page));
        const std::uint64_t before = done;
        done += page.size();
        if (done / kProgressLogEvery != before / kProgressLogEvery) {
            spdlog::info("rebuild: {} of {} operations replayed", done, total);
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
