// The received batch.

#include "vilo-core/engine/remote_apply.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <vector>

#include "vilo-core/engine/apply_op.h"
#include "vilo-core/engine/parked_retry.h"
#include "vilo-core/engine/rebuild.h"
#include "vilo-core/engine/verify_pool.h"
#include "vilo-oplog/oplog_store.h"

namespace vilo::core::engine {

namespace {

// Below this many envelopes the checks run on the writer thread alone: waking the pool
// would cost more than it saves.
constexpr std::size_t kParallelFrom = 32;

// Hash and signature of every envelope, checked before the transaction starts.
std::vector<char> verify_batch(Engine& engine, std::span<const oplog::Envelope* const> batch) {
    std::vector<char> valid(batch.size(), 0);
    const auto check = [&](std::size_t i) {
        valid[i] = oplog::verify_envelope(*batch[i]).has_value() ? 1 : 0;
    };
    if (batch.size() < kParallelFrom) {
        for (std::size_t i = 0; i < batch.size(); ++i) {
            check(i);
        }
        return valid;
    }
    engine.verify_pool().run(batch.size(), check);
    return valid;
}

// Stores and applies one envelope that continues its author's chain, inside its own
// savepoint; on a non-fatal failure it is stored "rejected" instead.
std::expected<void, CoreError> store_next_op(Engine& engine, WriteContext& ctx,
                                             const oplog::Envelope& op, ApplyReport& report,
                                             GreatestWall& greatest) {
    store::Connection& connection = ctx.connection();
    oplog::OpStatus status = oplog::OpStatus::Rejected;
    GreatestWall wall;
    const bool kept = VILO_TRY(run_in_op_savepoint(
        ctx, op, "was received and is rejected", [&]() -> std::expected<void, CoreError> {
            status = status_of(VILO_TRY(admission_of(ctx, op)));
            VILO_TRY(oplog::insert_op_row(connection, op, status, ctx.now_ms()));
            if (status == oplog::OpStatus::Applied) {
                VILO_TRY(apply_received(engine, ctx, op, wall));
            }
            return {};
        }));
    if (!kept) {
        VILO_TRY(oplog::insert_op_row(connection, op, oplog::OpStatus::Rejected, ctx.now_ms()));
        ++report.rejected;
        return {};
    }
    switch (status) {
        case oplog::OpStatus::Applied:
            ++report.applied;
            keep_greatest(greatest, wall);
            break;
        case oplog::OpStatus::Parked:
            ++report.parked;
            break;
        case oplog::OpStatus::Rejected:
        case oplog::OpStatus::ReplayFailed:
            ++report.rejected;
            break;
    }
    return {};
}

}  // namespace

std::expected<ApplyReport, CoreError> apply_remote_ops(Engine& engine,
                                                       store::Connection& connection,
                                                       std::span<const oplog::Envelope> batch) {
    const std::uint64_t now = engine.clock().now_ms();
    std::vector<const oplog::Envelope*> ordered;
    ordered.reserve(batch.size());
    for (const oplog::Envelope& op : batch) {
        ordered.push_back(&op);
    }
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [](const oplog::Envelope* a, const oplog::Envelope* b) { return a->hlc < b->hlc; });
    const std::vector<char> valid = verify_batch(engine, ordered);

    store::Transaction tx =
        VILO_TRY(store::Transaction::begin(connection, store::TransactionKind::Immediate));
    WriteContext ctx = engine.context(connection, std::nullopt, now);
    ApplyReport report;
    GreatestWall greatest;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const oplog::Envelope& op = *ordered[i];
        if (!valid[i]) {
            ++report.rejected;
            continue;
        }
        const oplog::IncomingOp placed = VILO_TRY(oplog::check_incoming_op(connection, op));
        switch (placed.kind) {
            case oplog::IncomingOp::Kind::Duplicate:
                ++report.duplicates;
                break;
            case oplog::IncomingOp::Kind::Fork:
                VILO_TRY(oplog::record_fork(connection, op, now));
                ++report.forks;
                break;
            case oplog::IncomingOp::Kind::Gap: {
                const bool known =
                    std::any_of(report.gaps.begin(), report.gaps.end(),
                                [&](const auto& gap) { return gap.first == op.device_id; });
                if (!known) {
                    report.gaps.emplace_back(op.device_id, placed.last_seq);
                }
                break;
            }
            case oplog::IncomingOp::Kind::Next:
                VILO_TRY(store_next_op(engine, ctx, op, report, greatest));
                break;
        }
    }
    VILO_TRY(retry_parked(engine, ctx, report, greatest));
    // Once for the whole batch: only the operations kept count, as when each wrote it
    // inside its own savepoint.
    VILO_TRY(raise_max_remote_wall(connection, greatest));
    VILO_TRY(run_derive_hooks(ctx));
    VILO_TRY(tx.commit());

    // The batch is committed: reporting it as failed would only make the sender resend it.
    if (auto rebuilt = rebuild_if_flagged(engine, connection); !rebuilt) {
        spdlog::error("rebuild after a received batch failed: {}", rebuilt.error().message());
    }
    return report;
}

}  // namespace vilo::core::engine
