// Engine start-up, the rebuild flag and the rebuild of every projection.
//
// The business tables are projections of the operation log: emptied and replayed, the
// log gives them back. `migrate_engine` runs once when a database is opened: it brings
// every component's schema up to date and seeds the clock from the log. Any step of any
// transaction may ask for a rebuild by setting the flag "needs_rebuild"; the rebuild then
// runs after that transaction commits, in one transaction of its own, and clears the flag
// only when it succeeds. Each replayed operation runs inside its own savepoint, so one
// operation that no longer applies is stored "rejected" and skipped instead of blocking
// every rebuild. No admission check, remote validator or clock merge runs in a rebuild:
// those judged each received operation once, when it arrived.
#pragma once

#include <expected>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/remote_apply.h"
#include "vilo-store/connection.h"

namespace vilo::core::engine {

// Runs the registry's migrations (a failure is `Store` with the runner's text), seeds the
// clock state from the log, then runs the derive hooks in a transaction of their own.
// Last, a rebuild still asked for is tried again; its failure is logged and leaves the
// flag set, and the start goes on.
std::expected<void, CoreError> migrate_engine(Engine& engine, store::Connection& connection);

// Empties every projection, the waiting operations and the audit log, and replays every
// "applied" operation in clock order. All or nothing.
std::expected<void, CoreError> rebuild_projections(Engine& engine, store::Connection& connection);

// Rebuilds when the flag "needs_rebuild" is set.
std::expected<void, CoreError> rebuild_if_flagged(Engine& engine, store::Connection& connection);

// Asks for a rebuild after the current transaction commits.
std::expected<void, CoreError> set_rebuild_flag(store::Connection& connection);

// The parked retry in a transaction of its own (after the program version changed).
std::expected<ApplyReport, CoreError> retry_parked_transaction(Engine& engine,
                                                               store::Connection& connection);

}  // namespace vilo::core::engine
