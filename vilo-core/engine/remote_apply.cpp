// The received batch.

#include "vilo-core/engine/remote_apply.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <functional>
#include <optional>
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

// The hash and signature checks of a batch, in order. With the pool, the checks run while
// the batch applies the operations already checked.
class BatchChecks {
  public:
    BatchChecks(Engine& engine, std::span<const oplog::Envelope* const> batch)
        : batch_(batch), valid_(batch.size(), 0) {
        check_ = [this](std::size_t i) {
            valid_[i] = oplog::verify_envelope(*batch_[i]).has_value() ? 1 : 0;
        };
        if (batch.size() >= kParallelFrom) {
            job_.emplace(engine.verify_pool().start(batch.size(), check_));
        } else {
            for (std::size_t i = 0; i < batch.size(); ++i) {
                check_(i);
            }
        }
    }

    bool valid(std::size_t i) {
        if (job_) {
            job_->wait_for(i);
        }
        return valid_[i] != 0;
    }

  private:
    std::span<const oplog::Envelope* const> batch_;
    std::vector<char> valid_;
    std::function<void(std::size_t)> check_;
    // Declared last: it ends (waiting for its checks) before the results it writes into go.
    std::optional<VerifyPool::Job> job_;
};

// How many operations are placed under one savepoint before the first failure of one of
// them. Every page an operation touches is copied into the savepoint's journal the first time
// it changes under that savepoint: one savepoint per operation copies the same few pages for
// every operation of the batch.
constexpr std::size_t kChunk = 64;

void count_kept(oplog::OpStatus status, const GreatestWall& wall, ApplyReport& report,
                GreatestWall& greatest) {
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
}

// Stores one envelope that continues its author's chain with the status the admission gives
// it, and applies it when admitted.
std::expected<oplog::OpStatus, CoreError> store_and_apply(Engine& engine, WriteContext& ctx,
                                                          const oplog::Envelope& op,
                                                          GreatestWall& wall) {
    const oplog::OpStatus status = status_of(VILO_TRY(admission_of(ctx, op)));
    VILO_TRY(oplog::insert_op_row(ctx.connection(), op, status, ctx.now_ms()));
    if (status == oplog::OpStatus::Applied) {
        VILO_TRY(apply_received(engine, ctx, op, wall));
    }
    return status;
}

// The batch in clock order, with its checks, the report and the greatest wall time kept.
struct BatchRun {
    Engine& engine;
    WriteContext& ctx;
    std::span<const oplog::Envelope* const> ordered;
    BatchChecks& checks;
    ApplyReport report;
    GreatestWall greatest;
};

// Places operation i against its author's chain and handles it. Without `isolate` an
// operation that fails is returned as its error (the caller undoes the whole chunk); with it,
// each stored operation runs in its own savepoint and a failing one is stored "rejected".
std::expected<void, CoreError> place_op(BatchRun& run, std::size_t i, bool isolate) {
    store::Connection& connection = run.ctx.connection();
    const oplog::Envelope& op = *run.ordered[i];
    if (!run.checks.valid(i)) {
        ++run.report.rejected;
        return {};
    }
    const oplog::IncomingOp placed = VILO_TRY(oplog::check_incoming_op(connection, op));
    switch (placed.kind) {
        case oplog::IncomingOp::Kind::Duplicate:
            ++run.report.duplicates;
            return {};
        case oplog::IncomingOp::Kind::Fork:
            VILO_TRY(oplog::record_fork(connection, op, run.ctx.now_ms()));
            ++run.report.forks;
            return {};
        case oplog::IncomingOp::Kind::Gap: {
            const bool known =
                std::any_of(run.report.gaps.begin(), run.report.gaps.end(),
                            [&](const auto& gap) { return gap.first == op.device_id; });
            if (!known) {
                run.report.gaps.emplace_back(op.device_id, placed.last_seq);
            }
            return {};
        }
        case oplog::IncomingOp::Kind::Next:
            break;
    }
    GreatestWall wall;
    if (!isolate) {
        const oplog::OpStatus status = VILO_TRY(store_and_apply(run.engine, run.ctx, op, wall));
        count_kept(status, wall, run.report, run.greatest);
        return {};
    }
    oplog::OpStatus status = oplog::OpStatus::Rejected;
    const bool kept = VILO_TRY(run_in_op_savepoint(
        run.ctx, op, "was received and is rejected", [&]() -> std::expected<void, CoreError> {
            status = VILO_TRY(store_and_apply(run.engine, run.ctx, op, wall));
            return {};
        }));
    if (!kept) {
        VILO_TRY(oplog::insert_op_row(connection, op, oplog::OpStatus::Rejected, run.ctx.now_ms()));
        ++run.report.rejected;
        return {};
    }
    count_kept(status, wall, run.report, run.greatest);
    return {};
}

// Operations [begin, end) under one savepoint. When one of them fails (other than by a fault
// of the database), the chunk is undone and placed again one savepoint per operation, which
// rejects exactly the failing ones, as if each had had its own savepoint from the start.
std::expected<void, CoreError> place_chunk(BatchRun& run, std::size_t begin, std::size_t end) {
    const ApplyReport report_before = run.report;
    const GreatestWall greatest_before = run.greatest;
    {
        store::Savepoint chunk = VILO_TRY(run.ctx.savepoint("remote_chunk"));
        bool failed = false;
        for (std::size_t i = begin; i < end && !failed; ++i) {
            auto placed = place_op(run, i, false);
            if (!placed) {
                if (is_fatal_error(placed.error())) {
                    return std::unexpected(std::move(placed).error());
                }
                failed = true;
            }
        }
        if (!failed) {
            VILO_TRY(chunk.commit());
            return {};
        }
        VILO_TRY(chunk.rollback());
    }
    run.report = report_before;
    run.greatest = greatest_before;
    for (std::size_t i = begin; i < end; ++i) {
        VILO_TRY(place_op(run, i, true));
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
    BatchChecks checks(engine, ordered);

    store::Transaction tx =
        VILO_TRY(store::Transaction::begin(connection, store::TransactionKind::Immediate));
    WriteContext ctx = engine.context(connection, std::nullopt, now);
    BatchRun run{engine, ctx, ordered, checks, {}, {}};
    for (std::size_t begin = 0; begin < ordered.size(); begin += kChunk) {
        VILO_TRY(place_chunk(run, begin, std::min(ordered.size(), begin + kChunk)));
    }
    ApplyReport& report = run.report;
    GreatestWall& greatest = run.greatest;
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
