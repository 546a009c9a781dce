// Reading, checking and writing update files.

#include "vilo-core/update_file/update_file.h"

#include <algorithm>
#include <limits>

#include "vilo-crypto/blake3_hash.h"
#include "vilo-types/calendar_date.h"
#include "vilo-types/device_id.h"
#include "vilo-types/encoding/codec.h"
#include "vilo-types/fatal.h"

VILO_ENCODING_INSTANTIATE(vilo::core::update_file::Artifact)
VILO_ENCODING_INSTANTIATE(vilo::core::update_file::Manifest)

namespace vilo::core::update_file {
namespace {

#ifndef VILO_PROJECT_VERSION
#error "the build passes the project's version as VILO_PROJECT_VERSION"
#endif
constexpr std::string_view kProgramVersion = VILO_PROJECT_VERSION;

std::uint32_t read_u32_le(ByteView bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::string_view trim(std::string_view text) {
    constexpr std::string_view space = " \t\r\n";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

// Reads exactly `width` ASCII digits at `pos`.
std::optional<int> digits(std::string_view text, std::size_t pos, std::size_t width) {
    if (pos + width > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::string_view failure_name(UpdateFailure failure) {
    switch (failure) {
        case UpdateFailure::Format:
            return "format";
        case UpdateFailure::Signature:
            return "signature";
        case UpdateFailure::Hash:
            return "hash";
        case UpdateFailure::Platform:
            return "platform";
    }
    return "format";
}

TrustedKeys parse_trusted_keys(std::string_view list) {
    TrustedKeys keys;
    while (!list.empty()) {
        const auto comma = list.find(',');
        const auto entry = trim(list.substr(0, comma));
        if (auto bytes = types::parse_hex32(entry)) {
            keys.push_back(*bytes);
        }
        if (comma == std::string_view::npos) {
            break;
        }
        list.remove_prefix(comma + 1);
    }
    return keys;
}

const TrustedKeys& built_in_update_keys() {
    static const TrustedKeys keys = parse_trusted_keys(kTrustedUpdateKeysHex);
    return keys;
}

Platform this_platform() {
#if defined(_WIN32)
    constexpr std::string_view os = "windows";
#elif defined(__APPLE__)
    constexpr std::string_view os = "macos";
#else
    constexpr std::string_view os = "linux";
#endif
#if defined(__x86_64__) || defined(_M_X64)
    constexpr std::string_view arch = "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
    constexpr std::string_view arch = "aarch64";
#else
    constexpr std::string_view arch = "unknown";
#endif
    return Platform{os, arch};
}

std::expected<Artifact, UpdateFailure> find_platform_artifact(const Manifest& manifest,
                                                              Platform platform) {
    for (const Artifact& artifact : manifest.artifacts) {
        if (artifact.os == platform.os && artifact.arch == platform.arch) {
            return artifact;
        }
    }
    return std::unexpected(UpdateFailure::Platform);
}

std::optional<std::int64_t> parse_rfc3339_ms(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS[.frac](Z|+HH:MM|-HH:MM)
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    const char sep = text[10];
    if (sep != 'T' && sep != 't' && sep != ' ') {
        return std::nullopt;
    }
    const auto date = types::CalendarDate::parse(text.substr(0, 10));
    const auto hour = digits(text, 11, 2);
    const auto minute = digits(text, 14, 2);
    const auto second = digits(text, 17, 2);
    if (!date || !hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    std::size_t pos = 19;
    std::int64_t millis = 0;
    if (text[pos] == '.') {
        ++pos;
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if (pos - start < 3) {
                millis = millis * 10 + (text[pos] - '0');
            }
            ++pos;
        }
        if (pos == start) {
            return std::nullopt;
        }
        for (std::size_t n = pos - start; n < 3; ++n) {
            millis *= 10;
        }
    }
    if (pos >= text.size()) {
        return std::nullopt;
    }
    std::int64_t offset_minutes = 0;
    const char zone = text[pos];
    if (zone == 'Z' || zone == 'z') {
        ++pos;
    } else if (zone == '+' || zone == '-') {
        const auto off_hour = digits(text, pos + 1, 2);
        const auto off_minute = digits(text, pos + 4, 2);
        if (!off_hour || !off_minute || pos + 3 >= text.size() || text[pos + 3] != ':' ||
            *off_hour > 23 || *off_minute > 59) {
            return std::nullopt;
        }
        offset_minutes = (*off_hour * 60 + *off_minute) * (zone == '-' ? -1 : 1);
        pos += 6;
    } else {
        return std::nullopt;
    }
    if (pos != text.size()) {
        return std::nullopt;
    }
    const std::int64_t seconds = date->days_since_epoch() * 86400 + *hour * 3600 + *minute * 60 +
                                 *second - offset_minutes * 60;
    const std::int64_t ms = seconds * 1000 + millis;
    if (ms < 0) {
        return std::nullopt;
    }
    return ms;
}

std::expected<CheckedManifest, UpdateFailure> decode_release_manifest(ByteView header,
                                                                      ByteView signature,
                                                                      const TrustedKeys& keys) {
    if (signature.size() != kSignatureSize) {
        return std::unexpected(UpdateFailure::Signature);
    }
    // The header is untrusted until a key verifies it, so it is not parsed before that.
    bool verified = false;
    for (const auto& key : keys) {
        if (crypto::ed25519_verify(key, header, signature)) {
            verified = true;
            break;
        }
    }
    if (!verified) {
        return std::unexpected(UpdateFailure::Signature);
    }
    const std::string_view text(reinterpret_cast<const char*>(header.data()), header.size());
    auto manifest = types::encoding::from_json_text<Manifest>(text);
    if (!manifest) {
        return std::unexpected(UpdateFailure::Format);
    }
    const auto parsed = version::parse_version(manifest->version);
    if (!parsed) {
        return std::unexpected(UpdateFailure::Format);
    }
    const auto released_at = parse_rfc3339_ms(manifest->released_at);
    if (!released_at) {
        return std::unexpected(UpdateFailure::Format);
    }
    return CheckedManifest{std::move(*manifest), *parsed, *released_at};
}

std::expected<CheckedManifest, UpdateFailure> check_update_file(ByteView file,
                                                                const TrustedKeys& keys,
                                                                Platform platform) {
    if (file.size() < kPreambleSize ||
        std::memcmp(file.data(), kUpdateMagic.data(), kUpdateMagic.size()) != 0) {
        return std::unexpected(UpdateFailure::Format);
    }
    const std::uint64_t header_len = read_u32_le(file.subspan(8, 4));
    const std::uint64_t after_preamble = file.size() - kPreambleSize;
    // header_len is at most 2^32 - 1, so this sum cannot overflow 64 bits.
    if (after_preamble < header_len + kSignatureSize) {
        return std::unexpected(UpdateFailure::Format);
    }
    const auto header = file.subspan(kPreambleSize, static_cast<std::size_t>(header_len));
    const auto signature =
        file.subspan(kPreambleSize + static_cast<std::size_t>(header_len), kSignatureSize);
    auto checked = decode_release_manifest(header, signature, keys);
    if (!checked) {
        return std::unexpected(checked.error());
    }
    auto artifact = find_platform_artifact(checked->manifest, platform);
    if (!artifact) {
        return std::unexpected(artifact.error());
    }
    std::uint64_t expected_len = 0;
    if (__builtin_add_overflow(header_len + kPreambleSize + kSignatureSize, artifact->size,
                               &expected_len)) {
        // No file can be that long: the manifest's size is nonsense.
        return std::unexpected(UpdateFailure::Format);
    }
    if (static_cast<std::uint64_t>(file.size()) != expected_len) {
        return std::unexpected(UpdateFailure::Hash);
    }
    const auto payload =
        file.subspan(kPreambleSize + static_cast<std::size_t>(header_len) + kSignatureSize);
    const auto digest = crypto::blake3(payload);
    const auto claimed = types::parse_hex32(artifact->blake3);
    if (!claimed || !std::ranges::equal(*claimed, digest)) {
        return std::unexpected(UpdateFailure::Hash);
    }
    return checked;
}

std::expected<Bytes, UpdateFailure> write_update_file(ByteView header, ByteView signature,
                                                      ByteView payload) {
    if (header.size() > std::numeric_limits<std::uint32_t>::max()) {
        return std::unexpected(UpdateFailure::Format);
    }
    if (signature.size() != kSignatureSize) {
        return std::unexpected(UpdateFailure::Signature);
    }
    Bytes out;
    out.reserve(kPreambleSize + header.size() + kSignatureSize + payload.size());
    out.insert(out.end(), kUpdateMagic.begin(), kUpdateMagic.end());
    const auto len = static_cast<std::uint32_t>(header.size());
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(len >> shift));
    }
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), signature.begin(), signature.end());
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

version::Version program_version() {
    static const version::Version running = [] {
        auto parsed = version::parse_version(kProgramVersion);
        if (!parsed) {
            types::fatal("program version is not major.minor.patch");
        }
        return *parsed;
    }();
    return running;
}

}  // namespace vilo::core::update_file
