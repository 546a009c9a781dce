// Apply dispatch, and the operations that wait for an entity.

#include "vilo-core/engine/apply_dispatch.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vilo-core/audit/audit_log.h"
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

std::expected<void, CoreError> audit_and_apply(Engine& engine, store::Transaction& tx,
                                               const oplog::Envelope& op, const OpKind* kind) {
    if (kind != nullptr && kind->audit) {
        VILO_TRY(audit::write_audit_row(tx.connection(), engine.registry(), op));
    }
    return apply_through_projection(engine, tx, op);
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

    // The waiting operations with their envelopes in one query; one whose log row is gone
    // is skipped, as it cannot be replayed.
    std::vector<oplog::Envelope> waiting;
    {
        store::Statement statement = VILO_TRY(connection.prepare(
            "SELECT " + std::string(oplog::kEnvelopeColumns) +
            " FROM oplog WHERE (device_id, seq) IN"
            " (SELECT device_id, seq FROM pending_apply WHERE entity_key = ?1) ORDER BY hlc"));
        VILO_TRY(statement.bind_all(entity_key));
        VILO_TRY(statement.for_each_row(
            [&](const store::Statement& row) -> std::expected<void, CoreError> {
                waiting.push_back(VILO_TRY(oplog::envelope_from_row(row)));
                return {};
            }));
    }
    // Removed before the replays, so that an operation that waits again is recorded afresh.
    // (Rows whose operation is missing go too, as they did when each was looked up.)
    VILO_TRY(delete_pending_for_key(connection, entity_key));

    for (const oplog::Envelope& op : waiting) {
        if (op.device_id == engine.device_id()) {
            VILO_TRY(apply_through_projection(engine, tx, op));
            continue;
        }
        const bool applied = VILO_TRY(try_apply_in_savepoint(engine, tx, op));
        if (!applied) {
            VILO_TRY(
                oplog::set_op_status(connection, op.device_id, op.seq, oplog::OpStatus::Rejected));
        }
    }
    return {};
}

}  // namespace vilo::core::engine
