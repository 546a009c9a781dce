// The cash operations of the component list's place after the cash tables: money accounts,
// cheque layouts, digital payment matching, transfers, register floats and shift reviews, each
// kind registered with the projection that applies it, and the cash area's attention sources.
// The bank entries, received cheques, expenses and expense templates take their places among
// them when their commands come.
#pragma once

#include "vilo-core/engine/component_registry.h"

namespace vilo::core::csh {

void register_cash_operations(engine::ComponentRegistry& registry);

}  // namespace vilo::core::csh
