// Random bytes from the operating system.
//
// The bytes come from the kernel's preferred generator (getrandom), or from
// /dev/urandom where that call does not exist. There is no fallback to
// anything weaker: when the operating system cannot give random bytes the
// program stops with "OS randomness unavailable".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vilo::crypto {

void random_fill(std::span<std::uint8_t> out);

template <std::size_t N>
std::array<std::uint8_t, N> random_array() {
    std::array<std::uint8_t, N> out;
    random_fill(out);
    return out;
}

}  // namespace vilo::crypto
