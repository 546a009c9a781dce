// HMAC-SHA-256 through libsodium's streaming interface, which takes keys of
// any length (its one-call form takes only 32-byte keys).

#include "vilo-crypto/hmac.h"

#include "vilo-crypto/sodium_init.h"

#include <sodium.h>

namespace vilo::crypto {

HmacSha256 hmac_sha256(ByteView key, ByteView message) {
    detail::ensure_sodium();
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, key.data(), key.size());
    crypto_auth_hmacsha256_update(&state, message.data(), message.size());
    HmacSha256 tag;
    crypto_auth_hmacsha256_final(&state, tag.data());
    // The state holds the key's inner and outer pads.
    sodium_memzero(&state, sizeof state);
    return tag;
}

bool hmac_sha256_verify(ByteView key, ByteView message, ByteView tag) {
    if (tag.size() != hmac_sha256_size) {
        return false;
    }
    HmacSha256 expected = hmac_sha256(key, message);
    return constant_time_equal(expected, tag);
}

}  // namespace vilo::crypto
