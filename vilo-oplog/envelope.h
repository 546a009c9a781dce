// Envelope: one signed operation, as stored in the log and sent to other PCs.
//
// The header (author, sequence number, link to the author's previous
// operation, clock value, payload version, kind, acting user, payload) is
// encoded in the compact form with no framing or tags; its BLAKE3 hash is
// signed with the author's device key, and hash and signature follow the
// header in the envelope's encoding. Verification always recomputes the hash
// from the decoded fields, so whatever bytes carried them, an envelope
// verifies exactly when its fields were signed by its author.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "vilo-oplog/oplog_error.h"
#include "vilo-oplog/signing_key.h"
#include "vilo-types/device_id.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"

namespace vilo::oplog {

inline constexpr std::size_t kHashBytes = 32;
using OpHash = std::array<std::uint8_t, kHashBytes>;

// The hashed part of an envelope, fields in encoding order.
struct EnvelopeHeader {
    types::DeviceId device_id;
    std::uint64_t seq = 0;
    // The hash of the author's operation seq - 1; all zero for seq 1.
    OpHash prev_hash{};
    // Its device is the author.
    types::Hlc hlc;
    std::uint16_t schema_ver = 0;
    std::string kind;
    std::optional<types::Id> actor_user_id;
    std::vector<std::uint8_t> payload;

    friend bool operator==(const EnvelopeHeader&, const EnvelopeHeader&) = default;
};

struct Envelope : EnvelopeHeader {
    OpHash hash{};
    Signature sig{};

    friend bool operator==(const Envelope&, const Envelope&) = default;
};

// The header's compact encoding: the envelope's encoding without its last 96 bytes.
std::vector<std::uint8_t> encode_header(const EnvelopeHeader& header);

// BLAKE3 (unkeyed, 32 bytes) of the header encoding.
OpHash envelope_hash(const EnvelopeHeader& header);

// Seals a new operation: the key's public key becomes the author, the header
// is hashed and the hash signed. Chain position and clock are the caller's.
Envelope sign_envelope(const SigningKey& key, std::uint64_t seq, const OpHash& prev_hash,
                       const types::Hlc& hlc, std::uint16_t schema_ver, std::string kind,
                       std::optional<types::Id> actor_user_id, std::vector<std::uint8_t> payload);

// The header encoding, then the 32 hash bytes and the 64 signature bytes.
std::vector<std::uint8_t> encode_envelope(const Envelope& envelope);

// Reads the fields in order; bytes after the signature are ignored. Fails with
// `Encoding` naming the field that is cut short or malformed.
std::expected<Envelope, OplogError> decode_envelope(std::span<const std::uint8_t> bytes);

// HashMismatch, then HlcDeviceMismatch, then BadSignature: the first failing
// check is reported.
std::expected<void, OplogError> verify_envelope(const Envelope& envelope);

}  // namespace vilo::oplog
