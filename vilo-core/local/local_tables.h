// The device-local shell tables: migration step "local" 1 and their registration.
//
// `drafts` (unsaved forms), `tab_state` (the shell's workspace tabs) and `outbound_queue` (jobs
// that leave this PC) hold one PC's own rows: no operation writes them, no rebuild clears them,
// and the registry lists them, with `sessions`, among the device-local tables.
#pragma once

#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-store/migrations.h"

namespace vilo::core::local {

inline constexpr std::string_view kLocalComponent = "local";

// "local" 1.
std::vector<store::Migration> local_migrations();

// The migration, and `drafts`, `tab_state`, `outbound_queue`, `sessions` as device-local tables.
void register_local_component(engine::ComponentRegistry& registry);

}  // namespace vilo::core::local
