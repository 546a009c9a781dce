#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "vilo-core/engine/audit_row.h"
#include "vilo-core/records/backup_history.h"
#include "vilo-core/records/identity_records.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;
using ::testing::HasSubstr;

template <std::size_t N>
std::array<std::uint8_t, N> filled(std::uint8_t byte) {
    std::array<std::uint8_t, N> out;
    out.fill(byte);
    return out;
}

std::string numbers(std::size_t count, int value) {
    std::string out = "[";
    for (std::size_t i = 0; i < count; ++i)
        out += (i ? "," : "") + std::to_string(value);
    return out + "]";
}

const types::Hlc kSnapshot{1'700'000'000'000, 3, device_of(0x0B)};

TEST(RecordsBackupHistory, CompletedForms) {
    const BackupCompleted done{
        kA,        device_of(0xAA), "usb",     "Blue stick", "vilo-2024-05-01.vbk",
        1'048'576, filled<32>(7),   kSnapshot, true,         "1.4.2",
        12};
    const std::string json =
        R"({"backup_id":")" + kAText + R"(","device_id":")" + repeat("aa", 32) +
        R"(","destination_kind":"usb","destination_label":"Blue stick",)"
        R"("file_name":"vilo-2024-05-01.vbk","size_bytes":1048576,"blake3":)" +
        numbers(32, 7) + R"(,"snapshot_hlc":{"wall_ms":1700000000000,"counter":3,"device":")" +
        repeat("0b", 32) +
        R"("},"verified":true,"app_version":"1.4.2","projection_schema_version":12})";
    EXPECT_EQ(enc::to_json_text(done), json);
    // Nothing in it is masked in the audit log.
    auto tree = *enc::to_json_value(done);
    engine::redact_secret_fields(tree);
    EXPECT_EQ(tree.dump(), json);
    EXPECT_EQ(engine::audit_entity(tree), "backup:" + kAText);

    const enc::Bytes bytes = *enc::encode_payload(done);
    // The digest and the clock's device are raw; the size and wall time are varints.
    EXPECT_EQ(bytes.size(), 1u + 32 + 4 + 11 + 20 + 3 + 32 + (6 + 1 + 32) + 1 + 6 + 1);
    expect_round_trip(done);
    expect_round_trip(BackupCompleted{});
    // Cut inside the raw device bytes, the digest and the clock's device.
    for (std::size_t cut : {1u, 20u, 100u, 140u}) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(error_of(enc::decode_payload<BackupCompleted>(enc::ByteView(bytes).first(cut))),
                  "unexpected end of input");
    }
}

TEST(RecordsBackupHistory, OtherRecords) {
    const BackupFailed failed{device_of(1), "folder", "D:", "io", "disk full"};
    EXPECT_EQ(enc::encode_payload(failed),
              concat({enc::Bytes(32, 1), hex("06 666F6C646572 02 443A 02 696F 09"),
                      enc::Bytes{'d', 'i', 's', 'k', ' ', 'f', 'u', 'l', 'l'}}));
    auto tree = *enc::to_json_value(failed);
    EXPECT_EQ(engine::audit_entity(tree), "device:" + repeat("01", 32));
    expect_round_trip(failed);

    const RestorePerformed fresh{kA, kSnapshot, std::nullopt, device_of(2), "full"};
    const enc::Bytes fresh_bytes = *enc::encode_payload(fresh);
    EXPECT_EQ(fresh_bytes[40], 0x00);  // after the id (1) and the clock (6 + 1 + 32)
    EXPECT_EQ(fresh_bytes.size(), 1u + 39 + 1 + 32 + 5);
    EXPECT_THAT(*enc::to_json_text(fresh), HasSubstr(R"("old_device_id":null,"new_device_id":")"));
    expect_round_trip(fresh);
    expect_round_trip(RestorePerformed{kA, kSnapshot, device_of(9), device_of(2), ""});
    enc::Bytes bad_tag = fresh_bytes;
    bad_tag[40] = 2;
    EXPECT_EQ(error_of(enc::read_payload<RestorePerformed>(kRestorePerformedKind, 1, bad_tag)),
              "adm.restore.performed: invalid option tag 2");

    const RestoreRefused refused{device_of(3), ""};
    EXPECT_EQ(enc::encode_payload(refused), concat({enc::Bytes(32, 3), hex("00")}));
    expect_round_trip(refused);
    EXPECT_EQ(error_of(enc::read_payload<RestoreRefused>(kRestoreRefusedKind, 0,
                                                         *enc::encode_payload(refused))),
              "adm.restore.refused: no reader for v0");
}

TEST(RecordsIdentity, Forms) {
    const BusinessCreated business{kA, filled<32>(0xFE), device_of(4), 1'700'000'000'000};
    auto business_tree = *enc::to_json_value(business);
    engine::redact_secret_fields(business_tree);
    EXPECT_EQ(business_tree.dump(), R"({"business_id":")" + kAText + R"(","root_pubkey":)" +
                                        numbers(32, 254) + R"(,"founding_device":")" +
                                        repeat("04", 32) + R"(","created_wall":1700000000000})");
    EXPECT_EQ(engine::audit_entity(business_tree), "business:" + kAText);
    EXPECT_EQ(enc::encode_payload(business)->size(), 1u + 32 + 32 + 6);

    const DeviceAdmitted admitted{device_of(5), "B", "Back office", std::nullopt, filled<64>(9)};
    const enc::Bytes admitted_bytes = *enc::encode_payload(admitted);
    EXPECT_EQ(admitted_bytes,
              concat({enc::Bytes(32, 5), hex("01 42 0B"),
                      enc::Bytes{'B', 'a', 'c', 'k', ' ', 'o', 'f', 'f', 'i', 'c', 'e'}, hex("00"),
                      enc::Bytes(64, 9)}));
    auto admitted_tree = *enc::to_json_value(admitted);
    EXPECT_EQ(admitted_tree["admitted_by_user"], nullptr);
    engine::redact_secret_fields(admitted_tree);
    EXPECT_EQ(admitted_tree["root_sig"], "***");
    EXPECT_EQ(engine::audit_entity(admitted_tree), "device:" + repeat("05", 32));

    const DeviceRevoked revoked{device_of(6), "stolen", kSnapshot, filled<64>(1)};
    const DeviceRetired retired{device_of(7), kSnapshot, filled<64>(2)};
    const DeviceWipeRequested wipe{device_of(8), filled<64>(3)};
    for (auto tree :
         {*enc::to_json_value(revoked), *enc::to_json_value(retired), *enc::to_json_value(wipe)}) {
        engine::redact_secret_fields(tree);
        EXPECT_EQ(tree["root_sig"], "***");
    }

    const enc::Bytes wipe_bytes = *enc::encode_payload(wipe);
    EXPECT_EQ(wipe_bytes, concat({enc::Bytes(32, 8), enc::Bytes(64, 3)}));
    EXPECT_EQ(wipe_bytes.size(), 96u);
    EXPECT_EQ(
        error_of(enc::decode_payload<DeviceWipeRequested>(enc::ByteView(wipe_bytes).first(95))),
        "unexpected end of input");

    const DeviceRenamed renamed{device_of(9), "Till 2", std::nullopt};
    EXPECT_EQ(enc::encode_payload(renamed), concat({enc::Bytes(32, 9), hex("06 54696C6C2032 00")}));
    EXPECT_THAT(*enc::to_json_text(renamed), HasSubstr(R"("role_label":null})"));

    expect_round_trip(business);
    expect_round_trip(admitted);
    expect_round_trip(DeviceAdmitted{device_of(5), "B", "Back office", kA, filled<64>(9)});
    expect_round_trip(revoked);
    expect_round_trip(retired);
    expect_round_trip(wipe);
    expect_round_trip(renamed);
    expect_round_trip(DeviceRenamed{device_of(9), "Till 2", "cashier"});
    EXPECT_THAT(
        error_of(enc::from_json_text<DeviceWipeRequested>(
            R"({"device_id":")" + repeat("08", 32) + R"(","root_sig":)" + numbers(63, 3) + "}")),
        HasSubstr("64"));
}

}  // namespace
}  // namespace vilo::core::records::testing
