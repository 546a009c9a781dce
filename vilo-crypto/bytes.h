// Byte views, secret buffers and constant-time comparison.
//
// Every wrapper takes its inputs as read-only byte views, so callers pass
// arrays, vectors and text alike. `Secret<N>` holds key material: it wipes its
// bytes whenever a copy of it goes away, so keys do not linger in freed memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vilo::crypto {

using ByteView = std::span<const std::uint8_t>;

// The bytes of a text, as they are (UTF-8 for the program's own texts).
inline ByteView as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Overwrites the bytes with zeros in a way the compiler cannot drop.
void wipe(std::span<std::uint8_t> bytes);

// True when both views hold the same bytes. The time taken depends only on the
// lengths, never on where the first difference is; views of different lengths
// are unequal.
bool constant_time_equal(ByteView a, ByteView b);

template <std::size_t N>
class Secret {
  public:
    Secret() = default;
    explicit Secret(std::span<const std::uint8_t, N> bytes) {
        for (std::size_t i = 0; i < N; ++i) {
            bytes_[i] = bytes[i];
        }
    }
    Secret(const Secret&) = default;
    Secret& operator=(const Secret&) = default;
    ~Secret() { wipe(bytes_); }

    static constexpr std::size_t size() { return N; }
    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::span<std::uint8_t, N> bytes() { return bytes_; }
    std::span<const std::uint8_t, N> bytes() const { return bytes_; }

    // Compares in constant time.
    friend bool operator==(const Secret& a, const Secret& b) {
        return constant_time_equal(a.bytes_, b.bytes_);
    }

  private:
    std::array<std::uint8_t, N> bytes_{};
};

}  // namespace vilo::crypto
