// Customer guard lookups.

#include "vilo-core/cus/guard_lookups.h"

#include <cstdint>

namespace vilo::core::cus {

std::expected<std::optional<bool>, CoreError> party_is_ordinary(store::Connection& connection,
                                                                const types::Id& party_id) {
    return VILO_TRY(
        connection.query_value<bool>("SELECT is_system = 0 FROM parties WHERE id = ?1", party_id));
}

}  // namespace vilo::core::cus
