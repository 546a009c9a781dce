// Reading and writing "major.minor.patch" version texts.

#include "vilo-core/version/version.h"

#include <array>
#include <limits>

namespace vilo::core::version {
namespace {

std::optional<std::uint32_t> parse_part(std::string_view part) {
    if (part.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > std::numeric_limits<std::uint32_t>::max()) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace

std::optional<Version> parse_version(std::string_view text) {
    std::array<std::uint32_t, 3> parts{};
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part = text.substr(start, dot - start);
        if (count == parts.size()) {
            return std::nullopt;  // a fourth part
        }
        const auto value = parse_part(part);
        if (!value) {
            return std::nullopt;
        }
        parts[count++] = *value;
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    if (count != parts.size()) {
        return std::nullopt;
    }
    return Version{parts[0], parts[1], parts[2]};
}

std::string version_text(const Version& version) {
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.patch);
}

}  // namespace vilo::core::version
