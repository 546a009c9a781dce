// BLAKE3 hashing: one-shot and incremental, with extendable output.
//
// Thin wrapper over the official C implementation, which picks the widest SIMD
// code the processor offers at run time. The default output is the standard
// 32-byte hash; `finalize_xof` reads any number of output bytes from any
// position of the output stream, whose first 32 bytes are the hash.
#pragma once

#include "vilo-crypto/bytes.h"

#include <blake3.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vilo::crypto {

inline constexpr std::size_t blake3_hash_size = 32;
using Blake3Hash = std::array<std::uint8_t, blake3_hash_size>;

Blake3Hash blake3(ByteView data);

class Blake3Hasher {
  public:
    Blake3Hasher();

    Blake3Hasher& update(ByteView data);
    // Reading the output leaves the state as it was: more input may follow.
    Blake3Hash finalize() const;
    void finalize_xof(std::span<std::uint8_t> out, std::uint64_t seek = 0) const;
    // Back to the state of a new hasher.
    void reset();

  private:
    blake3_hasher state_;
};

}  // namespace vilo::crypto
