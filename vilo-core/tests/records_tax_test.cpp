#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vilo-core/records/tax_breakdown.h"
#include "vilo-core/records/tax_records.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;
using ::testing::HasSubstr;

TEST(RecordsTaxRate, Forms) {
    struct Case {
        std::string name;
        TaxRate rate;
        enc::Bytes bytes;
        std::string json;
    };
    const Case cases[] = {
        {"15 %", TaxRate{kA, "VAT", types::Rate(150000), TaxRateKind::Standard, true},
         hex("01 03 564154 E0A712 00 01"),
         R"({"rate_id":")" + kAText +
             R"(","name":"VAT","rate":150000,"kind":"standard","active":true})"},
        {"zero-rated", TaxRate{kB, "Zero", types::Rate(0), TaxRateKind::Zero, false},
         hex("AC02 04 5A65726F 00 01 00"),
         R"({"rate_id":")" + kBText + R"(","name":"Zero","rate":0,"kind":"zero","active":false})"},
        {"exempt", TaxRate{kA, "", types::Rate(0), TaxRateKind::Exempt, true},
         hex("01 00 00 02 01"),
         R"({"rate_id":")" + kAText + R"(","name":"","rate":0,"kind":"exempt","active":true})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(enc::encode_payload(c.rate), c.bytes);
        EXPECT_EQ(enc::to_json_text(c.rate), c.json);
        expect_round_trip(c.rate);
    }
    struct Bad {
        std::string name;
        enc::Bytes bytes;
        std::string error;
    };
    const Bad bads[] = {
        {"kind 3", hex("01 00 00 03 01"),
         "adm.tax.rate_upserted: variant index 3 out of range (3 variants)"},
        {"kind of six varint bytes", hex("01 00 00 8080808080 00 01"),
         "adm.tax.rate_upserted: bad varint: too long or too large for u32"},
        {"active 2", hex("01 00 00 00 02"), "adm.tax.rate_upserted: invalid bool byte 2"},
        {"cut inside the rate", hex("01 00 E0A7"),
         "adm.tax.rate_upserted: unexpected end of input"},
    };
    for (const Bad& b : bads) {
        SCOPED_TRACE(b.name);
        const auto read = enc::read_payload<TaxRate>(kTaxRateUpsertedKind, 1, b.bytes);
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().message, b.error);
    }
    EXPECT_THAT(error_of(enc::from_json_text<TaxRate>(
                    R"({"rate_id":")" + kAText +
                    R"(","name":"x","rate":1,"kind":"Standard","active":true})")),
                HasSubstr("unknown variant `Standard`"));
}

TEST(RecordsTaxClass, Forms) {
    const TaxClass none{kA, "Food", {}};
    EXPECT_EQ(enc::encode_payload(none), hex("01 04 466F6F64 00"));
    EXPECT_EQ(enc::to_json_text(none),
              R"({"class_id":")" + kAText + R"(","name":"Food","rate_ids":[]})");
    const TaxClass two{kB, "Fuel", {kA, kB}};
    EXPECT_EQ(enc::encode_payload(two), hex("AC02 04 4675656C 02 01 AC02"));
    EXPECT_EQ(enc::to_json_text(two), R"({"class_id":")" + kBText +
                                          R"(","name":"Fuel","rate_ids":[")" + kAText + R"(",")" +
                                          kBText + R"("]})");
    expect_round_trip(none);
    expect_round_trip(two);
    // A count that the remaining bytes cannot hold is refused before anything is reserved.
    EXPECT_THAT(error_of(enc::decode_payload<TaxClass>(hex("01 00 FFFFFFFF0F 01"))),
                HasSubstr("cannot fit"));
}

TEST(RecordsTaxBreakdown, Forms) {
    EXPECT_EQ(enc::encode_payload(TaxBreakdown{}), hex("00 00 00"));
    EXPECT_EQ(enc::to_json_text(TaxBreakdown{}), R"({"per_line":[],"per_rate":[],"total":0})");

    const TaxBreakdown receipt{
        {types::Money(16000), types::Money(-1)},
        {RateTotal{kA, "VAT 16%", 160000, types::Money(150000), types::Money(15999)}},
        types::Money(15999)};
    EXPECT_EQ(enc::encode_payload(receipt),
              concat({hex("02 80FA01 01 01 01 07"), enc::Bytes{'V', 'A', 'T', ' ', '1', '6', '%'},
                      hex("80C413 E0A712 FEF901 FEF901")}));
    const std::string json = R"({"per_line":[16000,-1],"per_rate":[{"rate_id":")" + kAText +
                             R"(","name":"VAT 16%","rate":160000,"taxable":150000,"tax":15999}],)"
                             R"("total":15999})";
    EXPECT_EQ(enc::to_json_text(receipt), json);
    expect_round_trip(receipt);
    EXPECT_EQ(enc::from_json_value<TaxBreakdown>(nlohmann::ordered_json::parse(json)), receipt);

    // The texts a breakdown refuses are in one table, in records_purchase_inputs_test.cpp.
    EXPECT_EQ(
        enc::from_json_text<TaxBreakdown>(R"({"version":2,"per_line":[],"per_rate":[],"total":0})"),
        TaxBreakdown{});
}

}  // namespace
}  // namespace vilo::core::records::testing
