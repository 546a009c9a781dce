#include <gtest/gtest.h>

#include <string>

#include "vilo-core/records/update_payloads.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;

std::array<std::uint8_t, 32> filled(std::uint8_t b) {
    std::array<std::uint8_t, 32> a;
    a.fill(b);
    return a;
}

TEST(RecordsUpdate, CompactBytes) {
    struct Case {
        std::string name;
        enc::Result<enc::Bytes> got;
        enc::Bytes expected;
    };
    const Case cases[] = {
        {"shared, empty signature",
         enc::encode_payload(UpdateShared{"1.2.3", {'{', '}'}, {}, filled(0x77), 300}),
         concat({hex("05 31 2E 32 2E 33 02 7B 7D 00"), enc::Bytes(32, 0x77), hex("AC 02")})},
        {"version change",
         enc::encode_payload(DeviceVersionChange{device_of(0x01), "1.0.0", "1.0.1"}),
         concat({enc::Bytes(32, 0x01), hex("05 31 2E 30 2E 30 05 31 2E 30 2E 31")})},
        {"diagnostics sent",
         enc::encode_payload(DiagnosticsSent{device_of(0x02), true, filled(0x03)}),
         concat({enc::Bytes(32, 0x02), hex("01"), enc::Bytes(32, 0x03)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.got.has_value());
        EXPECT_EQ(*c.got, c.expected);
    }
}

TEST(RecordsUpdate, JsonForms) {
    const auto shared = enc::to_json_text(UpdateShared{"1.2.3", {1, 2}, {}, filled(0), 7});
    EXPECT_EQ(shared,
              R"({"version":"1.2.3","manifest_bytes":[1,2],"manifest_sig":[],"package_blob":[)" +
                  repeat("0,", 31) + R"(0],"size":7})");
    const auto diag = enc::to_json_text(DiagnosticsSent{device_of(0xFE), false, filled(255)});
    EXPECT_EQ(diag, R"({"device_id":")" + repeat("fe", 32) +
                        R"(","included_customer_data":false,"bundle_blake3":[)" +
                        repeat("255,", 31) + "255]}");
}

TEST(RecordsUpdate, RoundTrips) {
    const UpdateShared empty_sig{"10.20.30", {'{', '"', '}'}, {}, filled(9), 0};
    expect_round_trip(empty_sig);
    EXPECT_TRUE(enc::decode_payload_exact<UpdateShared>(*enc::encode_payload(empty_sig))
                    ->manifest_sig.empty());
    expect_round_trip(UpdateShared{"1.0.0", enc::Bytes(300, 0x41), enc::Bytes(64, 0xEE), filled(1),
                                   18'446'744'073'709'551'615u});
    expect_round_trip(DeviceVersionChange{device_of(5), "2.0.0", "2.0.0"});
    expect_round_trip(DeviceVersionChange{device_of(6), "", "anything at all"});
    expect_round_trip(DiagnosticsSent{device_of(7), true, filled(8)});
    expect_round_trip(DiagnosticsSent{});
}

TEST(RecordsUpdate, DiagnosticsThatDoNotDecode) {
    const enc::Bytes good = *enc::encode_payload(DiagnosticsSent{device_of(2), true, filled(3)});
    enc::Bytes flag_two = good;
    flag_two[32] = 2;
    const enc::Bytes cut(good.begin(), good.end() - 1);
    struct Case {
        std::string name;
        enc::Bytes bytes;
        std::string error;
    };
    const Case cases[] = {
        {"flag byte 2", flag_two, "adm.diagnostics.sent: invalid bool byte 2"},
        {"hash cut short", cut, "adm.diagnostics.sent: unexpected end of input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto described =
            enc::describe_payload<DiagnosticsSent>(kDiagnosticsSentKind, 1, c.bytes);
        ASSERT_FALSE(described.has_value());
        EXPECT_EQ(described.error().message, c.error);
    }
}

}  // namespace
}  // namespace vilo::core::records::testing
