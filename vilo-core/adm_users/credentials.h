// Checking a PIN or password against its stored Argon2 hash.
//
// The stored form is the standard PHC text of an Argon2 hash. A text that does not read,
// an algorithm other than argon2d, argon2i or argon2id, or costs outside 8 to 262,144 KiB
// of memory, 1 to 10 passes and 1 to 4 lanes count as a mismatch: a hash received from
// another PC can never make a sign-in arbitrarily slow or memory-hungry. The secret is
// only compared, never logged or kept.
#pragma once

#include <string_view>

#include "vilo-core/escrow/root_escrow.h"

namespace vilo::core::adm_users {

// The costs the escrows accept are accepted from password and PIN hashes too.
using escrow::kAcceptedArgon2Costs;

bool verify_secret(std::string_view stored_hash, std::string_view secret);

}  // namespace vilo::core::adm_users
