// Handing an operation to its projection, and operations that wait for an entity.
//
// `apply_through_projection` is the one place where an operation meets the projection
// registered for its kind, for local writes, received operations, replays and rebuilds
// alike. A kind without a projection only records a fact in the log (and the audit log).
//
// Operations cross between PCs in no fixed order, so one can arrive before the operation
// that created the record it refers to. Its projection then answers that it waits for
// that entity: the operation keeps its status and is recorded in `pending_apply` under the
// entity's key. When a later operation creates the entity, its projection answers
// Release, and every operation waiting for the key is replayed at once, in clock order,
// inside the same transaction. A replayed operation may wait again, or release a key of
// its own.
#pragma once

#include <expected>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-oplog/envelope.h"
#include "vilo-store/transaction.h"

namespace vilo::core::engine {

std::expected<void, CoreError> apply_through_projection(Engine& engine, store::Transaction& tx,
                                                        const oplog::Envelope& op);

// The audit row when `kind` (the registered kind of `op`, null when unknown) is audited,
// then the apply through the projection: the step every applied operation goes through.
std::expected<void, CoreError> audit_and_apply(Engine& engine, store::Transaction& tx,
                                               const oplog::Envelope& op, const OpKind* kind);

// Records `op` as waiting for `entity_key` (a second time changes nothing).
std::expected<void, CoreError> park_on_entity(store::Transaction& tx, std::string_view entity_key,
                                              const oplog::Envelope& op);

// Replays the operations waiting for `entity_key`, in clock order, after removing their
// rows. A received operation whose replay fails is stored "rejected" and the others go
// on; a failure of one of this PC's own operations fails the release.
std::expected<void, CoreError> release_entity(Engine& engine, store::Transaction& tx,
                                              std::string_view entity_key);

}  // namespace vilo::core::engine
