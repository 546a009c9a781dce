// Root-secret escrow: the business's 32-byte root secret sealed under a user's password.
//
// A key is derived from the password with Argon2id (version 0x13, a fresh 16-byte salt, 64 MiB,
// 3 passes, 1 lane) and seals the secret with XChaCha20-Poly1305 under a fresh 24-byte nonce;
// the sealed record travels to every PC, so whoever knows the password can recover the secret
// on any of them, while no PC keeps or sends it in the clear. Derived keys and opened secrets
// live only in buffers that are wiped when they go away. Opening refuses costs outside fixed
// bounds before deriving anything, so a received record cannot make a PC spend unbounded
// memory or time. Derivation is slow on purpose: screens run these calls on a worker thread.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/records/session_payloads.h"
#include "vilo-crypto/argon2id.h"
#include "vilo-crypto/bytes.h"

namespace vilo::core::escrow {

using engine::CoreError;
using RootSecret = crypto::Secret<32>;
using DerivedKey = crypto::Secret<32>;

// The Argon2 costs accepted from any stored or received text: the escrows of the root secret,
// and the PIN and password hashes of the users.
inline constexpr crypto::Argon2Limits kAcceptedArgon2Costs{
    .min = {.m_kib = 8, .t = 1, .p = 1},
    .max = {.m_kib = 262'144, .t = 10, .p = 4},
};

// The costs this program seals with.
inline constexpr std::uint32_t kSealMemoryKib = 65536;
inline constexpr std::uint32_t kSealPasses = 3;
inline constexpr std::uint32_t kSealLanes = 1;

// Argon2id, version 0x13, 32-byte output. Parameters the library refuses give `Encoding` with
// its text ("memory cost is too small", "salt is too short", ...).
std::expected<DerivedKey, CoreError> derive_argon2_key(std::string_view password,
                                                       std::span<const std::uint8_t> salt,
                                                       std::uint32_t m_kib, std::uint32_t t,
                                                       std::uint32_t p);

std::expected<records::RootEscrow, CoreError> seal_root_escrow(const RootSecret& secret,
                                                               std::string_view password);

// `Validation` "unsupported escrow parameters" for costs outside 1-10 passes, 8-262144 KiB or
// 1-4 lanes (nothing derived); `Validation` "wrong password" when the tag does not check;
// `Encoding` "escrow payload is not 32 bytes" for a sealed text of another length.
std::expected<RootSecret, CoreError> open_root_escrow(const records::RootEscrow& escrow,
                                                      std::string_view password);

}  // namespace vilo::core::escrow
