// Reading and opening stored escrows.

#include "vilo-core/adm_users/root_escrow_store.h"

#include "vilo-types/encoding/record.h"
#include "vilo-types/try.h"

namespace vilo::core::adm_users {

std::expected<std::optional<std::vector<std::uint8_t>>, engine::CoreError> read_escrow_blob(
    store::Connection& connection, const types::Id& user_id) {
    return VILO_TRY(connection.query_value<std::vector<std::uint8_t>>(
        "SELECT escrow FROM root_escrows WHERE user_id = ?1", user_id));
}

std::expected<escrow::RootSecret, engine::CoreError> open_escrow_blob(
    const std::optional<std::vector<std::uint8_t>>& blob, std::string_view password) {
    if (!blob) {
        return std::unexpected(engine::CoreError::not_found("root key escrow"));
    }
    const auto sealed = types::encoding::decode_payload<records::RootEscrow>(*blob);
    if (!sealed) {
        return std::unexpected(engine::CoreError(sealed.error()));
    }
    return escrow::open_root_escrow(*sealed, password);
}

std::expected<oplog::SigningKey, engine::CoreError> read_root_escrow(store::Connection& connection,
                                                                     const types::Id& user_id,
                                                                     std::string_view password) {
    const auto blob = VILO_TRY(read_escrow_blob(connection, user_id));
    const escrow::RootSecret secret = VILO_TRY(open_escrow_blob(blob, password));
    return oplog::signing_key_from_seed(secret.bytes());
}

}  // namespace vilo::core::adm_users
