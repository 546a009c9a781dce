// Envelope encoding, hashing, signing and verification.

#include "vilo-oplog/envelope.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "vilo-crypto/blake3_hash.h"
#include "vilo-types/encoding/compact.h"
#include "vilo-types/try.h"

namespace vilo::oplog {

namespace {

namespace enc = types::encoding;

void write_header(enc::Writer& w, const EnvelopeHeader& h) {
    w.put_bytes(h.device_id.bytes());
    w.put_varint(h.seq);
    w.put_bytes(h.prev_hash);
    w.put_varint(h.hlc.wall_ms);
    w.put_varint(h.hlc.counter);
    w.put_bytes(h.hlc.device.bytes());
    w.put_varint(h.schema_ver);
    // The kind goes in as it is: encoding never fails, and a kind that is not
    // UTF-8 is refused by every decoder, so it could never be accepted anywhere.
    w.put_varint(h.kind.size());
    w.put_bytes({reinterpret_cast<const std::uint8_t*>(h.kind.data()), h.kind.size()});
    if (h.actor_user_id) {
        w.put_u8(1);
        w.put_varint128(h.actor_user_id->value());
    } else {
        w.put_u8(0);
    }
    w.put_varint(h.payload.size());
    w.put_bytes(h.payload);
}

// Every decoding failure names the field it happened in.
template <class T>
std::expected<T, OplogError> field(std::string_view name, enc::Result<T> result) {
    if (!result) {
        return std::unexpected(
            OplogError::encoding(std::string(name) + ": " + result.error().message));
    }
    return std::move(*result);
}

template <std::size_t N>
std::expected<std::array<std::uint8_t, N>, OplogError> fixed(std::string_view name,
                                                             enc::Reader& r) {
    auto bytes = VILO_TRY(field(name, r.take(N)));
    std::array<std::uint8_t, N> out;
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}

}  // namespace

std::vector<std::uint8_t> encode_header(const EnvelopeHeader& header) {
    enc::Writer w;
    write_header(w, header);
    return std::move(w.buffer());
}

OpHash envelope_hash(const EnvelopeHeader& header) {
    return crypto::blake3(encode_header(header));
}

Envelope sign_envelope(const SigningKey& key, std::uint64_t seq, const OpHash& prev_hash,
                       const types::Hlc& hlc, std::uint16_t schema_ver, std::string kind,
                       std::optional<types::Id> actor_user_id, std::vector<std::uint8_t> payload) {
    Envelope envelope;
    envelope.device_id = key.device_id();
    envelope.seq = seq;
    envelope.prev_hash = prev_hash;
    envelope.hlc = hlc;
    envelope.schema_ver = schema_ver;
    envelope.kind = std::move(kind);
    envelope.actor_user_id = actor_user_id;
    envelope.payload = std::move(payload);
    envelope.hash = envelope_hash(envelope);
    envelope.sig = sign_bytes(key, envelope.hash);
    return envelope;
}

std::vector<std::uint8_t> encode_envelope(const Envelope& envelope) {
    enc::Writer w;
    write_header(w, envelope);
    w.put_bytes(envelope.hash);
    w.put_bytes(envelope.sig);
    return std::move(w.buffer());
}

std::expected<Envelope, OplogError> decode_envelope(std::span<const std::uint8_t> bytes) {
    enc::Reader r(bytes);
    Envelope e;
    e.device_id = types::DeviceId(VILO_TRY(fixed<types::DeviceId::kBytes>("device_id", r)));
    e.seq = VILO_TRY(field("seq", r.varint(enc::kVarintU64)));
    e.prev_hash = VILO_TRY(fixed<kHashBytes>("prev_hash", r));
    e.hlc.wall_ms = VILO_TRY(field("hlc wall_ms", r.varint(enc::kVarintU64)));
    e.hlc.counter =
        static_cast<std::uint32_t>(VILO_TRY(field("hlc counter", r.varint(enc::kVarintU32))));
    e.hlc.device = types::DeviceId(VILO_TRY(fixed<types::DeviceId::kBytes>("hlc device", r)));
    e.schema_ver =
        static_cast<std::uint16_t>(VILO_TRY(field("schema_ver", r.varint(enc::kVarintU16))));

    const std::size_t kind_size = VILO_TRY(field("kind", r.length()));
    const auto kind = VILO_TRY(field("kind", r.take(kind_size)));
    e.kind.assign(reinterpret_cast<const char*>(kind.data()), kind.size());
    if (!enc::is_valid_utf8(e.kind)) {
        return std::unexpected(OplogError::encoding("kind: not valid UTF-8"));
    }

    const std::uint8_t actor_flag = VILO_TRY(field("actor_user_id", r.u8()));
    if (actor_flag == 1) {
        e.actor_user_id = types::Id(VILO_TRY(field("actor_user_id", r.varint128())));
    } else if (actor_flag != 0) {
        return std::unexpected(OplogError::encoding(
            "actor_user_id: option byte " + std::to_string(actor_flag) + " is neither 0 nor 1"));
    }

    const std::size_t payload_size = VILO_TRY(field("payload", r.length()));
    const auto payload = VILO_TRY(field("payload", r.take(payload_size)));
    e.payload.assign(payload.begin(), payload.end());

    e.hash = VILO_TRY(fixed<kHashBytes>("hash", r));
    e.sig = VILO_TRY(fixed<kSignatureBytes>("sig", r));
    return e;
}

std::expected<void, OplogError> verify_envelope(const Envelope& envelope) {
    if (envelope_hash(envelope) != envelope.hash) {
        return std::unexpected(OplogError::hash_mismatch());
    }
    if (envelope.hlc.device != envelope.device_id) {
        return std::unexpected(OplogError::hlc_device_mismatch());
    }
    if (!verify_signature(envelope.device_id.bytes(), envelope.hash, envelope.sig)) {
        return std::unexpected(OplogError::bad_signature());
    }
    return {};
}

}  // namespace vilo::oplog
