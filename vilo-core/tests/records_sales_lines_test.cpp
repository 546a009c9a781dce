#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "vilo-core/doc/line_map.h"
#include "vilo-core/records/sales_doc.h"
#include "vilo-core/records/sales_doc_extra.h"
#include "vilo-core/records/sales_line_in.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;
using ::testing::HasSubstr;

SalesLineIn free_text_line() {
    SalesLineIn line;
    line.line_id = kA;
    line.description = "Delivery";
    line.qty = types::Qty(1000);
    line.unit_text = "trip";
    line.unit_price = types::Money(-500);
    line.is_service = true;
    return line;
}

SalesLineIn credit_line() {
    SalesLineIn line;
    line.line_id = kB;
    line.item_id = kA;
    line.description = "Rice 5 kg";
    line.qty = types::Qty(-2500);
    line.unit_id = kB;
    line.unit_factor = 5000;
    line.unit_text = "bag";
    line.unit_price = types::Money(1200);
    line.discount = LineDiscount{line_discount::Rate{types::Rate(50000)}};
    line.tax_class_id = kA;
    line.note = "torn bag";
    line.price_overridden = true;
    line.source_line_id = kB;
    line.disposition = CreditDisposition::WriteOff;
    line.catalogue_price = CataloguePrice{kB, 300, 255};
    return line;
}

TEST(RecordsSalesLineIn, CompactForm) {
    // Absent item, unit and tax class are one byte 0 each; a disposition is its index after
    // the tag; a catalogue row index is a varint and the unit index one raw byte.
    EXPECT_EQ(enc::encode_payload(free_text_line()),
              concat({hex("01 00 08"), enc::Bytes{'D', 'e', 'l', 'i', 'v', 'e', 'r', 'y'},
                      hex("D00F 00 D00F 04 74726970 E707 00 00 01 00 00 00 00 00")}));
    const enc::Bytes credit = *enc::encode_payload(credit_line());
    const enc::Bytes tail = hex("01 AC02 01 01 01 AC02 AC02 FF");  // source, disposition, price
    ASSERT_GT(credit.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), credit.end() - tail.size()));
    expect_round_trip(free_text_line());
    expect_round_trip(credit_line());
    expect_round_trip(std::vector<SalesLineIn>{free_text_line(), credit_line()});

    enc::Bytes bad_disposition = credit;
    bad_disposition[credit.size() - 7] = 2;
    EXPECT_EQ(error_of(enc::decode_payload<SalesLineIn>(bad_disposition)),
              "variant index 2 out of range (2 variants)");
    const enc::Bytes cut(credit.begin(), credit.end() - 1);
    EXPECT_EQ(error_of(enc::decode_payload<SalesLineIn>(cut)), "unexpected end of input");
}

TEST(RecordsSalesLineIn, JsonForm) {
    const std::string text = *enc::to_json_text(free_text_line());
    EXPECT_EQ(text, R"({"line_id":")" + kAText +
                        R"(","item_id":null,"description":"Delivery","qty":1000,)"
                        R"("unit_id":null,"unit_factor":1000,"unit_text":"trip","unit_price":-500,)"
                        R"("discount":null,"tax_class_id":null,"is_service":true,"note":null,)"
                        R"("price_overridden":false,"source_line_id":null,"disposition":null,)"
                        R"("catalogue_price":null})");
    const std::string required_only =
        R"({"line_id":")" + kAText +
        R"(","description":"Delivery","qty":1000,"unit_factor":1000,"unit_text":"trip",)"
        R"("unit_price":-500,"is_service":true,"price_overridden":false})";
    EXPECT_EQ(enc::from_json_text<SalesLineIn>(required_only), free_text_line());
    EXPECT_THAT(*enc::to_json_text(credit_line()),
                HasSubstr(R"("disposition":"WriteOff","catalogue_price":{"publication_id":")" +
                          kBText + R"(","row_index":300,"unit_index":255}})"));

    // The texts a stored line refuses are in one table, in records_sales_test.cpp.
}

TEST(RecordsLineMap, StoredTextReadsBack) {
    const std::vector<doc::LineMapEntry> map{
        {kA, kB, types::Qty(1500)}, {kB, kA, types::Qty(-250)}, {kA, kA, types::Qty(0)}};
    const auto text = doc::line_map_json(map);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, R"([{"source_line_id":")" + kAText + R"(","target_line_id":")" + kBText +
                         R"(","qty":1500},{"source_line_id":")" + kBText +
                         R"(","target_line_id":")" + kAText +
                         R"(","qty":-250},)"
                         R"({"source_line_id":")" +
                         kAText + R"(","target_line_id":")" + kAText + R"(","qty":0}])");
    EXPECT_EQ(enc::from_json_text<std::vector<doc::LineMapEntry>>(*text), map);
    EXPECT_EQ(doc::line_map_json({}), "[]");
    EXPECT_EQ(enc::from_json_text<std::vector<doc::LineMapEntry>>("[]"),
              std::vector<doc::LineMapEntry>{});
    EXPECT_EQ(enc::encode_payload(map[1]), hex("AC02 01 F303"));
    EXPECT_EQ(enc::from_json_text<std::vector<doc::LineMapEntry>>("[[\"" + kAText + "\",\"" +
                                                                  kBText + "\",1500]]"),
              std::vector<doc::LineMapEntry>{map[0]});
    EXPECT_THAT(error_of(enc::from_json_text<std::vector<doc::LineMapEntry>>(
                    R"([{"source_line_id":")" + kAText + R"(","qty":1}])")),
                HasSubstr("missing field `target_line_id`"));
}

TEST(RecordsOneOff, OptionalCustomerForms) {
    const std::optional<OneOff> walk_in = OneOff{"Ann", "555"};
    EXPECT_EQ(enc::encode_payload(walk_in), hex("01 03 416E6E 03 353535"));
    EXPECT_EQ(enc::encode_payload(std::optional<OneOff>{}), hex("00"));
    EXPECT_EQ(enc::to_json_text(std::optional<OneOff>{}), "null");
    EXPECT_EQ(enc::to_json_text(walk_in), R"({"name":"Ann","phone":"555"})");
    for (const std::optional<OneOff>& value : {walk_in, std::optional<OneOff>{}}) {
        const auto from_bytes =
            enc::decode_payload_exact<std::optional<OneOff>>(*enc::encode_payload(value));
        ASSERT_TRUE(from_bytes.has_value());
        EXPECT_EQ(*from_bytes, value);
        const auto from_text =
            enc::from_json_text<std::optional<OneOff>>(*enc::to_json_text(value));
        ASSERT_TRUE(from_text.has_value());
        EXPECT_EQ(*from_text, value);
    }

    const auto no_phone = enc::from_json_text<OneOff>(R"({"name":"Ann"})");
    ASSERT_FALSE(no_phone.has_value());
    EXPECT_THAT(no_phone.error().message, HasSubstr("missing field `phone`"));
    EXPECT_THAT(error_of(enc::from_json_text<OneOff>(R"(["Ann"])")),
                HasSubstr("struct OneOff with 2 elements"));
}

TEST(RecordsSalesLineSnap, FiguresFollowTheLine) {
    const enc::Bytes line = *enc::encode_payload(free_text_line());
    PricedSalesLine zeros{free_text_line()};
    EXPECT_EQ(enc::encode_payload(zeros), concat({line, hex("00 00 00 00 00 00 00 00")}));

    PricedSalesLine priced{credit_line(),      2,
                           types::Money(3000), types::Money(-5),
                           types::Money(0),    types::Money(2995),
                           types::Rate(16667), types::Qty(2500),
                           types::Money(1)};
    const enc::Bytes credit = *enc::encode_payload(credit_line());
    EXPECT_EQ(enc::encode_payload(priced),
              concat({credit, hex("04 F02E 09 00 E62E B68402 8827 02")}));
    EXPECT_THAT(*enc::to_json_text(priced),
                HasSubstr(R"("line_no":2,"gross":3000,"discount":-5,"tax":0,"total":2995,)"
                          R"("discount_rate":16667,"base_qty":2500,"unit_cost":1})"));
    expect_round_trip(priced);
    expect_round_trip(std::vector<PricedSalesLine>{zeros, priced});
    const enc::Bytes cut(line.begin(), line.end());
    EXPECT_EQ(error_of(enc::decode_payload<PricedSalesLine>(concat({cut, hex("00 00 00")}))),
              "unexpected end of input");
}

}  // namespace
}  // namespace vilo::core::records::testing
