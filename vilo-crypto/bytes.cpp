// Wiping and constant-time comparison, both from libsodium.

#include "vilo-crypto/bytes.h"

#include <sodium.h>

namespace vilo::crypto {

void wipe(std::span<std::uint8_t> bytes) {
    if (!bytes.empty()) {
        sodium_memzero(bytes.data(), bytes.size());
    }
}

bool constant_time_equal(ByteView a, ByteView b) {
    if (a.size() != b.size()) {
        return false;
    }
    if (a.empty()) {
        return true;
    }
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace vilo::crypto
