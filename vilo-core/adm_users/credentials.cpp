// Argon2 verification with the bounds every stored hash must respect.

#include "vilo-core/adm_users/credentials.h"

#include "vilo-crypto/argon2id.h"

namespace vilo::core::adm_users {

namespace {

const crypto::Argon2Limits kVerifyLimits{
    .min = {.m_kib = 8, .t = 1, .p = 1},
    .max = {.m_kib = 262'144, .t = 10, .p = 4},
};

}  // namespace

bool verify_secret(std::string_view stored_hash, std::string_view secret) {
    const auto matches = crypto::argon2_verify_encoded(stored_hash, secret, kVerifyLimits);
    return matches.value_or(false);
}

}  // namespace vilo::core::adm_users
