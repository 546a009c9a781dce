// CRM guard lookups.

#include "vilo-core/crm/guard_lookups.h"

#include <cstdint>

namespace vilo::core::crm {

std::expected<bool, CoreError> segment_name_taken(store::Connection& connection,
                                                  const types::Id& segment_id,
                                                  std::string_view name) {
    const auto found = VILO_TRY(connection.query_value<bool>(
        "SELECT EXISTS(SELECT 1 FROM crm_segments\n"
        "                   WHERE active = 1 AND id != ?1 AND name = ?2 COLLATE NOCASE)",
        segment_id, name));
    return found.value_or(false);
}

}  // namespace vilo::core::crm
