// Argon2 password hashing (RFC 9106) over the reference library.
//
// New hashes are always Argon2id, version 0x13, with any memory cost (KiB),
// number of passes and lanes, and no secret or associated data. Two outputs:
// a raw 32-byte key for encryption, and the standard text form of a password
// hash ("$argon2id$v=19$m=...,t=...,p=...$salt$hash", unpadded Base64) for
// storing PINs and passwords. Checking a stored text accepts the argon2d,
// argon2i and argon2id variants, and refuses costs outside the caller's
// limits before any hashing, so a stored text cannot make the check take
// unbounded memory or time. Parameters the library refuses are reported with
// its reason ("memory cost is too small", "salt is too short", ...).
#pragma once

#include "vilo-crypto/bytes.h"
#include "vilo-crypto/error.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace vilo::crypto {

inline constexpr std::size_t argon2_key_size = 32;
inline constexpr std::size_t argon2_salt_size = 16;

struct Argon2Params {
    std::uint32_t m_kib = 0;  // memory cost in KiB
    std::uint32_t t = 0;      // passes
    std::uint32_t p = 0;      // lanes, each hashed on its own thread

    friend bool operator==(const Argon2Params&, const Argon2Params&) = default;
};

// Inclusive bounds on each cost.
struct Argon2Limits {
    Argon2Params min;
    Argon2Params max;

    bool allows(const Argon2Params& params) const;
};

enum class Argon2Variant : std::uint8_t { D, I, Id };

// What the text form of a hash says about how it was made.
struct Argon2HashInfo {
    Argon2Variant variant = Argon2Variant::Id;
    std::uint32_t version = 0;
    Argon2Params params;

    friend bool operator==(const Argon2HashInfo&, const Argon2HashInfo&) = default;
};

std::expected<Secret<argon2_key_size>, CryptoError> argon2id_derive_key(std::string_view password,
                                                                        ByteView salt,
                                                                        const Argon2Params& params);

// The text form of the hash of `password` with the given salt, 32-byte hash.
std::expected<std::string, CryptoError> argon2id_hash_encoded(std::string_view password,
                                                              ByteView salt,
                                                              const Argon2Params& params);
// As above with a fresh 16-byte salt from the operating system.
std::expected<std::string, CryptoError> argon2id_hash_encoded(std::string_view password,
                                                              const Argon2Params& params);

// Reads the variant, version and costs of a hash's text form, without checking
// its salt and hash parts. BadHashString when it does not read.
std::expected<Argon2HashInfo, CryptoError> argon2_read_encoded(std::string_view encoded);

// True when `password` matches; false when it does not. An unreadable text
// (BadHashString), costs outside `limits` (Argon2) or a failure of the
// library (Argon2) are errors, so the caller can tell them apart if it needs.
std::expected<bool, CryptoError> argon2_verify_encoded(std::string_view encoded,
                                                       std::string_view password,
                                                       const Argon2Limits& limits);

}  // namespace vilo::crypto
