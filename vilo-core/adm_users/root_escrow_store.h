// Reading an owner's sealed copy of the business root key.
//
// The business root key exists in clear only while a command that needs it runs: it is
// opened from the owner's escrow with the owner's password, kept in wiping buffers and
// dropped when the command is done. Opening derives a key with Argon2 (64 MiB): callers run
// it on a store thread, never on the UI thread.
#pragma once

#include <expected>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-oplog/signing_key.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"

namespace vilo::core::adm_users {

// The business root signing key sealed for `user_id`. `NotFound` "root key escrow" when the
// user has none; a stored escrow that does not read is `Encoding`; opening fails with
// `Validation` "unsupported escrow parameters" or "wrong password", or `Encoding` "escrow
// payload is not 32 bytes".
std::expected<oplog::SigningKey, engine::CoreError> read_root_escrow(store::Connection& connection,
                                                                     const types::Id& user_id,
                                                                     std::string_view password);

}  // namespace vilo::core::adm_users
