// Hlc: the 44-byte form and the local tick.

#include "vilo-types/hlc.h"

#include <algorithm>
#include <limits>
#include <string>

namespace vilo::types {

HlcBytes encode_hlc(const Hlc& hlc) {
    HlcBytes out{};
    for (std::size_t i = 0; i < 8; ++i) {
        out[i] = static_cast<std::uint8_t>(hlc.wall_ms >> (8 * (7 - i)));
    }
    for (std::size_t i = 0; i < 4; ++i) {
        out[8 + i] = static_cast<std::uint8_t>(hlc.counter >> (8 * (3 - i)));
    }
    std::copy(hlc.device.bytes().begin(), hlc.device.bytes().end(), out.begin() + 12);
    return out;
}

std::expected<Hlc, ValueError> decode_hlc(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kHlcBytes) {
        return std::unexpected(ValueError::invalid_hlc(std::to_string(bytes.size()) + " bytes"));
    }
    Hlc hlc;
    for (std::size_t i = 0; i < 8; ++i) {
        hlc.wall_ms = (hlc.wall_ms << 8) | bytes[i];
    }
    for (std::size_t i = 8; i < 12; ++i) {
        hlc.counter = (hlc.counter << 8) | bytes[i];
    }
    DeviceId::Bytes device{};
    std::copy(bytes.begin() + 12, bytes.end(), device.begin());
    hlc.device = DeviceId(device);
    return hlc;
}

Hlc tick_hlc(Hlc& state, std::uint64_t now_ms) {
    if (state.wall_ms < now_ms) {
        state.wall_ms = now_ms;
        state.counter = 0;
    } else if (state.counter == std::numeric_limits<std::uint32_t>::max()) {
        state.wall_ms += 1;
        state.counter = 0;
    } else {
        state.counter += 1;
    }
    return state;
}

}  // namespace vilo::types
