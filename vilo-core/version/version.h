// Program version texts: "major.minor.patch", each part an unsigned 32-bit number.
//
// Versions found at start-up, in update checks, downloads and installs and in
// the diagnostics bundle are all read here, so every place agrees on what is a
// version and on how two versions compare (major, then minor, then patch).
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vilo::core::version {

struct Version {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;

    friend constexpr bool operator==(const Version&, const Version&) = default;
    friend constexpr auto operator<=>(const Version&, const Version&) = default;
};

// Exactly three non-empty parts separated by ".", each only ASCII digits and at
// most 4294967295; anything else (signs, spaces, suffixes) is not a version.
std::optional<Version> parse_version(std::string_view text);

// "major.minor.patch" in plain decimal, without leading zeros or a prefix, as the update
// screens show it; parse_version reads it back to the same version.
std::string version_text(const Version& version);

}  // namespace vilo::core::version
