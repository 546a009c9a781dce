// Ed25519 signatures (RFC 8032) over libsodium.
//
// A key pair is made from a 32-byte seed, which is the private key; the same
// seed always gives the same public key, and signing is deterministic.
// Verification is libsodium's: besides RFC 8032's checks (the public key must
// decode to a curve point, s must be a canonical scalar) it also refuses
// small-order public keys and R values, and non-canonical point encodings.
// The key pair keeps its secret half in a `Secret`, wiped when it goes away.
#pragma once

#include "vilo-crypto/bytes.h"
#include "vilo-crypto/error.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>

namespace vilo::crypto {

inline constexpr std::size_t ed25519_seed_size = 32;
inline constexpr std::size_t ed25519_public_key_size = 32;
inline constexpr std::size_t ed25519_signature_size = 64;

using Ed25519Seed = Secret<ed25519_seed_size>;
using Ed25519PublicKey = std::array<std::uint8_t, ed25519_public_key_size>;
using Ed25519Signature = std::array<std::uint8_t, ed25519_signature_size>;

class Ed25519KeyPair {
  public:
    static Ed25519KeyPair from_seed(const Ed25519Seed& seed);
    // Refuses a seed that is not exactly 32 bytes.
    static std::expected<Ed25519KeyPair, CryptoError> from_seed(ByteView seed);
    // A fresh seed from the operating system's random source.
    static Ed25519KeyPair generate();

    std::span<const std::uint8_t, ed25519_seed_size> seed() const;
    const Ed25519PublicKey& public_key() const { return public_key_; }

    Ed25519Signature sign(ByteView message) const;

  private:
    Ed25519KeyPair() = default;

    // libsodium's secret key: the seed followed by the public key.
    Secret<64> secret_key_;
    Ed25519PublicKey public_key_{};
};

Ed25519PublicKey ed25519_public_key_from_seed(const Ed25519Seed& seed);
std::expected<Ed25519PublicKey, CryptoError> ed25519_public_key_from_seed(ByteView seed);

// False for a key or signature of the wrong length, a key that is not a valid
// point, a malformed signature and a signature that does not match; it never
// fails otherwise.
bool ed25519_verify(ByteView public_key, ByteView message, ByteView signature);

}  // namespace vilo::crypto
