// SigningKey: an Ed25519 key pair that signs operations, and signature checks.
//
// The device key of a PC and the business's root key are both SigningKeys. The
// 32-byte seed is the private key; the public key derived from it is, for the
// device key, the PC's DeviceId. Signing is deterministic and cannot fail;
// verification answers yes or no and never stops the program. A key is
// read-only once made and may be shared by every thread that signs. Its secret
// bytes are wiped when the key goes away.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "vilo-crypto/ed25519.h"
#include "vilo-types/device_id.h"

namespace vilo::oplog {

// The log's names for the Ed25519 sizes and signature type.
inline constexpr std::size_t kSeedBytes = crypto::ed25519_seed_size;
inline constexpr std::size_t kPublicKeyBytes = crypto::ed25519_public_key_size;
inline constexpr std::size_t kSignatureBytes = crypto::ed25519_signature_size;

using Signature = crypto::Ed25519Signature;

class SigningKey {
  public:
    // The public key: the compressed Edwards point of the seed.
    const crypto::Ed25519PublicKey& public_key() const { return pair_.public_key(); }
    // The public key read as a device id.
    types::DeviceId device_id() const { return types::DeviceId(pair_.public_key()); }

    // The secret seed, for the one place that persists it. Never log it.
    std::span<const std::uint8_t, kSeedBytes> seed() const { return pair_.seed(); }

  private:
    friend SigningKey signing_key_from_seed(std::span<const std::uint8_t, kSeedBytes> seed);
    friend Signature sign_bytes(const SigningKey& key, std::span<const std::uint8_t> message);

    explicit SigningKey(crypto::Ed25519KeyPair pair) : pair_(std::move(pair)) {}

    crypto::Ed25519KeyPair pair_;
};

// A fresh key from 32 bytes of operating-system randomness; stops the program
// with "OS randomness unavailable" when none can be had.
SigningKey generate_device_key();

SigningKey signing_key_from_seed(std::span<const std::uint8_t, kSeedBytes> seed);

// The 64-byte Ed25519 signature (R then s) of the message.
Signature sign_bytes(const SigningKey& key, std::span<const std::uint8_t> message);

// False for a public key that is not a curve point, a non-canonical s, a
// signature of another message or key, and any wrong length.
bool verify_signature(std::span<const std::uint8_t> public_key,
                      std::span<const std::uint8_t> message,
                      std::span<const std::uint8_t> signature);

}  // namespace vilo::oplog
