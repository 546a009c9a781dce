// DeviceId: hexadecimal text, short form and the 32-byte BLOB form.

#include "vilo-types/device_id.h"

#include <algorithm>

namespace vilo::types {
namespace {

constexpr char kHex[] = "0123456789abcdef";

}  // namespace

int hex_digit_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string DeviceId::text() const {
    return hex_encode(bytes_);
}

std::string hex_encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.resize(bytes.size() * 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out[2 * i] = kHex[bytes[i] >> 4];
        out[2 * i + 1] = kHex[bytes[i] & 0x0f];
    }
    return out;
}

bool hex_decode(std::string_view digits, std::span<std::uint8_t> out) {
    if (digits.size() != 2 * out.size()) {
        return false;
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int hi = hex_digit_value(digits[2 * i]);
        const int lo = hex_digit_value(digits[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    return true;
}

std::expected<DeviceId::Bytes, ValueError> parse_hex32(std::string_view text) {
    DeviceId::Bytes out{};
    if (!hex_decode(text, out)) {
        return std::unexpected(ValueError::invalid_id(std::string(text)));
    }
    return out;
}

std::expected<DeviceId, ValueError> device_id_from_blob(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != DeviceId::kBytes) {
        return std::unexpected(
            ValueError::invalid_id("device id of " + std::to_string(bytes.size()) + " bytes"));
    }
    DeviceId::Bytes b{};
    std::copy(bytes.begin(), bytes.end(), b.begin());
    return DeviceId(b);
}

std::string short_id(const DeviceId& device) {
    return hex_encode(std::span<const std::uint8_t>(device.bytes()).first(4));
}

std::string debug_string(const DeviceId& device) {
    return "DeviceId(" + short_id(device) + ")";
}

}  // namespace vilo::types
