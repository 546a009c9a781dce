// Engine start-up: the schema, the clock seed, and the parked retry of its own.
//
// `migrate_engine` runs once when a database is opened: it brings every component's schema
// up to date, seeds the clock from the log and runs the derive hooks; a rebuild still asked
// for is tried again (its failure is logged and leaves the flag set, and the start goes on).
#pragma once

#include <expected>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/rebuild.h"
#include "vilo-core/engine/received_op.h"
#include "vilo-store/connection.h"

namespace vilo::core::engine {

// Runs the registry's migrations (a failure is `Store` with the runner's text), seeds the
// clock state from the log, then runs the derive hooks in a transaction of their own.
std::expected<void, CoreError> migrate_engine(Engine& engine, store::Connection& connection);

// The parked retry in a transaction of its own (after the program version changed).
std::expected<ApplyReport, CoreError> retry_parked_transaction(Engine& engine,
                                                               store::Connection& connection);

}  // namespace vilo::core::engine
