// Argon2 verification with the bounds every stored hash must respect.

#include "vilo-core/adm_users/credentials.h"

namespace vilo::core::adm_users {

bool verify_secret(std::string_view stored_hash, std::string_view secret) {
    const auto matches = crypto::argon2_verify_encoded(stored_hash, secret, kAcceptedArgon2Costs);
    return matches.value_or(false);
}

}  // namespace vilo::core::adm_users
