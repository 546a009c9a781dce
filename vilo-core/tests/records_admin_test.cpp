#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "vilo-core/adm_users/role_events.h"
#include "vilo-core/records/admin_records.h"
#include "vilo-core/records/item_request.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;
using ::testing::HasSubstr;

const std::string kNull13 = R"("name":null,"legal_name":null,"address_lines":null,"phones":null,)"
                            R"("email":null,"tax_ids_json":null,"country":null,"currency":null,)"
                            R"("locale":null,"time_zone":null,"fy_start_month":null,)"
                            R"("fy_start_day":null,)";

CompanyUpdated footer_only(LogoChange logo = std::nullopt) {
    CompanyUpdated change;
    change.fields.receipt_footer = "Thanks";
    change.fields.logo = std::move(logo);
    return change;
}

TEST(RecordsSettings, SettingAndSetupForms) {
    const SettingSet setting{"sal.quotation.valid_days", "30"};
    EXPECT_EQ(enc::encode_payload(SettingSet{"a.b", "[1]"}), hex("03 612E62 03 5B315D"));
    EXPECT_EQ(enc::to_json_text(setting),
              R"({"key":"sal.quotation.valid_days","value_json":"30"})");
    expect_round_trip(setting);

    const SetupCompleted setup{"general", true};
    EXPECT_EQ(enc::encode_payload(setup), hex("07 67656E6572616C 01"));
    EXPECT_EQ(enc::to_json_text(setup), R"({"edition":"general","sample_loaded":true})");
    expect_round_trip(setup);
    expect_round_trip(SetupCompleted{});
    EXPECT_EQ(error_of(enc::decode_payload<SetupCompleted>(hex("00 02"))), "invalid bool byte 2");
}

TEST(RecordsCompany, ThreeStateLogo) {
    struct Case {
        std::string name;
        CompanyUpdated change;
        enc::Bytes logo_bytes;
        std::string logo_json;
    };
    const Case cases[] = {
        {"unchanged", footer_only(), hex("00"), "null"},
        {"removed", footer_only(LogoChange{std::optional<std::vector<std::uint8_t>>{}}),
         hex("01 00"), "null"},
        {"set", footer_only(LogoChange{std::vector<std::uint8_t>{0x89, 0x50}}),
         hex("01 01 02 89 50"), "[137,80]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Twelve absent fields, the footer, then the logo.
        EXPECT_EQ(enc::encode_payload(c.change),
                  concat({enc::Bytes(12, 0), hex("01 06 5468616E6B73"), c.logo_bytes}));
        EXPECT_EQ(enc::to_json_text(c.change), R"({"fields":{)" + kNull13 +
                                                   R"("receipt_footer":"Thanks","logo":)" +
                                                   c.logo_json + "}}");
        const auto bytes = *enc::encode_payload(c.change);
        EXPECT_EQ(read_company_updated(2, bytes), c.change);
    }
    CompanyUpdated all;
    all.fields = CompanyFields{"Shop",   "Shop Ltd",
                               "1 Road", "555",
                               "a@b.c",  R"({"vat":"1"})",
                               "KE",     "KES",
                               "en-KE",  "Africa/Nairobi",
                               7,        1,
                               "Bye",    LogoChange{std::vector<std::uint8_t>{1}}};
    expect_round_trip(all);
    const CompanyUpdated removed =
        footer_only(LogoChange{std::optional<std::vector<std::uint8_t>>{}});
    EXPECT_EQ(enc::decode_payload_exact<CompanyUpdated>(*enc::encode_payload(removed)), removed);
    expect_round_trip(CompanyUpdated{});
    // The JSON of a removed logo is null, which reads back as unchanged.
    EXPECT_EQ(enc::from_json_text<CompanyUpdated>(*enc::to_json_text(
                  footer_only(LogoChange{std::optional<std::vector<std::uint8_t>>{}}))),
              footer_only());
    EXPECT_THAT(
        error_of(enc::from_json_text<CompanyUpdated>(R"({"fields":{"fy_start_month":256}})")),
        HasSubstr("expected u8"));
}

TEST(RecordsCompany, PayloadVersions) {
    const enc::Bytes thirteen = concat({enc::Bytes(12, 0), hex("01 06 5468616E6B73")});
    const enc::Bytes fourteen_removed = concat({thirteen, hex("01 00")});
    const enc::Bytes v1_with_spare = concat({thirteen, hex("01")});
    struct Case {
        std::string name;
        std::uint16_t version;
        enc::Bytes bytes;
        std::optional<CompanyUpdated> record;
        std::string error;
    };
    const Case cases[] = {
        {"v1 of 13 fields: logo unchanged", 1, thirteen, footer_only(), ""},
        {"v1 carrying a 14th field", 1, fourteen_removed,
         footer_only(LogoChange{std::optional<std::vector<std::uint8_t>>{}}), ""},
        {"v1 that reads neither way", 1, v1_with_spare, std::nullopt,
         "adm.company.updated: a v1 payload that doesn't read"},
        {"v2 of 13 fields", 2, thirteen, std::nullopt,
         "adm.company.updated: unexpected end of input"},
        {"v2 ignores trailing bytes", 2, concat({fourteen_removed, hex("FF")}),
         footer_only(LogoChange{std::optional<std::vector<std::uint8_t>>{}}), ""},
        {"v3 reads the current layout", 3, fourteen_removed,
         footer_only(LogoChange{std::optional<std::vector<std::uint8_t>>{}}), ""},
        {"v0", 0, fourteen_removed, std::nullopt, "adm.company.updated: no reader for v0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_versioned_read(read_company_updated(c.version, c.bytes),
                              describe_company_updated(c.version, c.bytes), c.record, c.error);
    }
}

TEST(RecordsRoles, PermissionValueForms) {
    using adm_users::RolePermissionSet;
    struct Case {
        std::string name;
        PermValue value;
        enc::Bytes bytes;
        std::string json;
    };
    const Case cases[] = {
        {"limit without value", PermLimit{std::nullopt}, hex("01 00"), R"({"Limit":null})"},
        {"limit", PermLimit{150000}, hex("01 01 E0A712"), R"({"Limit":150000})"},
        {"flag granted", PermFlag{true}, hex("00 01"), R"({"Flag":true})"},
        {"flag refused", PermFlag{false}, hex("00 00"), R"({"Flag":false})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RolePermissionSet set{kB, "pos.discount.max_pct", c.value};
        EXPECT_EQ(
            enc::encode_payload(set),
            concat({hex("AC02 14"), enc::Bytes{'p', 'o', 's', '.', 'd', 'i', 's', 'c', 'o', 'u',
                                               'n', 't', '.', 'm', 'a', 'x', '_', 'p', 'c', 't'},
                    c.bytes}));
        EXPECT_EQ(enc::to_json_text(set), R"({"role_id":"0000000000000000000000009C",)"
                                          R"("permission_key":"pos.discount.max_pct","value":)" +
                                              c.json + "}");
        expect_round_trip(set);
    }
    EXPECT_EQ(error_of(enc::decode_payload<RolePermissionSet>(hex("01 00 02 01"))),
              "variant index 2 out of range (2 variants)");
    EXPECT_EQ(error_of(enc::decode_payload<RolePermissionSet>(hex("01 00 00 02"))),
              "invalid bool byte 2");

    const adm_users::RoleCreated copy{kA, "Senior cashier", kB};
    EXPECT_EQ(enc::encode_payload(adm_users::RoleCreated{kA, "X", std::nullopt}),
              hex("01 01 58 00"));
    EXPECT_EQ(enc::encode_payload(copy).value().back(), 0x02);
    expect_round_trip(copy);
    expect_round_trip(adm_users::RoleRenamed{kA, "Clerk"});
    expect_round_trip(adm_users::RoleDeactivated{kB});
}

TEST(RecordsItemRequest, Forms) {
    const ItemRequestCreated walk_in{kA,           std::nullopt, "0722", std::nullopt,
                                     "Blue paint", std::nullopt, ""};
    EXPECT_EQ(enc::encode_payload(walk_in),
              hex("01 00 01 04 30373232 00 0A 426C7565207061696E74 00 00"));
    EXPECT_EQ(enc::to_json_text(walk_in),
              R"({"id":")" + kAText +
                  R"(","party_id":null,"one_off_phone":"0722","item_id":null,)"
                  R"("description":"Blue paint","qty":null,"note":""})");
    const ItemRequestCreated known{kB, kA, std::nullopt, kB, "Paint", types::Qty(-2500), "call"};
    EXPECT_EQ(enc::encode_payload(known),
              hex("AC02 01 01 00 01 AC02 05 5061696E74 01 8727 04 63616C6C"));
    expect_round_trip(walk_in);
    expect_round_trip(known);

    const ItemRequestClosed closed{kA, "sold from new stock"};
    EXPECT_EQ(enc::to_json_text(closed),
              R"({"id":")" + kAText + R"(","note":"sold from new stock"})");
    EXPECT_EQ(enc::encode_payload(ItemRequestClosed{kA, ""}), hex("01 00"));
    expect_round_trip(closed);
    EXPECT_EQ(
        error_of(enc::read_payload<ItemRequestCreated>(kItemRequestCreatedKind, 1, hex("01 02"))),
        "crm.item_request.created: invalid option tag 2");
}

}  // namespace
}  // namespace vilo::core::records::testing
