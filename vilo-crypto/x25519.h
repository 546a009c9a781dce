// X25519 key agreement (RFC 7748) over libsodium.
//
// A secret key is 32 random bytes; its public key is the scalar product with
// the base point. `x25519` multiplies a secret key by a peer's public key and
// refuses a peer key that gives the all-zero shared secret (a small-order
// point), since such a secret would be known to anyone.
#pragma once

#include "vilo-crypto/bytes.h"
#include "vilo-crypto/error.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>

namespace vilo::crypto {

inline constexpr std::size_t x25519_key_size = 32;

using X25519SecretKey = Secret<x25519_key_size>;
using X25519PublicKey = std::array<std::uint8_t, x25519_key_size>;
using X25519SharedSecret = Secret<x25519_key_size>;

struct X25519KeyPair {
    X25519SecretKey secret_key;
    X25519PublicKey public_key;

    // A fresh secret key from the operating system's random source.
    static X25519KeyPair generate();
    static X25519KeyPair from_secret_key(const X25519SecretKey& secret_key);
};

X25519PublicKey x25519_public_key(const X25519SecretKey& secret_key);

// Refuses a peer key that is not 32 bytes (BadLength) or that gives the
// all-zero result (BadKey).
std::expected<X25519SharedSecret, CryptoError> x25519(const X25519SecretKey& secret_key,
                                                      ByteView peer_public_key);

}  // namespace vilo::crypto
