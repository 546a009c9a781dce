// Envelopes: the byte layout, the hash over the header, the signature over
// the hash (checked with independent tools), decoding and verification.

#include "vilo-oplog/envelope.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "test_support.h"

namespace vilo::oplog {
namespace {

using test_tools::concat;
using testing::hlc_of;
using testing::key_from_byte;
using testing::run_command;
using testing::TempDir;
using testing::write_file;
using types::Id;

std::vector<std::uint8_t> bytes_of(std::span<const std::uint8_t> s) {
    return {s.begin(), s.end()};
}

Envelope sample(const SigningKey& key) {
    return sign_envelope(key, 300, OpHash{0xAB}, hlc_of(key, 1'700'000'000'000, 3), 2,
                         "pos.sale.completed", Id(types::Uint128(1) << 100), {9, 8, 7});
}

TEST(Envelope, MinimalEnvelopeIsCheckedByB3sumAndOpenssl) {
    const SigningKey key = key_from_byte(0x42);
    const Envelope e = sign_envelope(key, 1, OpHash{}, hlc_of(key, 5, 0), 0, "", std::nullopt, {});
    const auto header = encode_header(e);
    const auto full = encode_envelope(e);
    ASSERT_EQ(header.size(), 103u);
    ASSERT_EQ(full.size(), 103u + 96u);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), full.begin()));
    EXPECT_TRUE(std::equal(e.hash.begin(), e.hash.end(), full.begin() + 103));
    EXPECT_TRUE(std::equal(e.sig.begin(), e.sig.end(), full.begin() + 135));

    TempDir dir;
    write_file(dir / "header.bin", header);
    const auto b3 = run_command("b3sum --no-names '" + (dir / "header.bin").string() + "'");
    ASSERT_EQ(b3.exit_code, 0) << "b3sum missing? scripts/install-deps installs it: " << b3.output;
    EXPECT_EQ(b3.output, types::hex_encode(e.hash) + "\n");

    // The public key as a SubjectPublicKeyInfo for Ed25519, the form openssl reads.
    const std::vector<std::uint8_t> spki_prefix = {0x30, 0x2a, 0x30, 0x05, 0x06, 0x03,
                                                   0x2b, 0x65, 0x70, 0x03, 0x21, 0x00};
    write_file(dir / "pub.der", concat({spki_prefix, bytes_of(key.public_key())}));
    write_file(dir / "hash.bin", e.hash);
    write_file(dir / "sig.bin", e.sig);
    Signature bad = e.sig;
    bad[10] ^= 0x01;
    write_file(dir / "bad.bin", bad);
    const std::string verify = "openssl pkeyutl -verify -pubin -keyform DER -inkey '" +
                               (dir / "pub.der").string() + "' -rawin -in '" +
                               (dir / "hash.bin").string() + "' -sigfile ";
    const auto good = run_command(verify + "'" + (dir / "sig.bin").string() + "'");
    EXPECT_EQ(good.exit_code, 0) << "openssl missing? scripts/install-deps installs it: "
                                 << good.output;
    EXPECT_NE(good.output.find("Signature Verified Successfully"), std::string::npos);
    EXPECT_NE(run_command(verify + "'" + (dir / "bad.bin").string() + "'").exit_code, 0);
}

TEST(Envelope, HeaderBytesFollowTheFixedLayout) {
    const SigningKey key = key_from_byte(1);
    const Envelope e = sample(key);
    const auto dev = bytes_of(key.public_key());
    std::vector<std::uint8_t> prev(32, 0);
    prev[0] = 0xAB;
    // 2^100 as LEB128: fourteen 0x80 groups of seven zero bits, then 2^(100-98) = 0x04.
    std::vector<std::uint8_t> actor(14, 0x80);
    actor.push_back(0x04);
    const std::string kind = "pos.sale.completed";
    const auto expected = concat({
        dev,
        {0xAC, 0x02},  // seq 300
        prev,
        {0x80, 0xD0, 0x95, 0xFF, 0xBC, 0x31, 0x03},  // wall_ms, counter 3
        dev,                                         // hlc device
        {0x02},                                      // schema_ver
        {static_cast<std::uint8_t>(kind.size())},
        std::vector<std::uint8_t>(kind.begin(), kind.end()),
        {0x01},
        actor,
        {0x03, 9, 8, 7},
    });
    EXPECT_EQ(encode_header(e), expected);

    Envelope no_actor = e;
    no_actor.actor_user_id.reset();
    const auto without = encode_header(no_actor);
    EXPECT_EQ(without.size(), expected.size() - actor.size());
    EXPECT_EQ(without[32 + 2 + 32 + 7 + 32 + 1 + 1 + kind.size()], 0x00);
}

TEST(Envelope, EncodingRoundTripsAndToleratesTrailingBytes) {
    const SigningKey key = key_from_byte(2);
    const Envelope e = sample(key);
    ASSERT_TRUE(verify_envelope(e));
    auto bytes = encode_envelope(e);
    auto decoded = decode_envelope(bytes);
    ASSERT_TRUE(decoded) << decoded.error().message();
    EXPECT_EQ(*decoded, e);

    bytes.insert(bytes.end(), {1, 2, 3});
    decoded = decode_envelope(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, e);

    // Every cut-short encoding fails, whichever field it ends in.
    const auto full = encode_envelope(e);
    for (std::size_t n = 0; n < full.size(); ++n) {
        const auto cut = decode_envelope(std::span(full).first(n));
        ASSERT_FALSE(cut) << n;
        ASSERT_EQ(cut.error().kind(), OplogError::Kind::Encoding) << n;
    }
}

TEST(Envelope, FieldsDecodedFromALongerVarintVerifyAlike) {
    const SigningKey key = key_from_byte(3);
    const Envelope e = sign_envelope(key, 5, OpHash{}, hlc_of(key, 9), 1, "k", std::nullopt, {});
    auto bytes = encode_envelope(e);
    ASSERT_EQ(bytes[32], 0x05);
    bytes[32] = 0x85;  // seq 5 written in two bytes
    bytes.insert(bytes.begin() + 33, 0x00);
    const auto decoded = decode_envelope(bytes);
    ASSERT_TRUE(decoded) << decoded.error().message();
    EXPECT_EQ(*decoded, e);
    EXPECT_TRUE(verify_envelope(*decoded));
}

TEST(Envelope, MalformedFieldsAreNamedInTheEncodingError) {
    const SigningKey key = key_from_byte(4);
    const Envelope e = sign_envelope(key, 1, OpHash{}, hlc_of(key, 1), 1, "ab", Id(7), {5});
    const auto good = encode_envelope(e);
    constexpr std::size_t seq_at = 32, wall_at = 32 + 1 + 32, counter_at = wall_at + 1;
    constexpr std::size_t ver_at = counter_at + 1 + 32, kind_at = ver_at + 1;
    constexpr std::size_t actor_at = kind_at + 3, payload_at = actor_at + 2;

    // Replaces the byte at `at` with `with`.
    auto patched = [&](std::size_t at, std::vector<std::uint8_t> with) {
        auto b = good;
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(at));
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), with.begin(), with.end());
        return b;
    };
    std::vector<std::uint8_t> seq_11(10, 0x80);
    seq_11.push_back(0x00);
    std::vector<std::uint8_t> seq_10th_2(9, 0x80);
    seq_10th_2.push_back(0x02);
    std::vector<std::uint8_t> id_19th_4(18, 0x80);
    id_19th_4.push_back(0x04);
    id_19th_4.insert(id_19th_4.begin(), 0x01);

    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string message;
    };
    const Case cases[] = {
        {patched(seq_at, seq_11), "encoding: seq: "},
        {patched(seq_at, seq_10th_2), "encoding: seq: "},
        {patched(wall_at, seq_10th_2), "encoding: hlc wall_ms: "},
        {patched(counter_at, {0x80, 0x80, 0x80, 0x80, 0x10}), "encoding: hlc counter: "},
        {patched(ver_at, {0x80, 0x80, 0x04}), "encoding: schema_ver: "},
        {patched(kind_at + 1, {0xC3}), "encoding: kind: not valid UTF-8"},
        {patched(kind_at, {0x7F}), "encoding: kind: "},
        {patched(actor_at, {0x02}), "encoding: actor_user_id: option byte 2 is neither 0 nor 1"},
        {patched(actor_at, id_19th_4), "encoding: actor_user_id: "},
        {patched(payload_at, {0x7F}), "encoding: payload: "},
    };
    for (const Case& c : cases) {
        const auto decoded = decode_envelope(c.bytes);
        ASSERT_FALSE(decoded) << c.message;
        EXPECT_EQ(decoded.error().kind(), OplogError::Kind::Encoding);
        EXPECT_EQ(decoded.error().message().rfind(c.message, 0), 0u) << decoded.error().message();
    }
}

TEST(Envelope, VerificationReportsTheFirstFailingCheck) {
    const SigningKey key = key_from_byte(5);
    const SigningKey other = key_from_byte(6);
    const Envelope e = sample(key);

    using Change = std::function<void(Envelope&)>;
    struct Case {
        const char* name;
        Change change;
        OplogError::Kind expected;
    };
    const Case cases[] = {
        {"device_id", [&](Envelope& x) { x.device_id = other.device_id(); },
         OplogError::Kind::HashMismatch},
        {"seq", [](Envelope& x) { x.seq += 1; }, OplogError::Kind::HashMismatch},
        {"prev_hash", [](Envelope& x) { x.prev_hash[31] ^= 1; }, OplogError::Kind::HashMismatch},
        {"hlc wall", [](Envelope& x) { x.hlc.wall_ms += 1; }, OplogError::Kind::HashMismatch},
        {"hlc counter", [](Envelope& x) { x.hlc.counter += 1; }, OplogError::Kind::HashMismatch},
        {"schema_ver", [](Envelope& x) { x.schema_ver += 1; }, OplogError::Kind::HashMismatch},
        {"kind", [](Envelope& x) { x.kind += "x"; }, OplogError::Kind::HashMismatch},
        {"actor", [](Envelope& x) { x.actor_user_id.reset(); }, OplogError::Kind::HashMismatch},
        {"payload", [](Envelope& x) { x.payload.push_back(0); }, OplogError::Kind::HashMismatch},
        {"payload and sig",
         [](Envelope& x) {
             x.payload[0] ^= 1;
             x.sig[0] ^= 1;
         },
         OplogError::Kind::HashMismatch},
        {"sig R", [](Envelope& x) { x.sig[0] ^= 1; }, OplogError::Kind::BadSignature},
        {"sig R, inner bit", [](Envelope& x) { x.sig[5] ^= 0x20; }, OplogError::Kind::BadSignature},
        {"sig s", [](Envelope& x) { x.sig[40] ^= 1; }, OplogError::Kind::BadSignature},
        {"clock of another PC, correctly sealed",
         [&](Envelope& x) {
             x.hlc.device = other.device_id();
             x.hash = envelope_hash(x);
             x.sig = sign_bytes(key, x.hash);
         },
         OplogError::Kind::HlcDeviceMismatch},
        {"sealed by another key", [&](Envelope& x) { x.sig = sign_bytes(other, x.hash); },
         OplogError::Kind::BadSignature},
    };
    // The texts a receiving PC reports for a refused envelope.
    const auto text_of = [](OplogError::Kind kind) -> std::string {
        switch (kind) {
            case OplogError::Kind::HashMismatch:
                return "envelope hash does not match its contents";
            case OplogError::Kind::BadSignature:
                return "envelope signature is invalid";
            case OplogError::Kind::HlcDeviceMismatch:
                return "hlc device differs from author device";
            default:
                return "";
        }
    };
    for (const Case& c : cases) {
        Envelope changed = e;
        c.change(changed);
        const auto result = verify_envelope(changed);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error().kind(), c.expected) << c.name;
        EXPECT_EQ(result.error().message(), text_of(c.expected)) << c.name;
    }
    EXPECT_EQ(OplogError::hash_mismatch().message(), text_of(OplogError::Kind::HashMismatch));
    EXPECT_EQ(OplogError::bad_signature().message(), text_of(OplogError::Kind::BadSignature));
    EXPECT_EQ(OplogError::hlc_device_mismatch().message(),
              text_of(OplogError::Kind::HlcDeviceMismatch));
}

}  // namespace
}  // namespace vilo::oplog
