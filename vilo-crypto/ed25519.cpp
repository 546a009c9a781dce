// Ed25519 over libsodium's crypto_sign_ed25519 functions.

#include "vilo-crypto/ed25519.h"

#include "vilo-crypto/random.h"
#include "vilo-crypto/sodium_init.h"

#include <sodium.h>

namespace vilo::crypto {

Ed25519KeyPair Ed25519KeyPair::from_seed(const Ed25519Seed& seed) {
    detail::ensure_sodium();
    Ed25519KeyPair pair;
    crypto_sign_ed25519_seed_keypair(pair.public_key_.data(), pair.secret_key_.data(), seed.data());
    return pair;
}

std::expected<Ed25519KeyPair, CryptoError> Ed25519KeyPair::from_seed(ByteView seed) {
    if (seed.size() != ed25519_seed_size) {
        return std::unexpected(
            CryptoError::bad_length("ed25519 seed", seed.size(), ed25519_seed_size));
    }
    return from_seed(Ed25519Seed(seed.first<ed25519_seed_size>()));
}

Ed25519KeyPair Ed25519KeyPair::generate() {
    Ed25519Seed seed;
    random_fill(seed.bytes());
    return from_seed(seed);
}

std::span<const std::uint8_t, ed25519_seed_size> Ed25519KeyPair::seed() const {
    return secret_key_.bytes().first<ed25519_seed_size>();
}

Ed25519Signature Ed25519KeyPair::sign(ByteView message) const {
    Ed25519Signature signature;
    crypto_sign_ed25519_detached(signature.data(), nullptr, message.data(), message.size(),
                                 secret_key_.data());
    return signature;
}

Ed25519PublicKey ed25519_public_key_from_seed(const Ed25519Seed& seed) {
    return Ed25519KeyPair::from_seed(seed).public_key();
}

std::expected<Ed25519PublicKey, CryptoError> ed25519_public_key_from_seed(ByteView seed) {
    auto pair = Ed25519KeyPair::from_seed(seed);
    if (!pair) {
        return std::unexpected(pair.error());
    }
    return pair->public_key();
}

bool ed25519_verify(ByteView public_key, ByteView message, ByteView signature) {
    if (public_key.size() != ed25519_public_key_size ||
        signature.size() != ed25519_signature_size) {
        return false;
    }
    detail::ensure_sodium();
    return crypto_sign_ed25519_verify_detached(signature.data(), message.data(), message.size(),
                                               public_key.data()) == 0;
}

}  // namespace vilo::crypto
