// The backup password's check value: its form, its parsing, matching a key and storing it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

#include "perm_test_db.h"
#include "session_test_support.h"
#include "sys_test_support.h"
#include "vilo-core/adm_backup/backup_key_check.h"
#include "vilo-core/perm/perm_schema.h"
#include "vilo-core/records/admin_records.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::core::adm_backup {
namespace {

using core::testing::make_shop_pc;
using engine::CoreError;
using engine::testing::TestPc;
using engine::testing::tid;
using sys::testing::refusal;

std::array<std::uint8_t, 32> key_of(std::uint8_t first) {
    std::array<std::uint8_t, 32> key{};
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<std::uint8_t>(first + i);
    return key;
}

TEST(BackupKeyCheck, TheTagIsHmacSha256OfTheLabelAsOpensslComputesIt) {
    EXPECT_EQ(kBackupKeyCheckLabel.size(), 24u);
    const auto key = key_of(0x10);
    test_tools::TempDir dir;
    test_tools::write_file(dir / "label", crypto::as_bytes(kBackupKeyCheckLabel));
    const auto openssl = test_tools::run_command(
        "openssl dgst -sha256 -mac HMAC -macopt hexkey:" + types::hex_encode(key) + " '" +
        (dir / "label").string() + "'");
    ASSERT_EQ(openssl.exit_code, 0) << openssl.output;
    const std::string tag = types::hex_encode(backup_key_check_mac(key));
    EXPECT_EQ(openssl.output.substr(openssl.output.rfind(' ') + 1), tag + "\n");

    const std::vector<std::uint8_t> salt = test_tools::hex("00112233445566778899AABBCCDDEEFF");
    const std::string value = make_backup_key_check(key, salt);
    EXPECT_EQ(value, "v1:00112233445566778899aabbccddeeff:" + tag);
    EXPECT_EQ(value.size(), 100u);
    EXPECT_EQ(parse_backup_key_check(value).value(), (ParsedKeyCheck{salt, tag}));
    EXPECT_TRUE(backup_key_check_matches(value, key).value());
    auto flipped = key;
    flipped[31] ^= 0x01;
    EXPECT_FALSE(backup_key_check_matches(value, flipped).value());
}

TEST(BackupKeyCheck, ParsingAndMatchingStoredValues) {
    const auto key = key_of(0x40);
    const std::string tag = types::hex_encode(backup_key_check_mac(key));
    std::string upper_tag = tag;
    for (char& c : upper_tag)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        std::string stored;
        std::variant<bool, CoreError> matches;  // or the refusal
        std::vector<std::uint8_t> salt = {};
    };
    const CoreError unknown = CoreError::validation("backup key check has an unknown format");
    const Case cases[] = {
        {"v1::" + tag, true},
        {"v1:AbCd:" + tag, true, {0xAB, 0xCD}},
        {"v1:abcd:" + tag + ":more:fields", true, {0xAB, 0xCD}},
        {"v1:abcd:" + upper_tag, false, {0xAB, 0xCD}},
        {"v1:abcd:" + tag.substr(1), false, {0xAB, 0xCD}},
        {"v1:abcd:", false, {0xAB, 0xCD}},
        {"v2:abcd:" + tag, unknown},
        {"v1:abcd", unknown},
        {"", unknown},
        {"V1:abcd:" + tag, unknown},
        {"v1:abc:" + tag, CoreError::encoding("odd number of hex digits")},
        {"v1:a:" + tag, CoreError::encoding("odd number of hex digits")},
        {"v1:abzd:" + tag, CoreError::encoding("invalid hex digit")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const auto matched = backup_key_check_matches(c.stored, key);
        if (const auto* expected = std::get_if<bool>(&c.matches)) {
            ASSERT_TRUE(matched) << matched.error().message();
            EXPECT_EQ(*matched, *expected);
            EXPECT_EQ(parse_backup_key_check(c.stored).value().salt, c.salt);
        } else {
            EXPECT_EQ(refusal(matched), std::get<CoreError>(c.matches));
            EXPECT_EQ(refusal(parse_backup_key_check(c.stored)), std::get<CoreError>(c.matches));
        }
    }
}

TEST(BackupKeyCheck, StoringANewValueNeedsTheBackupPermission) {
    TestPc pc = make_shop_pc(1, 1000);
    sys::testing::form_business(pc);
    core::testing::insert_user(pc.connection, {tid(1), perm::owner_role_id, "Olga"});
    core::testing::insert_user(pc.connection, {tid(2), perm::manager_role_id, "Max"});
    const std::string value = make_backup_key_check(key_of(1), std::vector<std::uint8_t>(16, 7));
    const auto settings_ops = [&] {
        return engine::testing::rows_of(
            pc.connection,
            "SELECT hex(actor_user_id) FROM oplog WHERE kind = 'adm.setting.set' ORDER BY seq");
    };

    EXPECT_EQ(refusal(save_backup_key_check(*pc.engine, pc.connection, perm::Actor{tid(2)}, value)),
              CoreError::forbidden("adm.backup.configure"));
    EXPECT_TRUE(settings_ops().empty());
    // The setting's own check comes first.
    EXPECT_EQ(refusal(save_backup_key_check(*pc.engine, pc.connection, perm::Actor{tid(1)},
                                            value + std::string(101, '0'))),
              CoreError::validation("invalid value for backup.key_check"));
    EXPECT_TRUE(settings_ops().empty());

    ASSERT_TRUE(save_backup_key_check(*pc.engine, pc.connection, perm::Actor{tid(1)}, value));
    const auto op = sys::testing::ops_by(pc, pc).back();
    EXPECT_EQ(op.kind, records::kSettingSetKind);
    EXPECT_EQ(op.actor_user_id, tid(1));
    const auto payload = types::encoding::decode_payload_exact<records::SettingSet>(op.payload);
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->key, "backup.key_check");
    EXPECT_EQ(payload->value_json, "\"" + value + "\"");
}

}  // namespace
}  // namespace vilo::core::adm_backup
