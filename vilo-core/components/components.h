// The composition root: the program's component registry, built in the one fixed order.
//
// The order in which components register is part of the database format: migrations run
// in it, a rebuild resets projections in it and hooks are called in it. Every component
// is registered here, by one call of its own registration function; this is the one place
// that knows every area. The program, the tests and the benchmarks build the registry here
// and hand it to the engine.
#pragma once

#include "vilo-core/engine/component_registry.h"

namespace vilo::core::components {

using engine::ComponentRegistry;

// A new registry with every core component registered in the fixed order.
ComponentRegistry build_component_registry();

// `build_component_registry`, then the sync service's tables ("sync" 1 and 2) with
// `sync_peers` as a device-local table. This is the registry the program runs with.
ComponentRegistry register_sync_component();

}  // namespace vilo::core::components
