// The engine's own tables: migration step "core" 1.
//
// The component name "core" and its version are stored in `schema_migrations` and belong
// to the database format, as does every table and column the step creates:
// `pending_apply` (received operations waiting for an entity), `engine_flags` (the rebuild
// flag), `oplog_forks` (second operations seen for one device and sequence number),
// `local_settings` (this PC's own settings) and `audit_log` with its two indexes.
#pragma once

#include <vector>

#include "vilo-store/migrations.h"

namespace vilo::core::engine {

// "core" 1.
std::vector<store::Migration> core_migrations();

}  // namespace vilo::core::engine
