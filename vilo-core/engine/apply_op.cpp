// The apply path: audit row, projection, parking and the release of waiting operations.

#include "vilo-core/engine/apply_op.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "vilo-core/engine/audit_row.h"
#include "vilo-core/engine/component_registry.h"

namespace vilo::core::engine {

namespace {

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

struct Waiting {
    types::Hlc hlc;
    types::DeviceId device_id;
    std::uint64_t seq = 0;
};

// Takes the operations waiting for any of `keys` out of `pending_apply` (their rows go
// first, so that an operation that waits again is recorded afresh) and loads them in clock
// order. A row whose operation is not in the log is dropped: it cannot be replayed.
std::expected<std::vector<oplog::Envelope>, CoreError> take_waiting(
    WriteContext& ctx, const std::vector<std::string>& keys) {
    store::Connection& connection = ctx.connection();
    std::vector<Waiting> waiting;
    for (const std::string& key : keys) {
        store::Statement statement = VILO_TRY(connection.prepare(
            "SELECT hlc, device_id, seq FROM pending_apply WHERE entity_key = ?1"));
        VILO_TRY(statement.bind_all(key));
        VILO_TRY(statement.for_each_row(
            [&](const store::Statement& row) -> std::expected<void, CoreError> {
                waiting.push_back(Waiting{VILO_TRY(row.column_value<types::Hlc>(0)),
                                          VILO_TRY(row.column_value<types::DeviceId>(1)),
                                          VILO_TRY(row.column_value<std::uint64_t>(2))});
                return {};
            }));
        VILO_TRY(connection.execute("DELETE FROM pending_apply WHERE entity_key = ?1", key));
    }
    const auto order = [](const Waiting& w) { return std::tie(w.hlc, w.device_id, w.seq); };
    std::sort(waiting.begin(), waiting.end(),
              [&](const Waiting& a, const Waiting& b) { return order(a) < order(b); });
    // One operation released under two keys at once is replayed once.
    waiting.erase(std::unique(waiting.begin(), waiting.end(),
                              [](const Waiting& a, const Waiting& b) {
                                  return a.device_id == b.device_id && a.seq == b.seq;
                              }),
                  waiting.end());
    std::vector<oplog::Envelope> ops;
    ops.reserve(waiting.size());
    for (const Waiting& w : waiting) {
        if (auto op = VILO_TRY(oplog::load_op(connection, w.device_id, w.seq))) {
            ops.push_back(std::move(*op));
        }
    }
    return ops;
}

// Hands one operation to its projection; a wait is recorded, and the keys the operation
// released are returned (none for every other answer).
std::expected<std::vector<std::string>, CoreError> project_one(WriteContext& ctx,
                                                               const oplog::Envelope& op) {
    const Projection* projection = ctx.registry().projection_for(op.kind);
    if (projection == nullptr) {
        return std::vector<std::string>();
    }
    ProjectionOutcome outcome = VILO_TRY(projection->apply(ctx, op));
    switch (outcome.kind()) {
        case ProjectionOutcome::Kind::Applied:
            break;
        case ProjectionOutcome::Kind::Wait:
            VILO_TRY(park_on_entity(ctx, outcome.entity_key(), op));
            break;
        case ProjectionOutcome::Kind::Release:
            return outcome.entity_keys();
    }
    return std::vector<std::string>();
}

// The replay of everything `keys` release, depth first: the operations a replayed
// operation releases are replayed before the next operation of the list it came from.
std::expected<void, CoreError> release(WriteContext& ctx, const std::vector<std::string>& keys,
                                       const ApplyPolicy& policy) {
    struct Frame {
        std::vector<oplog::Envelope> ops;
        std::size_t next = 0;
    };
    std::vector<Frame> stack;
    stack.push_back(Frame{VILO_TRY(take_waiting(ctx, keys))});
    while (!stack.empty()) {
        if (stack.back().next == stack.back().ops.size()) {
            stack.pop_back();
            continue;
        }
        Frame& top = stack.back();
        const oplog::Envelope op = std::move(top.ops[top.next++]);
        std::vector<std::string> released;
        const bool kept = VILO_TRY(run_in_op_savepoint(
            ctx, op, "failed to replay", [&]() -> std::expected<void, CoreError> {
                released = VILO_TRY(project_one(ctx, op));
                return {};
            }));
        if (!kept) {
            const oplog::OpStatus status = op.device_id == ctx.device_id()
                                               ? oplog::OpStatus::ReplayFailed
                                               : policy.received_failure;
            VILO_TRY(oplog::set_op_status(ctx.connection(), op.device_id, op.seq, status));
            continue;
        }
        if (!released.empty()) {
            stack.push_back(Frame{VILO_TRY(take_waiting(ctx, released))});
        }
    }
    return {};
}

}  // namespace

std::expected<void, CoreError> park_on_entity(WriteContext& ctx, std::string_view entity_key,
                                              const oplog::Envelope& op) {
    VILO_TRY(ctx.connection().execute(
        "INSERT OR IGNORE INTO pending_apply(entity_key, device_id, seq, hlc) "
        "VALUES (?1, ?2, ?3, ?4)",
        entity_key, op.device_id, op.seq, op.hlc));
    return {};
}

std::expected<void, CoreError> release_entity(WriteContext& ctx, std::string_view entity_key,
                                              const ApplyPolicy& policy) {
    return release(ctx, {std::string(entity_key)}, policy);
}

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

std::expected<bool, CoreError> run_in_op_savepoint(WriteContext& ctx, const oplog::Envelope& op,
                                                   std::string_view what, const OpWork& work) {
    store::Savepoint savepoint = VILO_TRY(ctx.savepoint("remote_op"));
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

std::expected<void, CoreError> project_op(WriteContext& ctx, const oplog::Envelope& op,
                                          const ApplyPolicy& policy) {
    const std::vector<std::string> released = VILO_TRY(project_one(ctx, op));
    if (released.empty()) {
        return {};
    }
    return release(ctx, released, policy);
}

std::expected<void, CoreError> apply_op(WriteContext& ctx, const oplog::Envelope& op,
                                        const ApplyPolicy& policy) {
    const OpKind* kind = ctx.registry().op_kind(op.kind);
    if (kind != nullptr && kind->audit) {
        VILO_TRY(write_audit_row(ctx.connection(), ctx.registry(), op));
    }
    return project_op(ctx, op, policy);
}

}  // namespace vilo::core::engine
