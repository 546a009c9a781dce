// The one path by which an operation reaches the business tables.
//
// Local writes, received batches, the parked retry and rebuilds are drivers above this
// path; each hands it the operations it has decided to apply. For one operation the path
// writes the audit row when its kind is audited, hands the operation to the projection
// registered for its kind (a kind without one only records a fact in the log), and then
// deals with what the projection answered:
//
// - Wait: the operation needs an entity another operation creates. It keeps its status
//   and is recorded in `pending_apply` under the entity's key.
// - Release: the operation created entities others may wait for. Every operation waiting
//   for one of them is replayed at once, in clock order, inside the same transaction, each
//   in its own savepoint "remote_op". A replayed operation may wait again or release keys
//   of its own; those are handled before the next waiting operation, in the order a
//   recursive replay would take, but with a work list, so a long chain of waiting
//   operations never deepens the stack.
//
// A replayed operation that fails is rolled back to its savepoint and marked: one of this
// PC's own operations "replay_failed" (its data is committed; it is kept and tried again
// at the next rebuild), a received one as the driver says. Only database failures end the
// path with an error.
#pragma once

#include <expected>
#include <functional>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/write_context.h"
#include "vilo-oplog/envelope.h"
#include "vilo-oplog/oplog_store.h"

namespace vilo::core::engine {

// A failure of the database itself: it aborts a batch (or a rebuild) instead of rejecting
// one operation. The store's own failures, and database failures (also inside `Oplog`) of
// the kinds that say the database could not do the work: busy, locked, out of memory,
// read-only, I/O, full, cannot open, damaged. A damaged file counts too: otherwise good
// operations would be stored "rejected" for good.
bool is_fatal_error(const CoreError& error);

// How a driver wants failures of received operations replayed on the way recorded.
struct ApplyPolicy {
    oplog::OpStatus received_failure = oplog::OpStatus::Rejected;
};

// Applies one operation: audit row, projection, then the waiting operations it releases.
// An error of the operation's own projection is returned (the driver decides what it
// means); failures of released operations are marked as the policy says.
std::expected<void, CoreError> apply_op(WriteContext& ctx, const oplog::Envelope& op,
                                        const ApplyPolicy& policy);

// As `apply_op` without the audit row: the operation already has its row.
std::expected<void, CoreError> project_op(WriteContext& ctx, const oplog::Envelope& op,
                                          const ApplyPolicy& policy);

// Records `op` as waiting for `entity_key` (a second time changes nothing).
std::expected<void, CoreError> park_on_entity(WriteContext& ctx, std::string_view entity_key,
                                              const oplog::Envelope& op);

// Replays the operations waiting for `entity_key` (and what they release in turn), as a
// projection's Release does.
std::expected<void, CoreError> release_entity(WriteContext& ctx, std::string_view entity_key,
                                              const ApplyPolicy& policy);

using OpWork = std::function<std::expected<void, CoreError>()>;

// Runs `work` for `op` inside the savepoint "remote_op": true when it succeeded and was
// kept. A non-fatal error rolls the work back, is logged after `what` and dropped: false.
// A fatal error (or a failing savepoint statement) is returned.
std::expected<bool, CoreError> run_in_op_savepoint(WriteContext& ctx, const oplog::Envelope& op,
                                                   std::string_view what, const OpWork& work);

}  // namespace vilo::core::engine
