// Keeping this PC's device key between runs.
//
// The key's 32-byte seed is kept as 64 lower-case hexadecimal digits under
// the secret entry "device_seed"; nothing else of the key is stored, the
// public key (the PC's DeviceId) is derived again at every start. The first
// start makes a key and stores it before anything is signed with it, so an
// operation is never signed by a key that could be lost. A stored seed that
// does not read back as 32 bytes is refused, never replaced: a new key would
// give the PC a new identity and orphan its operation chain.
#pragma once

#include <expected>
#include <string_view>

#include "vilo-oplog/secret_source.h"
#include "vilo-oplog/signing_key.h"

namespace vilo::oplog {

inline constexpr std::string_view kDeviceSeedEntry = "device_seed";

// The stored device key, or a freshly made one that has been stored first.
std::expected<SigningKey, SecretError> load_or_create_device_key(SecretSource& secrets);

}  // namespace vilo::oplog
