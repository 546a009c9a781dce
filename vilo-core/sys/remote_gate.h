// The gate every operation received from another PC passes before it is applied.
//
// The log's own checks prove which PC made an operation; the gate decides whether the
// business accepts it. A business or device event needs the owner's authority: the root
// signature over its statement about the subject PC (any PC may carry it), or for the
// business's creation the founding rule. Every other operation needs an author this PC
// knows: an unknown author's operations are parked until its admission arrives, and what a
// revoked or retired PC stamped after its cut-off is rejected. The gate keeps no state; the
// engine asks it again for parked operations after every write, batch and rebuild.
#pragma once

#include <expected>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/write_context.h"
#include "vilo-oplog/envelope.h"

namespace vilo::core::sys {

// Apply, park or reject. A business or device event whose payload does not read fails with
// its `Encoding` error; a stored row that does not read, with that read's error.
std::expected<engine::Admission, engine::CoreError> sys_remote_gate(engine::WriteContext& ctx,
                                                                    const oplog::Envelope& op);

}  // namespace vilo::core::sys
