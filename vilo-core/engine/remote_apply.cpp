// Applying operations received from other PCs, and the retry of parked operations.

#include "vilo-core/engine/remote_apply.h"

#include <sqlite3.h>

#include <algorithm>
#include <string_view>
#include <thread>

#include "vilo-core/adm_company/local_settings.h"
#include "vilo-core/audit/audit_log.h"
#include "vilo-core/engine/apply_dispatch.h"
#include "vilo-core/engine/engine_startup.h"
#include "vilo-core/engine/engine_write.h"
#include "vilo-oplog/oplog_store.h"

#include <spdlog/spdlog.h>

namespace vilo::core::engine {

namespace {

constexpr std::string_view kMaxRemoteWallKey = "time.max_remote_wall";

bool is_fatal_sqlite(const store::SqliteError& error) {
    switch (error.primary_code()) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
            return true;
        default:
            return false;
    }
}

std::expected<void, CoreError> savepoint(store::Connection& connection) {
    VILO_TRY(connection.execute("SAVEPOINT remote_op"));
    return {};
}

std::expected<void, CoreError> release(store::Connection& connection) {
    VILO_TRY(connection.execute("RELEASE remote_op"));
    return {};
}

std::expected<void, CoreError> roll_back_savepoint(store::Connection& connection) {
    VILO_TRY(connection.exec("ROLLBACK TO remote_op; RELEASE remote_op"));
    return {};
}

// The status a received operation that continues its author's chain gets.
std::expected<Admission, CoreError> status_on_arrival(Engine& engine, store::Transaction& tx,
                                                      const oplog::Envelope& op) {
    const ComponentRegistry& registry = engine.registry();
    const OpKind* kind = registry.op_kind(op.kind);
    if (kind == nullptr || op.schema_ver > kind->schema_ver) {
        return Admission::Park;
    }
    if (registry.admission_hook()) {
        return registry.admission_hook()(tx, op);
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

// Hash and signature of every envelope, checked before the transaction starts; a large
// batch is spread over several cores (signature checks dominate the cost of a batch).
std::vector<char> verify_batch(std::span<const oplog::Envelope* const> batch) {
    std::vector<char> valid(batch.size(), 0);
    auto check_range = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            valid[i] = oplog::verify_envelope(*batch[i]).has_value() ? 1 : 0;
        }
    };
    constexpr std::size_t kPerThread = 32;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads = std::min<std::size_t>(cores, batch.size() / kPerThread);
    if (threads <= 1) {
        check_range(0, batch.size());
        return valid;
    }
    const std::size_t chunk = (batch.size() + threads - 1) / threads;
    std::vector<std::jthread> workers;
    workers.reserve(threads - 1);
    for (std::size_t t = 1; t < threads; ++t) {
        const std::size_t begin = t * chunk;
        const std::size_t end = std::min(batch.size(), begin + chunk);
        if (begin < end) {
            workers.emplace_back(check_range, begin, end);
        }
    }
    check_range(0, std::min(batch.size(), chunk));
    return valid;
}

// Stores and applies one envelope that continues its author's chain, inside its own
// savepoint; on a non-fatal failure it is stored "rejected" instead.
std::expected<void, CoreError> store_next_op(Engine& engine, store::Transaction& tx,
                                             const oplog::Envelope& op, std::uint64_t now,
                                             ApplyReport& report) {
    store::Connection& connection = tx.connection();
    VILO_TRY(savepoint(connection));
    auto stored = [&]() -> std::expected<oplog::OpStatus, CoreError> {
        const Admission admission = VILO_TRY(status_on_arrival(engine, tx, op));
        const oplog::OpStatus status = status_of(admission);
        VILO_TRY(oplog::insert_op_row(connection, op, status, now));
        if (status == oplog::OpStatus::Applied) {
            VILO_TRY(apply_remote_op(engine, tx, op, now));
        }
        return status;
    }();
    if (stored) {
        VILO_TRY(release(connection));
        switch (*stored) {
            case oplog::OpStatus::Applied:
                ++report.applied;
                break;
            case oplog::OpStatus::Parked:
                ++report.parked;
                break;
            case oplog::OpStatus::Rejected:
                ++report.rejected;
                break;
        }
        return {};
    }
    if (is_fatal_error(stored.error())) {
        return std::unexpected(std::move(stored).error());
    }
    spdlog::warn("received operation {} of {} rejected: {}", op.seq, types::short_id(op.device_id),
                 stored.error().message());
    VILO_TRY(roll_back_savepoint(connection));
    if (auto rejected = oplog::insert_op_row(connection, op, oplog::OpStatus::Rejected, now);
        !rejected) {
        return std::unexpected(CoreError(std::move(rejected).error()));
    }
    ++report.rejected;
    return {};
}

}  // namespace

bool is_fatal_error(const CoreError& error) {
    if (error.is<CoreError::Store>()) {
        return true;
    }
    if (const auto* sqlite = error.get_if<CoreError::Sqlite>()) {
        return is_fatal_sqlite(sqlite->error);
    }
    // The log's own database failures count as the database's: a full disk must fail the
    // batch, not reject every operation in it.
    if (const auto* wrapped = error.get_if<CoreError::Oplog>()) {
        if (const auto* sqlite = wrapped->error.get_if<oplog::OplogError::Sqlite>()) {
            return is_fatal_sqlite(sqlite->error);
        }
    }
    return false;
}

std::expected<void, CoreError> merge_remote_hlc(Engine& engine, store::Connection& connection,
                                                const types::Hlc& received, std::uint64_t now_ms) {
    const HlcMerge merged = engine.merge(received, now_ms);
    if (!merged.accepted) {
        return {};
    }
    const auto stored =
        VILO_TRY(adm_company::read_local_setting<std::uint64_t>(connection, kMaxRemoteWallKey));
    if (!stored || received.wall_ms > *stored) {
        VILO_TRY(adm_company::write_local_setting<std::uint64_t>(connection, kMaxRemoteWallKey,
                                                                 received.wall_ms));
    }
    return {};
}

std::expected<void, CoreError> apply_remote_op(Engine& engine, store::Transaction& tx,
                                               const oplog::Envelope& op, std::uint64_t now_ms) {
    store::Connection& connection = tx.connection();
    VILO_TRY(merge_remote_hlc(engine, connection, op.hlc, now_ms));
    const ComponentRegistry& registry = engine.registry();
    const OpKind* kind = registry.op_kind(op.kind);
    if (kind != nullptr && kind->audit) {
        VILO_TRY(audit::write_audit_row(connection, registry, op));
    }
    VILO_TRY(apply_through_projection(engine, tx, op));
    // After the apply, so that a refusal is undone together with it by the savepoint.
    if (kind != nullptr && op.device_id != engine.device_id()) {
        for (const RemoteValidator& validator : registry.remote_validators()) {
            VILO_TRY(validator(tx, op, *kind));
        }
    }
    return {};
}

std::expected<bool, CoreError> try_apply_in_savepoint(Engine& engine, store::Transaction& tx,
                                                      const oplog::Envelope& op) {
    store::Connection& connection = tx.connection();
    VILO_TRY(savepoint(connection));
    auto applied = apply_through_projection(engine, tx, op);
    if (applied) {
        VILO_TRY(release(connection));
        return true;
    }
    if (is_fatal_error(applied.error())) {
        return std::unexpected(std::move(applied).error());
    }
    spdlog::warn("replay of operation {} of {} failed: {}", op.seq, types::short_id(op.device_id),
                 applied.error().message());
    VILO_TRY(roll_back_savepoint(connection));
    return false;
}

std::expected<void, CoreError> retry_parked_ops(Engine& engine, store::Transaction& tx,
                                                ApplyReport& report) {
    store::Connection& connection = tx.connection();
    const std::uint64_t now = engine.clock().now_ms();
    for (;;) {
        const std::vector<oplog::Envelope> parked =
            VILO_TRY(oplog::read_oplog_rows(connection, oplog::OpStatus::Parked));
        bool changed = false;
        for (const oplog::Envelope& op : parked) {
            VILO_TRY(savepoint(connection));
            auto outcome = [&]() -> std::expected<Admission, CoreError> {
                const Admission admission = VILO_TRY(status_on_arrival(engine, tx, op));
                if (admission == Admission::Reject) {
                    VILO_TRY(oplog::set_op_status(connection, op.device_id, op.seq,
                                                  oplog::OpStatus::Rejected));
                } else if (admission == Admission::Apply) {
                    VILO_TRY(oplog::set_op_status(connection, op.device_id, op.seq,
                                                  oplog::OpStatus::Applied));
                    VILO_TRY(apply_remote_op(engine, tx, op, now));
                }
                return admission;
            }();
            if (outcome) {
                VILO_TRY(release(connection));
                if (*outcome == Admission::Apply) {
                    ++report.applied;
                    changed = true;
                } else if (*outcome == Admission::Reject) {
                    ++report.rejected;
                    changed = true;
                }
                continue;
            }
            if (is_fatal_error(outcome.error())) {
                return std::unexpected(std::move(outcome).error());
            }
            spdlog::warn("parked operation {} of {} rejected: {}", op.seq,
                         types::short_id(op.device_id), outcome.error().message());
            VILO_TRY(roll_back_savepoint(connection));
            if (auto rejected = oplog::set_op_status(connection, op.device_id, op.seq,
                                                     oplog::OpStatus::Rejected);
                !rejected) {
                return std::unexpected(CoreError(std::move(rejected).error()));
            }
            ++report.rejected;
            changed = true;
        }
        if (!changed) {
            return {};
        }
    }
}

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
    const std::vector<char> valid = verify_batch(ordered);

    store::Transaction tx =
        VILO_TRY(store::Transaction::begin(connection, store::TransactionKind::Immediate));
    ApplyReport report;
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
                VILO_TRY(connection.execute(
                    "INSERT OR IGNORE INTO oplog_forks(device_id, seq, hash, envelope, seen_at) "
                    "VALUES (?1, ?2, ?3, ?4, ?5)",
                    op.device_id, op.seq, op.hash, oplog::encode_envelope(op), now));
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
                VILO_TRY(store_next_op(engine, tx, op, now, report));
                break;
        }
    }
    VILO_TRY(retry_parked_ops(engine, tx, report));
    for (const DeriveHook& hook : engine.registry().derive_hooks()) {
        VILO_TRY(hook(tx));
    }
    VILO_TRY(commit_or_rollback(tx));

    // The batch is committed: reporting it as failed would only make the sender resend it.
    if (auto rebuilt = rebuild_if_flagged(engine, connection); !rebuilt) {
        spdlog::error("rebuild after a received batch failed: {}", rebuilt.error().message());
    }
    return report;
}

}  // namespace vilo::core::engine
