// The business row's reader.

#include "vilo-core/sys/business_identity.h"

#include <algorithm>
#include <span>
#include <vector>

#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::sys {

std::expected<std::optional<BusinessIdentity>, engine::CoreError> load_business_identity(
    store::Connection& connection) {
    using Bytes = std::span<const std::uint8_t>;
    return store::first_row<engine::CoreError>(
        connection,
        "SELECT business_id, root_pubkey, founding_device, created_wall FROM business "
        "WHERE id = 1",
        [](const store::Statement& row) -> std::expected<BusinessIdentity, engine::CoreError> {
            BusinessIdentity identity;
            identity.business_id =
                VILO_TRY(types::id_from_blob(VILO_TRY(row.column_value<Bytes>(0))));
            const Bytes key = VILO_TRY(row.column_value<Bytes>(1));
            if (key.size() != identity.root_pubkey.size()) {
                return std::unexpected(engine::CoreError::encoding("root key length"));
            }
            std::copy(key.begin(), key.end(), identity.root_pubkey.begin());
            identity.founding_device =
                VILO_TRY(types::device_id_from_blob(VILO_TRY(row.column_value<Bytes>(2))));
            identity.created_wall = VILO_TRY(row.column_value<std::int64_t>(3));
            return identity;
        });
}

}  // namespace vilo::core::sys
