// Applying operations received from other PCs, and the retry of parked operations.

#include "vilo-core/engine/remote_apply.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "vilo-core/adm_company/local_settings.h"
#include "vilo-core/engine/apply_dispatch.h"
#include "vilo-core/engine/clock_guard.h"
#include "vilo-core/engine/engine_startup.h"
#include "vilo-core/engine/engine_write.h"
#include "vilo-oplog/oplog_store.h"

#include <spdlog/spdlog.h>

namespace vilo::core::engine {

namespace {

// The database's own failures; a constraint, a mismatched value or an SQL error belongs to the
// operation that met it.
bool is_fatal_sqlite(const store::SqliteError& error) {
    switch (error.failure()) {
        case store::DbFailure::Busy:
        case store::DbFailure::Locked:
        case store::DbFailure::Full:
        case store::DbFailure::Damaged:
        case store::DbFailure::ReadOnly:
        case store::DbFailure::Io:
        case store::DbFailure::NoMemory:
        case store::DbFailure::CantOpen:
            return true;
        case store::DbFailure::Constraint:
        case store::DbFailure::Mismatch:
        case store::DbFailure::Misuse:
        case store::DbFailure::Other:
            return false;
    }
    return false;
}

// Whether the program could admit an operation of this kind and payload layout at all; an
// unknown kind or a newer layout stays parked until the program changes.
bool kind_is_known(const ComponentRegistry& registry, std::string_view kind_name,
                   std::int64_t schema_ver) {
    const OpKind* kind = registry.op_kind(kind_name);
    return kind != nullptr && schema_ver <= std::int64_t{kind->schema_ver};
}

// The status a received operation that continues its author's chain gets.
std::expected<Admission, CoreError> status_on_arrival(Engine& engine, store::Transaction& tx,
                                                      const oplog::Envelope& op) {
    const ComponentRegistry& registry = engine.registry();
    if (!kind_is_known(registry, op.kind, op.schema_ver)) {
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

// The greatest accepted received wall time of the operations kept so far.
using GreatestWall = std::optional<std::uint64_t>;

void keep_greatest(GreatestWall& greatest, const GreatestWall& wall) {
    if (wall && (!greatest || *wall > *greatest)) {
        greatest = wall;
    }
}

// Raises "time.max_remote_wall" to `wall` when it is absent or lower.
std::expected<void, CoreError> raise_max_remote_wall(store::Connection& connection,
                                                     const GreatestWall& wall) {
    if (!wall) {
        return {};
    }
    const auto stored =
        VILO_TRY(adm_company::read_local_setting<std::uint64_t>(connection, kMaxRemoteWallKey));
    if (!stored || *wall > *stored) {
        VILO_TRY(
            adm_company::write_local_setting<std::uint64_t>(connection, kMaxRemoteWallKey, *wall));
    }
    return {};
}

// `apply_remote_op` without the setting write: the received wall time, when the merge
// accepted it, is left in `wall` for the caller to keep once the operation is kept.
std::expected<void, CoreError> apply_received(Engine& engine, store::Transaction& tx,
                                              const oplog::Envelope& op, std::uint64_t now_ms,
                                              GreatestWall& wall) {
    const HlcMerge merged = engine.merge(op.hlc, now_ms);
    wall = merged.accepted ? GreatestWall(op.hlc.wall_ms) : std::nullopt;
    const ComponentRegistry& registry = engine.registry();
    const OpKind* kind = registry.op_kind(op.kind);
    VILO_TRY(audit_and_apply(engine, tx, op, kind));
    // After the apply, so that a refusal is undone together with it by the savepoint.
    if (kind != nullptr && op.device_id != engine.device_id()) {
        for (const RemoteValidator& validator : registry.remote_validators()) {
            VILO_TRY(validator(tx, op, *kind));
        }
    }
    return {};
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
                                             ApplyReport& report, GreatestWall& greatest) {
    store::Connection& connection = tx.connection();
    oplog::OpStatus status = oplog::OpStatus::Rejected;
    GreatestWall wall;
    const bool kept = VILO_TRY(run_in_op_savepoint(
        connection, op, "was received and is rejected", [&]() -> std::expected<void, CoreError> {
            status = status_of(VILO_TRY(status_on_arrival(engine, tx, op)));
            VILO_TRY(oplog::insert_op_row(connection, op, status, now));
            if (status == oplog::OpStatus::Applied) {
                VILO_TRY(apply_received(engine, tx, op, now, wall));
            }
            return {};
        }));
    if (!kept) {
        VILO_TRY(oplog::insert_op_row(connection, op, oplog::OpStatus::Rejected, now));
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
            ++report.rejected;
            break;
    }
    return {};
}

// The parked operations the program could admit, in clock order. The others are skipped
// before their payload is read: they would only be parked again.
std::expected<std::vector<oplog::Envelope>, CoreError> admissible_parked_ops(
    const ComponentRegistry& registry, store::Connection& connection) {
    store::Statement statement = VILO_TRY(
        connection.prepare("SELECT kind, schema_ver, " + std::string(oplog::kEnvelopeColumns) +
                           " FROM oplog WHERE status = 'parked' ORDER BY hlc"));
    std::vector<oplog::Envelope> out;
    VILO_TRY(
        statement.for_each_row([&](const store::Statement& row) -> std::expected<void, CoreError> {
            if (kind_is_known(registry, row.column_text_view(0), row.column_int64(1))) {
                out.push_back(VILO_TRY(oplog::envelope_from_row(row, 2)));
            }
            return {};
        }));
    return out;
}

std::expected<void, CoreError> retry_parked(Engine& engine, store::Transaction& tx,
                                            ApplyReport& report, GreatestWall& greatest) {
    store::Connection& connection = tx.connection();
    const std::uint64_t now = engine.clock().now_ms();
    for (;;) {
        const std::vector<oplog::Envelope> parked =
            VILO_TRY(admissible_parked_ops(engine.registry(), connection));
        bool changed = false;
        for (const oplog::Envelope& op : parked) {
            Admission admission = Admission::Park;
            GreatestWall wall;
            const bool kept = VILO_TRY(run_in_op_savepoint(
                connection, op, "was parked and is rejected",
                [&]() -> std::expected<void, CoreError> {
                    admission = VILO_TRY(status_on_arrival(engine, tx, op));
                    if (admission == Admission::Reject) {
                        VILO_TRY(oplog::set_op_status(connection, op.device_id, op.seq,
                                                      oplog::OpStatus::Rejected));
                    } else if (admission == Admission::Apply) {
                        VILO_TRY(oplog::set_op_status(connection, op.device_id, op.seq,
                                                      oplog::OpStatus::Applied));
                        VILO_TRY(apply_received(engine, tx, op, now, wall));
                    }
                    return {};
                }));
            if (!kept) {
                VILO_TRY(oplog::set_op_status(connection, op.device_id, op.seq,
                                              oplog::OpStatus::Rejected));
                ++report.rejected;
                changed = true;
            } else if (admission == Admission::Apply) {
                ++report.applied;
                keep_greatest(greatest, wall);
                changed = true;
            } else if (admission == Admission::Reject) {
                ++report.rejected;
                changed = true;
            }
        }
        if (!changed) {
            return {};
        }
    }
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

std::expected<bool, CoreError> run_in_op_savepoint(store::Connection& connection,
                                                   const oplog::Envelope& op, std::string_view what,
                                                   const OpWork& work) {
    store::Savepoint savepoint = VILO_TRY(store::Savepoint::begin(connection, "remote_op"));
    auto done = work();
    if (done) {
        VILO_TRY(savepoint.commit());
        return true;
    }
    if (is_fatal_error(done.error())) {
        return std::unexpected(std::move(done).error());
    }
    spdlog::warn("operation {} of {} {}: {}", op.seq, types::short_id(op.device_id), what,
                 done.error().message());
    VILO_TRY(savepoint.rollback());
    return false;
}

std::expected<void, CoreError> merge_remote_hlc(Engine& engine, store::Connection& connection,
                                                const types::Hlc& received, std::uint64_t now_ms) {
    const HlcMerge merged = engine.merge(received, now_ms);
    if (!merged.accepted) {
        return {};
    }
    return raise_max_remote_wall(connection, received.wall_ms);
}

std::expected<void, CoreError> apply_remote_op(Engine& engine, store::Transaction& tx,
                                               const oplog::Envelope& op, std::uint64_t now_ms) {
    GreatestWall wall;
    VILO_TRY(apply_received(engine, tx, op, now_ms, wall));
    return raise_max_remote_wall(tx.connection(), wall);
}

std::expected<bool, CoreError> try_apply_in_savepoint(Engine& engine, store::Transaction& tx,
                                                      const oplog::Envelope& op) {
    return run_in_op_savepoint(tx.connection(), op, "failed to replay",
                               [&] { return apply_through_projection(engine, tx, op); });
}

std::expected<void, CoreError> retry_parked_ops(Engine& engine, store::Transaction& tx,
                                                ApplyReport& report) {
    GreatestWall greatest;
    VILO_TRY(retry_parked(engine, tx, report, greatest));
    return raise_max_remote_wall(tx.connection(), greatest);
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
                VILO_TRY(store_next_op(engine, tx, op, now, report, greatest));
                break;
        }
    }
    VILO_TRY(retry_parked(engine, tx, report, greatest));
    // Once for the whole batch: only the operations kept count, as when each wrote it
    // inside its own savepoint.
    VILO_TRY(raise_max_remote_wall(connection, greatest));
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
