// Apply dispatch, and the operations that wait for an entity.

#include "vilo-core/engine/apply_dispatch.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "vilo-core/engine/guard_lookups.h"
#include "vilo-core/engine/remote_apply.h"
#include "vilo-oplog/oplog_store.h"

namespace vilo::core::engine {

std::expected<void, CoreError> apply_through_projection(Engine& engine, store::Transaction& tx,
                                                        const oplog::Envelope& op) {
    const Projection* projection = engine.registry().projection_for(op.kind);
    if (projection == nullptr) {
        return {};
    }
    const ProjectionOutcome outcome = VILO_TRY(projection->apply(tx, op));
    switch (outcome.kind()) {
        case ProjectionOutcome::Kind::Applied:
            return {};
        case ProjectionOutcome::Kind::Release:
            return release_entity(engine, tx, outcome.entity_key());
        case ProjectionOutcome::Kind::Wait:
            return park_on_entity(tx, outcome.entity_key(), op);
    }
    return {};
}

std::expected<void, CoreError> park_on_entity(store::Transaction& tx, std::string_view entity_key,
                                              const oplog::Envelope& op) {
    VILO_TRY(tx.connection().execute(
        "INSERT OR IGNORE INTO pending_apply(entity_key, device_id, seq, hlc) VALUES (?1, ?2, "
        "?3, ?4)",
        entity_key, op.device_id, op.seq, op.hlc));
    return {};
}

std::expected<void, CoreError> release_entity(Engine& engine, store::Transaction& tx,
                                              std::string_view entity_key) {
    store::Connection& connection = tx.connection();

    struct Waiting {
        std::vector<std::uint8_t> device_id;
        std::uint64_t seq;
    };
    std::vector<Waiting> waiting;
    {
        store::Statement statement = VILO_TRY(connection.prepare(
            "SELECT device_id, seq FROM pending_apply WHERE entity_key = ?1 ORDER BY hlc"));
        VILO_TRY(statement.bind_all(entity_key));
        VILO_TRY(statement.for_each_row([&](const store::Statement& row) {
            waiting.push_back(
                {row.column_blob(0), static_cast<std::uint64_t>(row.column_int64(1))});
        }));
    }
    if (waiting.empty()) {
        return {};
    }
    // Removed before the replays, so that an operation that waits again is recorded afresh.
    VILO_TRY(delete_pending_for_key(connection, entity_key));

    for (const Waiting& entry : waiting) {
        const types::DeviceId author = VILO_TRY(types::device_id_from_blob(entry.device_id));
        const auto op = VILO_TRY(oplog::load_op(connection, author, entry.seq));
        if (!op) {
            continue;
        }
        if (author == engine.device_id()) {
            VILO_TRY(apply_through_projection(engine, tx, *op));
            continue;
        }
        const bool applied = VILO_TRY(try_apply_in_savepoint(engine, tx, *op));
        if (!applied) {
            VILO_TRY(
                oplog::set_op_status(connection, author, entry.seq, oplog::OpStatus::Rejected));
        }
    }
    return {};
}

}  // namespace vilo::core::engine
