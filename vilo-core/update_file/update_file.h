// Update files: their layout, the checks they must pass, and writing one from its parts.
//
// An update file is the magic "VILOUP01", the header length L (unsigned 32-bit, little-endian),
// L bytes of header (the release manifest as UTF-8 JSON), a 64-byte Ed25519 signature over
// exactly those header bytes, and the package itself. Nothing of a file is trusted until it
// has passed every check: the signature is verified over the raw header bytes before the JSON is
// even parsed, so text from an unsigned file never reaches the JSON reader; the package's size
// and BLAKE3 hash are checked against the signed manifest; every length and offset is computed
// with checked arithmetic. A failed check returns only its failure kind, never a partial
// manifest. Reading and checking are pure functions of their inputs.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/version/version.h"
#include "vilo-crypto/ed25519.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::update_file {

using ByteView = std::span<const std::uint8_t>;
using Bytes = std::vector<std::uint8_t>;

inline constexpr std::string_view kUpdateMagic = "VILOUP01";
inline constexpr std::size_t kSignatureSize = 64;
// Magic and header length.
inline constexpr std::size_t kPreambleSize = 12;

// Why a file or manifest was refused; the first failing check decides. The names are the
// endings of the message keys ("adm-err-update-format", ...) and the stored invalid reasons.
enum class UpdateFailure : std::uint8_t {
    Format = 0,     // not an update file, or a manifest that does not read
    Signature = 1,  // no trusted key verifies the header
    Hash = 2,       // the package's size or BLAKE3 hash differs from the manifest's
    Platform = 3,   // no package for this platform
};

std::string_view failure_name(UpdateFailure failure);

// One package of a release.
struct Artifact {
    std::string os;
    std::string arch;
    std::string url;
    std::uint64_t size = 0;
    std::string blake3;  // hexadecimal, either case

    VILO_RECORD(Artifact, os, arch, url, size, blake3)
};

// The release manifest, as the update server signs it.
struct Manifest {
    std::string version;
    std::string released_at;  // RFC 3339 date and time
    std::string channel;
    std::string min_from_version;
    std::uint32_t min_oplog_format = 0;
    std::string notes_md;
    std::vector<Artifact> artifacts;

    VILO_RECORD(Manifest, version, released_at, channel, min_from_version, min_oplog_format,
                notes_md, artifacts)
};

// A manifest whose signature, version and release time have been checked.
struct CheckedManifest {
    Manifest manifest;
    version::Version version;
    std::int64_t released_at_ms = 0;

    friend bool operator==(const CheckedManifest&, const CheckedManifest&) = default;
};

using TrustedKeys = std::vector<crypto::Ed25519PublicKey>;

// The program maker's update signing keys, as a comma-separated list of 64-digit hexadecimal
// public keys. Only the public half is in the program.
inline constexpr std::string_view kTrustedUpdateKeysHex =
    "37d910b1b9bd3a5c95b845d47d599816c62d418feb13461a5f2848dc9a178927";

// Reads a comma-separated list of hexadecimal keys (white space around entries allowed);
// entries that are not 64 hexadecimal digits are skipped.
TrustedKeys parse_trusted_keys(std::string_view list);

// The keys of kTrustedUpdateKeysHex.
const TrustedKeys& built_in_update_keys();

// The operating system and processor a package is built for.
struct Platform {
    std::string_view os;
    std::string_view arch;
};

// The platform of this build ("linux"/"x86_64" here, "windows"/"x86_64" on Windows).
Platform this_platform();

// The first artifact for `platform`, or Platform.
std::expected<Artifact, UpdateFailure> find_platform_artifact(const Manifest& manifest,
                                                              Platform platform = this_platform());

// Checks the signature (Signature when it is not 64 bytes or no key verifies it), then reads
// the header as the manifest JSON, its version and its release time (Format).
std::expected<CheckedManifest, UpdateFailure> decode_release_manifest(ByteView header,
                                                                      ByteView signature,
                                                                      const TrustedKeys& keys);

// Every check of a whole file, in order: layout, manifest, platform, size, hash.
std::expected<CheckedManifest, UpdateFailure> check_update_file(
    ByteView file, const TrustedKeys& keys, Platform platform = this_platform());

// The file built from its parts. Refuses a header longer than 4 GiB - 1 (Format) and a
// signature that is not 64 bytes (Signature): neither could be read back.
std::expected<Bytes, UpdateFailure> write_update_file(ByteView header, ByteView signature,
                                                      ByteView payload);

// The running program's version: the project's version the build was made from.
version::Version program_version();

// Milliseconds since 1970 of an RFC 3339 date and time ("2024-05-01T10:00:00Z",
// "2024-05-01T15:30:00.250+05:30"); none for anything else or a time before 1970.
std::optional<std::int64_t> parse_rfc3339_ms(std::string_view text);

}  // namespace vilo::core::update_file
