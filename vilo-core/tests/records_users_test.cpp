#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "vilo-core/adm_users/user_events.h"
#include "vilo-core/engine/audit_row.h"
#include "vilo-core/records/user_records.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;
using adm_users::UserCreated;
using adm_users::UserCreatedV1;

UserCreated ann(std::optional<std::uint16_t> auto_lock = std::nullopt) {
    return UserCreated{kA, "ann", "Ann", "A", kB, "$h", std::nullopt, true, "en", auto_lock};
}

TEST(RecordsUsers, CreatedForms) {
    EXPECT_EQ(enc::encode_payload(ann()),
              hex("01 03 616E6E 03 416E6E 01 41 AC02 02 2468 00 01 02 656E 00"));
    EXPECT_EQ(enc::encode_payload(ann(300)),
              hex("01 03 616E6E 03 416E6E 01 41 AC02 02 2468 00 01 02 656E 01 AC02"));
    EXPECT_EQ(enc::to_json_text(ann()),
              R"({"user_id":")" + kAText +
                  R"(","username":"ann","display_name":"Ann","initials":"A",)"
                  R"("role_id":"0000000000000000000000009C","pin_hash":"$h",)"
                  R"("password_hash":null,"pin_must_change":true,"language":"en",)"
                  R"("auto_lock_min":null})");
    expect_round_trip(ann());
    expect_round_trip(UserCreated{kB, "bo", "Bo", "B", kA, "$p", "$pw", false, "sw", 65535});
}

TEST(RecordsUsers, CreatedPayloadVersions) {
    const enc::Bytes nine = *enc::encode_payload(
        UserCreatedV1{kA, "ann", "Ann", "A", kB, "$h", std::nullopt, true, "en"});
    struct Case {
        std::string name;
        std::uint16_t version;
        enc::Bytes bytes;
        std::optional<UserCreated> record;
        std::string error;
    };
    const Case cases[] = {
        {"v1 of nine fields", 1, nine, ann(), ""},
        {"ten fields under v1", 1, concat({nine, hex("01 0F")}), ann(15), ""},
        {"v1 with a stray byte", 1, concat({nine, hex("01")}), std::nullopt,
         "adm.user.created: a v1 payload that doesn't read"},
        {"v2", 2, concat({nine, hex("01 AC02")}), ann(300), ""},
        {"nine fields under v2", 2, nine, std::nullopt,
         "adm.user.created: unexpected end of input"},
        {"v0", 0, concat({nine, hex("00")}), std::nullopt, "adm.user.created: no reader for v0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = adm_users::read_user_created(c.version, c.bytes);
        if (c.record) {
            EXPECT_EQ(read, *c.record);
        } else {
            ASSERT_FALSE(read.has_value());
            EXPECT_EQ(read.error(), engine::CoreError::encoding(c.error));
        }
    }
}

TEST(RecordsUsers, PartialChanges) {
    struct Case {
        std::string name;
        UserFields fields;
        enc::Bytes bytes;
        std::string auto_lock_json;
    };
    const Case cases[] = {
        {"nothing changed", UserFields{}, hex("00 00 00 00"), "null"},
        {"auto-lock cleared",
         UserFields{std::nullopt, std::nullopt, std::nullopt,
                    std::optional<std::optional<std::uint16_t>>{std::optional<std::uint16_t>{}}},
         hex("00 00 00 01 00"), "null"},
        {"auto-lock set to 15", UserFields{std::nullopt, std::nullopt, std::nullopt, 15},
         hex("00 00 00 01 01 0F"), "15"},
        {"auto-lock set to 300", UserFields{std::nullopt, std::nullopt, std::nullopt, 300},
         hex("00 00 00 01 01 AC02"), "300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UserUpdated update{kA, c.fields};
        EXPECT_EQ(enc::encode_payload(update), concat({hex("01"), c.bytes}));
        EXPECT_EQ(enc::decode_payload<UserUpdated>(concat({hex("01"), c.bytes})), update);
        EXPECT_EQ(enc::to_json_text(update),
                  R"({"user_id":")" + kAText +
                      R"(","fields":{"display_name":null,"initials":null,"language":null,)"
                      R"("auto_lock_min":)" +
                      c.auto_lock_json + "}}");
    }
    expect_round_trip(UserUpdated{kA, UserFields{"Ann B", "AB", "fr", 5}});
    EXPECT_EQ(error_of(enc::decode_payload<UserUpdated>(hex("01 00 00 00 01 01 FFFF07"))),
              "bad varint: too long or too large for u16");
    EXPECT_EQ(error_of(enc::decode_payload<UserUpdated>(hex("01 00 00 00 01 02"))),
              "invalid option tag 2");

    const UserPrefsSet touch{kA, UserPrefs{std::nullopt, std::nullopt, true, std::nullopt}};
    EXPECT_EQ(enc::encode_payload(touch), hex("01 00 00 01 01 00"));
    EXPECT_EQ(
        enc::to_json_text(touch),
        R"({"user_id":")" + kAText +
            R"(","fields":{"theme":null,"font_scale":null,"touch_layout":true,"language":null}})");
    EXPECT_EQ(error_of(enc::decode_payload<UserPrefsSet>(hex("01 00 00 01 02 00"))),
              "invalid bool byte 2");
    expect_round_trip(UserPrefsSet{kB, UserPrefs{"theme-dark", 125, false, "en"}});
}

TEST(RecordsUsers, SmallRecords) {
    EXPECT_EQ(enc::encode_payload(UserRoleAssigned{kA, kB}), hex("01 AC02"));
    EXPECT_EQ(enc::encode_payload(UserPasswordSet{kA, std::nullopt}), hex("01 00"));
    EXPECT_EQ(enc::to_json_text(UserPasswordSet{kA, std::nullopt}),
              R"({"user_id":")" + kAText + R"(","password_hash":null})");
    EXPECT_EQ(enc::encode_payload(UserReactivated{kB}), hex("AC02"));
    EXPECT_EQ(enc::encode_payload(UserPinReset{kA, "$x"}), hex("01 02 2478"));
    EXPECT_EQ(enc::encode_payload(UserDeactivated{kA, "left"}), hex("01 04 6C656674"));
    expect_round_trip(UserRoleAssigned{kA, kB});
    expect_round_trip(UserPasswordSet{kB, "$argon2id$v=19$m=65536,t=3,p=1$c2FsdA$aGFzaA"});
    expect_round_trip(UserReactivated{kA});
    expect_round_trip(UserPinReset{kA, "$x"});
}

TEST(RecordsUsers, AuditDetailsHideHashes) {
    auto pin = *enc::to_json_value(UserPinReset{kA, "$argon2id$secret"});
    engine::redact_secret_fields(pin);
    EXPECT_EQ(pin.dump(), R"({"user_id":")" + kAText + R"(","pin_hash":"***"})");
    auto created = *enc::to_json_value(ann());
    engine::redact_secret_fields(created);
    EXPECT_EQ(created["pin_hash"], "***");
    EXPECT_EQ(created["password_hash"], "***");
    EXPECT_EQ(created["username"], "ann");
    EXPECT_EQ(engine::audit_entity(created), "user:" + kAText);
}

}  // namespace
}  // namespace vilo::core::records::testing
