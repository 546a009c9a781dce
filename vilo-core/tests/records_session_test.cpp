#include <gtest/gtest.h>

#include <string>

#include "vilo-core/records/id_text.h"
#include "vilo-core/records/session_payloads.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;

const types::Id kUser = types::id_from_parts(1'700'000'000'000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
const enc::Bytes kUserVarint = hex("8A 92 A0 B8 E0 A0 81 82 83 84 84 80 80 AD F9 E7 8B 03");
const std::string kUserText = "01HF7YAT00041061050R3GG28A";

RootEscrow sample_escrow() {
    RootEscrow e;
    e.salt.fill(0x5A);
    e.m_kib = 65536;
    e.t = 3;
    e.p = 1;
    e.nonce.fill(0xC3);
    e.ciphertext = {1, 2, 3, 250};
    return e;
}

TEST(RecordsSession, CompactBytes) {
    struct Case {
        std::string name;
        enc::Result<enc::Bytes> got;
        enc::Bytes expected;
    };
    const Case cases[] = {
        {"signed in", enc::encode_payload(SessionSignedIn{kUser, device_of(0xEE), "pin"}),
         concat({kUserVarint, enc::Bytes(32, 0xEE), hex("03 70 69 6E")})},
        {"signed out", enc::encode_payload(SessionSignedOut{kUser, "exit"}),
         concat({kUserVarint, hex("04 65 78 69 74")})},
        {"pin failed", enc::encode_payload(SessionPinFailed{kUser, 3}),
         concat({kUserVarint, hex("03")})},
        {"locked out", enc::encode_payload(SessionLockedOut{kUser, 1'700'000'000'000}),
         concat({kUserVarint, hex("80 D0 95 FF BC 31")})},
        {"escrow", enc::encode_payload(sample_escrow()),
         concat({enc::Bytes(16, 0x5A), hex("80 80 04 03 01"), enc::Bytes(24, 0xC3),
                 hex("04 01 02 03 FA")})},
        {"escrow set", enc::encode_payload(RootEscrowSet{kUser, sample_escrow()}),
         concat({kUserVarint, *enc::encode_payload(sample_escrow())})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.got.has_value());
        EXPECT_EQ(*c.got, c.expected);
    }
}

TEST(RecordsSession, TenKindsShareOneLayoutUnderTheirOwnNames) {
    const types::Id id(types::Uint128{9});
    const enc::Bytes expected = hex("09 02 6F 6B");
    struct Case {
        std::string_view kind;
        enc::Result<enc::Bytes> bytes;
        enc::Result<std::string> json;
        std::string expected_json;
    };
    auto make = [&](std::string_view kind, const auto& record, std::string json) {
        return Case{kind, enc::encode_payload(record), enc::to_json_text(record), std::move(json)};
    };
    const std::string tail = R"(":"00000000000000000000000009",")";
    const Case cases[] = {
        make(kSessionSignedOutKind, SessionSignedOut{id, "ok"},
             "{\"user_id" + tail + "reason\":\"ok\"}"),
        make(kUserPinChangedKind, UserPinChanged{id, "ok"},
             "{\"user_id" + tail + "pin_hash\":\"ok\"}"),
        make(kUserPinResetKind, UserPinReset{id, "ok"}, "{\"user_id" + tail + "pin_hash\":\"ok\"}"),
        make(kUserDeactivatedKind, UserDeactivated{id, "ok"},
             "{\"user_id" + tail + "reason\":\"ok\"}"),
        make(kCustomerDeactivatedKind, CustomerDeactivated{id, "ok"},
             "{\"id" + tail + "reason\":\"ok\"}"),
        make(kCustomerReactivatedKind, CustomerReactivated{id, "ok"},
             "{\"id" + tail + "reason\":\"ok\"}"),
        make(kCatalogueDeletedKind, CatalogueDeleted{id, "ok"},
             "{\"id" + tail + "reason\":\"ok\"}"),
        make(kTransferReversedKind, TransferReversed{id, "ok"},
             "{\"doc_id" + tail + "reason\":\"ok\"}"),
        make(kSupplierPaymentReversedKind, SupplierPaymentReversed{id, "ok"},
             "{\"doc_id" + tail + "reason\":\"ok\"}"),
        make(kBrandCreatedKind, BrandCreated{id, "ok"}, "{\"id" + tail + "name\":\"ok\"}"),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.bytes, expected);
        EXPECT_EQ(c.json, c.expected_json);
    }
    // The bytes of one kind read as the record of another: only the names differ.
    EXPECT_EQ(enc::decode_payload<BrandCreated>(expected), (BrandCreated{id, "ok"}));
    // A reader of one kind does not accept the member names of another.
    const auto wrong =
        enc::from_json_text<BrandCreated>(R"({"id":"00000000000000000000000009","reason":"ok"})");
    ASSERT_FALSE(wrong.has_value());
    EXPECT_EQ(wrong.error().message, "missing field `name` at line 1 column 49");
}

TEST(RecordsSession, JsonForms) {
    const auto signed_in = enc::to_json_text(SessionSignedIn{kUser, device_of(0xAB), "password"});
    EXPECT_EQ(signed_in, R"({"user_id":")" + kUserText + R"(","device_id":")" + repeat("ab", 32) +
                             R"(","method":"password"})");

    const auto escrow = enc::to_json_value(RootEscrowSet{kUser, sample_escrow()});
    ASSERT_TRUE(escrow.has_value());
    EXPECT_EQ((*escrow)["user_id"], kUserText);
    const auto& inner = (*escrow)["escrow"];
    EXPECT_EQ(inner["salt"], nlohmann::ordered_json(std::vector<int>(16, 0x5A)));
    EXPECT_EQ(inner["nonce"], nlohmann::ordered_json(std::vector<int>(24, 0xC3)));
    EXPECT_EQ(inner["ciphertext"].dump(), "[1,2,3,250]");
    std::vector<std::string> keys;
    for (auto it = inner.begin(); it != inner.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"salt", "m_kib", "t", "p", "nonce", "ciphertext"}));
}

TEST(RecordsSession, RoundTrips) {
    expect_round_trip(SessionSignedIn{kUser, device_of(1), "pin"});
    expect_round_trip(SessionSignedIn{types::Id(), device_of(0), ""});
    expect_round_trip(SessionSignedOut{kUser, "auto_lock"});
    expect_round_trip(SessionPinFailed{kUser, 4'294'967'295u});
    expect_round_trip(SessionLockedOut{kUser, 18'446'744'073'709'551'615u});
    expect_round_trip(sample_escrow());
    expect_round_trip(RootEscrowSet{kUser, RootEscrow{}});
    expect_round_trip(UserPinChanged{kUser, "$argon2id$v=19$m=65536,t=3,p=1$c2FsdA$aGFzaA"});
    expect_round_trip(BrandCreated{kUser, "Caf\xC3\xA9 \"Nord\""});
}

TEST(RecordsSession, EscrowCutInsideTheNonceIsRefused) {
    const enc::Bytes full = *enc::encode_payload(RootEscrowSet{kUser, sample_escrow()});
    // The user varint, the salt, the three costs, then 10 of the 24 nonce bytes.
    const std::size_t cut = kUserVarint.size() + 16 + 5 + 10;
    const enc::Bytes bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
    const auto read = enc::read_payload<RootEscrowSet>(kRootEscrowSetKind, 1, bytes);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().message, "adm.user.root_escrow_set: unexpected end of input");
    const auto escrow = enc::decode_payload<RootEscrow>(
        enc::ByteView(full).subspan(kUserVarint.size(), 16 + 5 + 23));
    EXPECT_FALSE(escrow.has_value());
}

TEST(RecordsSession, VersionsWithoutAReader) {
    const enc::Bytes bytes = *enc::encode_payload(SessionSignedOut{kUser, "lock"});
    const auto read = enc::read_payload<SessionSignedOut>(kSessionSignedOutKind, 0, bytes);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().message, "sys.session.signed_out: no reader for v0");
    const auto described = enc::describe_payload<SessionSignedOut>(kSessionSignedOutKind, 1, bytes);
    ASSERT_TRUE(described.has_value());
    EXPECT_EQ(described->dump(), R"({"user_id":")" + kUserText + R"(","reason":"lock"})");
}

}  // namespace
}  // namespace vilo::core::records::testing
