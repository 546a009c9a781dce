#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vilo-core/records/bill_line_in.h"
#include "vilo-core/records/catalogue_price.h"
#include "vilo-core/records/export_month.h"
#include "vilo-core/records/number_format_set.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;

TEST(RecordsNumbering, FormatSetForms) {
    const NumberFormatSet all_pcs{"invoice", std::nullopt, "INV", "{PREFIX}-{DEV}{YY}-{SEQ:6}",
                                  ResetRule::Monthly};
    const NumberFormatSet one_pc{"pos_receipt", device_of(0xCD), "", "{DEV}-{SEQ:5}",
                                 ResetRule::Never};
    EXPECT_EQ(enc::encode_payload(all_pcs),
              concat({hex("07"), enc::Bytes{'i', 'n', 'v', 'o', 'i', 'c', 'e'}, hex("00 03"),
                      enc::Bytes{'I', 'N', 'V'}, hex("1A"),
                      enc::Bytes{'{', 'P', 'R', 'E', 'F', 'I', 'X', '}', '-', '{', 'D', 'E', 'V',
                                 '}', '{', 'Y', 'Y', '}', '-', '{', 'S', 'E', 'Q', ':', '6', '}'},
                      hex("02")}));
    EXPECT_EQ(enc::to_json_text(all_pcs),
              R"({"series_key":"invoice","device_id":null,"prefix":"INV",)"
              R"("format":"{PREFIX}-{DEV}{YY}-{SEQ:6}","reset_rule":"Monthly"})");
    EXPECT_EQ(enc::to_json_text(one_pc),
              R"({"series_key":"pos_receipt","device_id":")" + repeat("cd", 32) +
                  R"(","prefix":"","format":"{DEV}-{SEQ:5}","reset_rule":"Never"})");
    const enc::Bytes one_pc_bytes = *enc::encode_payload(one_pc);
    EXPECT_EQ(one_pc_bytes[12], 0x01);  // the device tag after "pos_receipt"
    EXPECT_EQ(reset_rule_column(ResetRule::Monthly), "monthly");
    EXPECT_EQ(reset_rule_column(ResetRule::Yearly), "yearly");
    EXPECT_EQ(reset_rule_column(ResetRule::Never), "never");
    expect_round_trip(all_pcs);
    expect_round_trip(one_pc);
}

TEST(RecordsNumbering, FormatSetRefusals) {
    enc::Bytes bad_rule = *enc::encode_payload(
        NumberFormatSet{"grn", std::nullopt, "G", "{DEV}{SEQ:4}", ResetRule::Yearly});
    bad_rule.back() = 3;
    enc::Bytes bad_tag = *enc::encode_payload(
        NumberFormatSet{"grn", std::nullopt, "G", "{DEV}{SEQ:4}", ResetRule::Yearly});
    bad_tag[4] = 2;
    const enc::Bytes good = *enc::encode_payload(
        NumberFormatSet{"grn", std::nullopt, "G", "{DEV}{SEQ:4}", ResetRule::Yearly});
    struct Case {
        std::string name;
        std::uint16_t version;
        enc::Bytes bytes;
        std::string error;
    };
    const Case cases[] = {
        {"reset rule 3", 1, bad_rule,
         "adm.numbering.format_set: variant index 3 out of range (3 variants)"},
        {"device tag 2", 1, bad_tag, "adm.numbering.format_set: invalid option tag 2"},
        {"version 0", 0, good, "adm.numbering.format_set: no reader for v0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read =
            enc::read_payload<NumberFormatSet>(kNumberFormatSetKind, c.version, c.bytes);
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().message, c.error);
    }
    EXPECT_TRUE(enc::read_payload<NumberFormatSet>(kNumberFormatSetKind, 1, good).has_value());
}

TEST(RecordsExportMonth, Forms) {
    const ExportMonth quiet{"2024-03", PeriodState::Closed, false, 0, 0, {}};
    const ExportMonth busy{"2024-04", PeriodState::Reopened, true, 300, 2, {0xDE, 0xAD}};
    EXPECT_EQ(enc::encode_payload(quiet), hex("07 32 30 32 34 2D 30 33 02 00 00 00 00"));
    EXPECT_EQ(enc::encode_payload(busy), hex("07 32 30 32 34 2D 30 34 01 01 AC 02 02 02 DE AD"));
    EXPECT_EQ(
        enc::to_json_text(std::vector<ExportMonth>{quiet, busy}),
        R"([{"period_key":"2024-03","state":"Closed","changed":false,"late":0,"issues":0,"digest":[]},)"
        R"({"period_key":"2024-04","state":"Reopened","changed":true,"late":300,"issues":2,"digest":[222,173]}])");
    EXPECT_EQ(enc::to_json_text(std::vector<ExportMonth>{}), "[]");
    expect_round_trip(quiet);
    expect_round_trip(busy);
    expect_round_trip(ExportMonth{"2023-12", PeriodState::Open, false, 4'294'967'295u, 1, {0}});
    expect_round_trip(std::vector<ExportMonth>{quiet, busy});
}

TEST(RecordsCataloguePrice, Forms) {
    const CataloguePrice price{kB, 65535, 255};
    EXPECT_EQ(enc::encode_payload(price), hex("AC 02 FF FF 03 FF"));
    EXPECT_EQ(enc::to_json_text(price),
              R"({"publication_id":")" + kBText + R"(","row_index":65535,"unit_index":255})");
    expect_round_trip(price);
    expect_round_trip(CataloguePrice{});
    EXPECT_EQ(enc::from_json_text<CataloguePrice>("[\"" + kBText + "\",65535,255]"), price);

    struct Case {
        std::string name;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"two of three values", "[\"" + kBText + "\",1]",
         "invalid length 2, expected struct CataloguePrice with 3 elements at line 1 column 32"},
        {"missing unit", R"({"publication_id":")" + kBText + R"(","row_index":1})",
         "missing field `unit_index` at line 1 column 61"},
        {"row past 16 bits",
         R"({"publication_id":")" + kBText + R"(","row_index":65536,"unit_index":0})",
         "invalid value: integer `65536`, expected u16 at line 1 column 64"},
        {"unit past 8 bits",
         R"({"publication_id":")" + kBText + R"(","row_index":0,"unit_index":256})",
         "invalid value: integer `256`, expected u8 at line 1 column 77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = enc::from_json_text<CataloguePrice>(c.text);
        ASSERT_FALSE(got.has_value());
        EXPECT_EQ(got.error().message, c.error);
    }
}

TEST(RecordsBillLineIn, Forms) {
    const BillLineIn from_grn = bill_line_in::FromGrn{kA, kB};
    const BillLineIn free_taxed = bill_line_in::Free{kA, "Freight", types::Money(-5000), kB};
    const BillLineIn free_untaxed = bill_line_in::Free{kB, "", types::Money(0), std::nullopt};
    EXPECT_EQ(enc::encode_payload(from_grn), hex("00 01 AC 02"));
    EXPECT_EQ(enc::encode_payload(free_taxed), hex("01 01 07 46 72 65 69 67 68 74 8F 4E 01 AC 02"));
    EXPECT_EQ(enc::encode_payload(free_untaxed), hex("01 AC 02 00 00 00"));
    EXPECT_EQ(enc::to_json_text(from_grn),
              R"({"FromGrn":{"line_id":")" + kAText + R"(","grn_line_id":")" + kBText + R"("}})");
    EXPECT_EQ(enc::to_json_text(free_untaxed),
              R"({"Free":{"line_id":")" + kBText +
                  R"(","description":"","amount":0,"tax_class_id":null}})");
    for (const BillLineIn& line : {from_grn, free_taxed, free_untaxed})
        expect_round_trip(line);
    EXPECT_EQ(enc::from_json_text<BillLineIn>(R"({"Free":{"line_id":")" + kBText +
                                              R"(","description":"","amount":0}})"),
              free_untaxed);
    EXPECT_EQ(enc::from_json_text<BillLineIn>(R"( {"Free":[")" + kAText + R"(","Freight",-5000,")" +
                                              kBText + R"("]} )"),
              free_taxed);

    struct Case {
        std::string name;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"bare variant name", R"("FromGrn")",
         "invalid type: unit variant, expected struct variant at line 1 column 9"},
        {"unknown variant", R"({"Grn":{}})",
         "unknown variant `Grn`, expected one of `FromGrn`, `Free` at line 1 column 7"},
        {"FromGrn without grn_line_id", R"({"FromGrn":{"line_id":")" + kAText + R"("}})",
         "missing field `grn_line_id` at line 1 column 51"},
        {"Free without amount", R"({"Free":{"line_id":")" + kAText + R"(","description":"x"}})",
         "missing field `amount` at line 1 column 66"},
        {"FromGrn array of one", R"({"FromGrn":[")" + kAText + R"("]})",
         "invalid length 1, expected struct variant BillLineIn::FromGrn with 2 elements at line "
         "1 column 41"},
        {"Free array of five", R"({"Free":[")" + kAText + R"(","x",1,null,1]})",
         "invalid length 5, expected fewer elements in array: struct variant BillLineIn::Free "
         "with 4 elements at line 1 column 49"},
        {"bare struct variant name", R"("Free")",
         "invalid type: unit variant, expected struct variant at line 1 column 6"},
        {"Free array of three", R"({"Free":[")" + kAText + R"(","Freight",500]})",
         "invalid length 3, expected struct variant BillLineIn::Free with 4 elements at line 1 "
         "column 52"},
        {"neither string nor map", "[0]",
         "invalid type: sequence, expected string or map at line 1 column 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = enc::from_json_text<BillLineIn>(c.text);
        ASSERT_FALSE(got.has_value());
        EXPECT_EQ(got.error().message, c.error);
    }
    const auto bad_index = enc::decode_payload<BillLineIn>(hex("02 01 01"));
    ASSERT_FALSE(bad_index.has_value());
    EXPECT_EQ(bad_index.error().message, "variant index 2 out of range (2 variants)");
}

}  // namespace
}  // namespace vilo::core::records::testing
