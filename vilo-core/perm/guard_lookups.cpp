// Role guard lookups.

#include "vilo-core/perm/guard_lookups.h"

#include <cstdint>

namespace vilo::core::perm {

std::expected<bool, CoreError> role_is_active(store::Connection& connection,
                                              const types::Id& role_id) {
    const auto found = VILO_TRY(connection.query_value<bool>(
        "SELECT EXISTS(SELECT 1 FROM roles WHERE id = ?1 AND active = 1)", role_id));
    return found.value_or(false);
}

}  // namespace vilo::core::perm
