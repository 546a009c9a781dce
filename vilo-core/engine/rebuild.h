// The rebuild of every projection from the operation log, and the flag that asks for it.
//
// The business tables are projections of the operation log: emptied and replayed, the log
// gives them back. Any step of any transaction may ask for a rebuild by setting the flag
// "needs_rebuild"; the rebuild then runs after that transaction commits, in one
// transaction of its own, and clears the flag only when it succeeds.
//
// Each replayed operation runs inside its own savepoint. One that no longer applies (a
// projection fault of a newer program, say) is rolled back and stored "replay_failed",
// never dropped: its data was committed once, so the next rebuild tries it again, and the
// system's attention list shows it until one succeeds. No admission check, remote
// validator or clock merge runs in a rebuild: those judged each received operation once,
// when it arrived.
#pragma once

#include <expected>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/write_context.h"
#include "vilo-store/connection.h"

namespace vilo::core::engine {

// Every derive hook, in registration order.
std::expected<void, CoreError> run_derive_hooks(WriteContext& ctx);

// Empties every projection, the waiting operations and the audit log, and replays every
// "applied" and "replay_failed" operation in clock order. All or nothing; the engine's
// rebuild progress (if set) hears of each page.
std::expected<void, CoreError> rebuild_projections(Engine& engine, store::Connection& connection);

// Rebuilds when the flag "needs_rebuild" is set.
std::expected<void, CoreError> rebuild_if_flagged(Engine& engine, store::Connection& connection);

// Asks for a rebuild after the current transaction commits.
std::expected<void, CoreError> set_rebuild_flag(store::Connection& connection);

}  // namespace vilo::core::engine
