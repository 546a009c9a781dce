// Random bytes through libsodium's system generator.

#include "vilo-crypto/random.h"

#include "vilo-crypto/sodium_init.h"

#include <sodium.h>

namespace vilo::crypto {

void random_fill(std::span<std::uint8_t> out) {
    detail::ensure_sodium();
    if (out.empty()) {
        return;
    }
    detail::RandomnessScope scope;
    randombytes_buf(out.data(), out.size());
}

}  // namespace vilo::crypto
