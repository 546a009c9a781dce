// BLAKE3 over the official C implementation.

#include "vilo-crypto/blake3_hash.h"

namespace vilo::crypto {

Blake3Hash blake3(ByteView data) {
    return Blake3Hasher().update(data).finalize();
}

Blake3Hasher::Blake3Hasher() {
    blake3_hasher_init(&state_);
}

Blake3Hasher& Blake3Hasher::update(ByteView data) {
    blake3_hasher_update(&state_, data.data(), data.size());
    return *this;
}

Blake3Hash Blake3Hasher::finalize() const {
    Blake3Hash out;
    blake3_hasher_finalize(&state_, out.data(), out.size());
    return out;
}

void Blake3Hasher::finalize_xof(std::span<std::uint8_t> out, std::uint64_t seek) const {
    blake3_hasher_finalize_seek(&state_, seek, out.data(), out.size());
}

void Blake3Hasher::reset() {
    blake3_hasher_reset(&state_);
}

}  // namespace vilo::crypto
