// X25519 over libsodium's crypto_scalarmult_curve25519.

#include "vilo-crypto/x25519.h"

#include "vilo-crypto/random.h"
#include "vilo-crypto/sodium_init.h"

#include <sodium.h>

namespace vilo::crypto {

X25519KeyPair X25519KeyPair::generate() {
    X25519SecretKey secret_key;
    random_fill(secret_key.bytes());
    return from_secret_key(secret_key);
}

X25519KeyPair X25519KeyPair::from_secret_key(const X25519SecretKey& secret_key) {
    return X25519KeyPair{secret_key, x25519_public_key(secret_key)};
}

X25519PublicKey x25519_public_key(const X25519SecretKey& secret_key) {
    detail::ensure_sodium();
    X25519PublicKey public_key;
    crypto_scalarmult_curve25519_base(public_key.data(), secret_key.data());
    return public_key;
}

std::expected<X25519SharedSecret, CryptoError> x25519(const X25519SecretKey& secret_key,
                                                      ByteView peer_public_key) {
    if (peer_public_key.size() != x25519_key_size) {
        return std::unexpected(
            CryptoError::bad_length("x25519 public key", peer_public_key.size(), x25519_key_size));
    }
    detail::ensure_sodium();
    X25519SharedSecret shared;
    if (crypto_scalarmult_curve25519(shared.data(), secret_key.data(), peer_public_key.data()) !=
        0) {
        return std::unexpected(CryptoError(CryptoError::Kind::BadKey,
                                           "x25519 public key gives an all-zero shared secret"));
    }
    return shared;
}

}  // namespace vilo::crypto
