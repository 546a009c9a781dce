// The engine write path.

#include "vilo-core/engine/engine_write.h"

#include <spdlog/spdlog.h>

#include "vilo-core/engine/apply_op.h"
#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/parked_retry.h"
#include "vilo-core/engine/rebuild.h"
#include "vilo-oplog/oplog_store.h"

namespace vilo::core::engine {

std::expected<void, CoreError> commit_or_rollback(store::Transaction& tx) {
    VILO_TRY(tx.commit());
    return {};
}

namespace detail {

std::expected<std::vector<oplog::Envelope>, CoreError> run_engine_write(
    Engine& engine, store::Connection& connection, const std::optional<types::Id>& actor_user_id,
    CommandFn command) {
    if (engine.restore_pending()) {
        return std::unexpected(CoreError::validation("adm-err-restore-pending"));
    }
    const std::uint64_t now = engine.clock().now_ms();
    store::Transaction tx =
        VILO_TRY(store::Transaction::begin(connection, store::TransactionKind::Immediate));
    WriteContext ctx = engine.context(connection, actor_user_id, now);

    Drafts drafts = VILO_TRY(command(ctx));

    std::vector<oplog::Envelope> envelopes;
    envelopes.reserve(drafts.size());
    for (OpDraft& draft : drafts) {
        const types::Hlc hlc = engine.tick(now);
        oplog::Envelope op = VILO_TRY(
            oplog::append_op(connection, engine.device_key(), hlc, draft.kind->schema_ver,
                             draft.kind->kind, actor_user_id, std::move(draft.payload), now));
        // The registered kind decides the audit row, as for received operations; an error
        // of the operation's own projection fails the write.
        VILO_TRY(apply_op(ctx, op, ApplyPolicy{}));
        envelopes.push_back(std::move(op));
    }

    ApplyReport dropped;
    VILO_TRY(retry_parked_ops(engine, ctx, dropped));
    VILO_TRY(run_derive_hooks(ctx));
    for (const CommitCheck& check : engine.registry().commit_checks()) {
        VILO_TRY(check(ctx));
    }
    VILO_TRY(commit_or_rollback(tx));

    // The write is durable now. A failed rebuild must not make the caller believe it was
    // lost (a cashier would enter the sale twice): the flag stays set and the next write
    // or start tries again.
    if (auto rebuilt = rebuild_if_flagged(engine, connection); !rebuilt) {
        spdlog::error("rebuild after a committed write failed: {}", rebuilt.error().message());
    }
    return envelopes;
}

}  // namespace detail

}  // namespace vilo::core::engine
