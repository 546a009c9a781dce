// The retry of parked operations.
//
// A received operation the program could not judge when it arrived is stored "parked".
// At the end of every local write, received batch and rebuild the parked operations the
// program could now admit are tried again, in clock order, each in its own savepoint,
// pass after pass until a pass changes nothing: one that is admitted now is applied (or,
// failing, stored "rejected"), one the admission hook refuses is stored "rejected", the
// others stay parked.
#pragma once

#include <expected>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/received_op.h"
#include "vilo-core/engine/write_context.h"

namespace vilo::core::engine {

// Adds to the report's applied and rejected counters and keeps the greatest accepted
// received wall time in `greatest` (the caller writes the setting). A fatal error ends
// the call.
std::expected<void, CoreError> retry_parked(Engine& engine, WriteContext& ctx, ApplyReport& report,
                                            GreatestWall& greatest);

// `retry_parked` with the setting written at the end.
std::expected<void, CoreError> retry_parked_ops(Engine& engine, WriteContext& ctx,
                                                ApplyReport& report);

}  // namespace vilo::core::engine
