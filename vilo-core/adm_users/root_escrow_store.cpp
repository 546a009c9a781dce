// Reading and opening a root escrow.

#include "vilo-core/adm_users/root_escrow_store.h"

#include <vector>

#include "vilo-core/escrow/root_escrow.h"
#include "vilo-core/records/session_payloads.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/try.h"

namespace vilo::core::adm_users {

std::expected<oplog::SigningKey, engine::CoreError> read_root_escrow(store::Connection& connection,
                                                                     const types::Id& user_id,
                                                                     std::string_view password) {
    const auto stored = VILO_TRY(connection.query_value<std::vector<std::uint8_t>>(
        "SELECT escrow FROM root_escrows WHERE user_id = ?1", user_id));
    if (!stored) {
        return std::unexpected(engine::CoreError::not_found("root key escrow"));
    }
    const auto escrow = VILO_TRY(types::encoding::decode_payload<records::RootEscrow>(*stored));
    const escrow::RootSecret secret = VILO_TRY(escrow::open_root_escrow(escrow, password));
    return oplog::signing_key_from_seed(secret.bytes());
}

}  // namespace vilo::core::adm_users
