// The permissions component adds only its migrations: its tables are written by the seed
// and by the roles projection.

#include "vilo-core/perm/perm_component.h"

#include "vilo-core/perm/perm_schema.h"

namespace vilo::core::perm {

void register_perm_component(engine::ComponentRegistry& registry) {
    registry.add_migrations(perm_migrations());
    registry.add_lww_table("roles_lww");
}

}  // namespace vilo::core::perm
