// Hlc: the hybrid logical clock value stamped on every change.
//
// A value is (wall_ms, counter, device) and orders in that order, the device
// compared as unsigned bytes. Its 44-byte form (big-endian wall_ms, big-endian
// counter, the device bytes) sorts bytewise exactly as the values do, which the
// database relies on. A local tick never repeats a value and never goes back.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>

#include "vilo-types/device_id.h"
#include "vilo-types/value_error.h"

namespace vilo::types {

struct Hlc {
    std::uint64_t wall_ms = 0;
    std::uint32_t counter = 0;
    DeviceId device;

    friend constexpr bool operator==(const Hlc&, const Hlc&) = default;
    friend constexpr auto operator<=>(const Hlc&, const Hlc&) = default;
};

inline constexpr std::size_t kHlcBytes = 44;
using HlcBytes = std::array<std::uint8_t, kHlcBytes>;

// The 44-byte BLOB form.
HlcBytes encode_hlc(const Hlc& hlc);

// Exactly 44 bytes; any other length fails with InvalidHlc carrying "{} bytes".
std::expected<Hlc, ValueError> decode_hlc(std::span<const std::uint8_t> bytes);

// The local step: (now, 0) when the state's wall_ms is behind `now_ms`;
// otherwise the counter counts up, and at its largest value wall_ms moves on by
// one with the counter back at 0. The device stays the state's own. The new
// value replaces `state` and is returned.
Hlc tick_hlc(Hlc& state, std::uint64_t now_ms);

}  // namespace vilo::types
