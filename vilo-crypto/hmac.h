// HMAC-SHA-256 (RFC 2104) over libsodium.
//
// The key may have any length, as HMAC allows. Checking a received tag goes
// through `hmac_sha256_verify`, which compares in constant time.
#pragma once

#include "vilo-crypto/bytes.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vilo::crypto {

inline constexpr std::size_t hmac_sha256_size = 32;
using HmacSha256 = std::array<std::uint8_t, hmac_sha256_size>;

HmacSha256 hmac_sha256(ByteView key, ByteView message);

// False for a tag of the wrong length or one that does not match.
bool hmac_sha256_verify(ByteView key, ByteView message, ByteView tag);

}  // namespace vilo::crypto
