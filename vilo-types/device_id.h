// DeviceId: the 32-byte identifier of one PC (its Ed25519 public key).
//
// Compared and ordered as raw unsigned bytes. Its text form is 64 lower-case
// hexadecimal digits; the short form for display is the first 8 of them.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "vilo-types/value_error.h"

namespace vilo::types {

class DeviceId {
  public:
    static constexpr std::size_t kBytes = 32;
    using Bytes = std::array<std::uint8_t, kBytes>;

    constexpr DeviceId() = default;
    constexpr explicit DeviceId(const Bytes& bytes) : bytes_(bytes) {}

    // The 32 bytes: the compact encoding and the BLOB column form.
    constexpr const Bytes& bytes() const { return bytes_; }

    // hex_encode of the 32 bytes.
    std::string text() const;

    friend constexpr bool operator==(const DeviceId&, const DeviceId&) = default;
    friend constexpr auto operator<=>(const DeviceId&, const DeviceId&) = default;

  private:
    Bytes bytes_{};
};

// The value of one hexadecimal digit (either case), or -1.
int hex_digit_value(char c);

// Lower-case hexadecimal, two digits per byte, in order.
std::string hex_encode(std::span<const std::uint8_t> bytes);

// Exactly two hexadecimal digits (either case) per byte of `out`, written into `out`. False,
// with `out` partly written, for another length or any other character; no error value is
// made, so secret digits are never copied into one.
bool hex_decode(std::string_view digits, std::span<std::uint8_t> out);

// Exactly 64 hexadecimal digits (either case) -> 32 bytes. Fails with
// InvalidId carrying the input unchanged.
std::expected<DeviceId::Bytes, ValueError> parse_hex32(std::string_view text);

// Exactly 32 bytes. Any other length fails with InvalidId carrying
// "device id of {} bytes".
std::expected<DeviceId, ValueError> device_id_from_blob(std::span<const std::uint8_t> bytes);

// The first 8 characters of the text form.
std::string short_id(const DeviceId& device);

// "DeviceId(" + short form + ")".
std::string debug_string(const DeviceId& device);

}  // namespace vilo::types
