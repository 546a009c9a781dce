// The owners' sealed copies of the business root secret, as stored in `root_escrows`.
//
// Whoever knows an owner's password can open that owner's escrow and get the business root
// signing key, which admits and revokes PCs. The opened secret lives only in buffers that are
// wiped when they go away; `read_root_escrow` hands back the signing key alone.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/escrow/root_escrow.h"
#include "vilo-oplog/signing_key.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"

namespace vilo::core::adm_users {

// The stored escrow of a user in its compact form; none when the user has none.
std::expected<std::optional<std::vector<std::uint8_t>>, engine::CoreError> read_escrow_blob(
    store::Connection& connection, const types::Id& user_id);

// The root secret sealed in a stored escrow: `NotFound` "root key escrow" for none, `Encoding`
// with the decoder's message for one that does not read, else the opening's errors
// (`Validation` "unsupported escrow parameters" or "wrong password", `Encoding` "escrow payload
// is not 32 bytes"). Slow: Argon2 at the escrow's own cost.
std::expected<escrow::RootSecret, engine::CoreError> open_escrow_blob(
    const std::optional<std::vector<std::uint8_t>>& blob, std::string_view password);

// The business root signing key from the user's escrow, with the errors above.
std::expected<oplog::SigningKey, engine::CoreError> read_root_escrow(store::Connection& connection,
                                                                     const types::Id& user_id,
                                                                     std::string_view password);

}  // namespace vilo::core::adm_users
