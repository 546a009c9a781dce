// Building the program's component registry, in the one fixed order.
//
// The order in which components register is part of the database format: migrations run
// in it, a rebuild resets projections in it and hooks are called in it. Every component
// is registered here, by one call of its own registration function.
#pragma once

#include "vilo-core/engine/component_registry.h"

namespace vilo::core::engine {

// A new registry with every core component registered in the fixed order.
ComponentRegistry build_component_registry();

// `build_component_registry`, then the sync service's tables ("sync" 1 and 2) with
// `sync_peers` as a device-local table. This is the registry the program runs with.
ComponentRegistry register_sync_component();

}  // namespace vilo::core::engine
