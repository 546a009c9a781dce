// Device and root keys over the cryptography wrappers.

#include "vilo-oplog/signing_key.h"

#include <utility>

#include "vilo-crypto/random.h"

namespace vilo::oplog {

SigningKey generate_device_key() {
    crypto::Ed25519Seed seed;
    crypto::random_fill(seed.bytes());
    return signing_key_from_seed(seed.bytes());
}

SigningKey signing_key_from_seed(std::span<const std::uint8_t, kSeedBytes> seed) {
    return SigningKey(crypto::Ed25519KeyPair::from_seed(crypto::Ed25519Seed(seed)));
}

Signature sign_bytes(const SigningKey& key, std::span<const std::uint8_t> message) {
    return key.pair_.sign(message);
}

bool verify_signature(std::span<const std::uint8_t> public_key,
                      std::span<const std::uint8_t> message,
                      std::span<const std::uint8_t> signature) {
    return crypto::ed25519_verify(public_key, message, signature);
}

}  // namespace vilo::oplog
