#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "vilo-core/records/held_line.h"
#include "vilo-core/records/quotation_payloads.h"
#include "vilo-core/records/sales_doc.h"
#include "vilo-core/records/sales_doc_extra.h"
#include "vilo-core/records/sales_line_in.h"
#include "vilo-core/tests/records_json_cases.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;

const std::string kA_ = "\"" + kAText + "\"";
const std::string kB_ = "\"" + kBText + "\"";

enc::Bytes text(std::string_view s) {
    return enc::Bytes(s.begin(), s.end());
}

SalesLineIn tea_line() {
    return SalesLineIn{kA,
                       kB,
                       "Tea",
                       types::Qty(2000),
                       kA,
                       12000,
                       "box",
                       types::Money(150000),
                       line_discount::Rate{types::Rate(50000)},
                       std::nullopt,
                       false,
                       std::nullopt,
                       true,
                       std::nullopt,
                       std::nullopt,
                       CataloguePrice{kB, 300, 255}};
}

const std::string kTeaJson =
    R"({"line_id":)" + kA_ + R"(,"item_id":)" + kB_ +
    R"(,"description":"Tea","qty":2000,"unit_id":)" + kA_ +
    R"(,"unit_factor":12000,"unit_text":"box","unit_price":150000,"discount":{"Rate":50000},)"
    R"("tax_class_id":null,"is_service":false,"note":null,"price_overridden":true,)"
    R"("source_line_id":null,"disposition":null,"catalogue_price":{"publication_id":)" +
    kB_ + R"(,"row_index":300,"unit_index":255}})";

TEST(RecordsSalesLineIn, Forms) {
    const SalesLineIn line = tea_line();
    EXPECT_EQ(
        enc::encode_payload(line),
        concat({hex("01 01 AC 02 03"), text("Tea"), hex("A0 1F 01 01 C0 BB 01 03"), text("box"),
                hex("E0 A7 12 01 01 A0 8D 06 00 00 00 01 00 00"), hex("01 AC 02 AC 02 FF")}));
    EXPECT_EQ(enc::to_json_text(line), kTeaJson);
    expect_round_trip(line);

    SalesLineIn credited = line;
    credited.discount = line_discount::Amount{types::Money(-1)};
    credited.note = "";
    credited.source_line_id = kB;
    credited.disposition = CreditDisposition::WriteOff;
    credited.catalogue_price.reset();
    expect_round_trip(credited);
    EXPECT_EQ(
        enc::encode_payload(std::optional<LineDiscount>(line_discount::Amount{types::Money(-1)})),
        hex("01 00 01"));

    // The positional form of the same sixteen values.
    const std::string array = "[" + kA_ + "," + kB_ + R"(,"Tea",2000,)" + kA_ +
                              R"(,12000,"box",150000,{"Rate":50000},null,false,null,true,null,)"
                              R"(null,{"publication_id":)" +
                              kB_ + R"(,"row_index":300,"unit_index":255}])";
    expect_reads<SalesLineIn>({array, " \n" + kTeaJson + "\t\r\n"}, line);
}

TEST(RecordsSalesLineIn, StoredLinesWithOptionalKeysLeftOut) {
    const SalesLineIn free_text{kA,           std::nullopt, "Delivery",   types::Qty(1000),
                                std::nullopt, 1000,         "",           types::Money(50000),
                                std::nullopt, std::nullopt, true,         std::nullopt,
                                false,        std::nullopt, std::nullopt, std::nullopt};
    const std::string required = R"("line_id":)" + kA_ +
                                 R"(,"description":"Delivery","qty":1000,"unit_factor":1000,)"
                                 R"("unit_text":"","unit_price":50000,"is_service":true,)"
                                 R"("price_overridden":false)";
    expect_reads<SalesLineIn>(
        {"{" + required + "}",
         "{" + required + R"(,"note":null,"item_id":null,"unit_id":null,"tax_class_id":null})",
         "{" + required + R"(,"future":{"nested":[1,{"deep":[null,"x"]}],"n":-2.5}})",
         "{" + required +
             R"(,"discount":null,"source_line_id":null,"disposition":null,"catalogue_price":null})"},
        free_text);

    SalesLineIn full_discount = free_text;
    full_discount.discount = line_discount::Rate{types::Rate(1'000'000)};
    full_discount.disposition = CreditDisposition::Restock;
    expect_reads<SalesLineIn>(
        {"{" + required + R"(,"discount":{"Rate":1000000},"disposition":"Restock"})",
         "{" + required + R"(,"discount":{"Rate":1000000},"disposition":{"Restock":null}})"},
        full_discount);

    expect_refused<SalesLineIn>({
        {"description twice", "{" + required + R"(,"description":"x"})",
         "duplicate field `description`"},
        {"description holding null",
         R"({"line_id":)" + kA_ +
             R"(,"description":null,"qty":1000,"unit_factor":1000,)"
             R"("unit_text":"","unit_price":1,"is_service":true,)"
             R"("price_overridden":false})",
         "invalid type: null, expected a string"},
        {"first missing key named", R"({"line_id":)" + kA_ + R"(,"qty":1})",
         "missing field `description`"},
        {"qty twice", "{" + required + R"(,"qty":1000})", "duplicate field `qty`"},
        {"bare discount name", "{" + required + R"(,"discount":"Rate"})",
         "invalid type: unit variant, expected newtype variant"},
        {"disposition in snake case", "{" + required + R"(,"disposition":"write_off"})",
         "unknown variant `write_off`, expected one of `Restock`, `WriteOff`"},
        {"disposition in lower case", "{" + required + R"(,"disposition":"writeoff"})",
         "unknown variant `writeoff`, expected one of `Restock`, `WriteOff`"},
        {"unit_index past a byte",
         "{" + required + R"(,"catalogue_price":{"publication_id":)" + kB_ +
             R"(,"row_index":0,"unit_index":256}})",
         "invalid value: integer `256`, expected u8"},
        {"row_index past 16 bits",
         "{" + required + R"(,"catalogue_price":{"publication_id":)" + kB_ +
             R"(,"row_index":65536,"unit_index":0}})",
         "invalid value: integer `65536`, expected u16"},
        {"unit_text missing",
         R"({"line_id":)" + kA_ +
             R"(,"description":"x","qty":1,"unit_factor":1000,"unit_price":1,"is_service":false,)"
             R"("price_overridden":false})",
         "missing field `unit_text`"},
        {"fifteen values",
         "[" + kA_ + R"(,null,"x",1,null,1000,"",1,null,null,false,null,false,null,null])",
         "invalid length 15, expected struct SalesLineIn with 16 elements"},
        {"seventeen values",
         "[" + kA_ + R"(,null,"x",1,null,1000,"",1,null,null,false,null,false,null,null,null,1])",
         "fewer elements in array"},
        {"fractional quantity",
         "{" + required.substr(0, required.find("\"qty\"")) +
             R"("qty":1.5,"unit_factor":1000,"unit_text":"",)"
             R"("unit_price":1,"is_service":true,"price_overridden":false})",
         "floating point"},
        {"text after the line", "{" + required + "} x", "trailing characters"},
    });
}

TEST(RecordsSalesDocExtra, ReadsItsFourKeysAmongOthers) {
    expect_reads<sales_doc::Extra>(
        {"{}", R"({"tax_breakdown":{"per_line":[],"per_rate":[],"total":0},"vehicle":"KBX"})",
         R"({"one_off":null,"credit":null,"reference":"","terms_text":""})", "[]"},
        sales_doc::Extra{});

    const sales_doc::Extra walk_in{OneOff{"Amina", "0712 000000"}, "PO-7", "Net 30", std::nullopt};
    expect_reads<sales_doc::Extra>(
        {R"({"one_off":{"name":"Amina","phone":"0712 000000","note":1},"reference":"PO-7",)"
         R"("terms_text":"Net 30","header":{"x":1}})",
         R"([["Amina","0712 000000"],"PO-7","Net 30"])"},
        walk_in);
    EXPECT_EQ(enc::to_json_text(walk_in),
              R"({"one_off":{"name":"Amina","phone":"0712 000000"},"reference":"PO-7",)"
              R"("terms_text":"Net 30","credit":null})");

    const sales_doc::Extra credit_note{std::nullopt, "", "",
                                       CreditHeader{kA, CreditReason::PriceCorrection}};
    expect_reads<sales_doc::Extra>(
        {R"({"credit":{"invoice_id":)" + kA_ + R"(,"reason":"PriceCorrection"}})",
         R"({"credit":{"reason":{"PriceCorrection":null},"invoice_id":)" + kA_ + "}}"},
        credit_note);
    EXPECT_EQ(enc::to_json_text(*credit_note.credit),
              R"({"invoice_id":)" + kA_ + R"(,"reason":"PriceCorrection"})");
    expect_round_trip(walk_in);
    expect_round_trip(credit_note);

    expect_refused<sales_doc::Extra>({
        {"one_off without phone", R"({"one_off":{"name":"Amina"}})", "missing field `phone`"},
        {"reason in snake case",
         R"({"credit":{"invoice_id":)" + kA_ + R"(,"reason":"price_correction"}})",
         "unknown variant `price_correction`, expected one of `Returned`, `Damaged`, "
         "`ExcessDelivered`, `PriceCorrection`, `Other`"},
        {"credit without reason", R"({"credit":{"invoice_id":)" + kA_ + "}}",
         "missing field `reason`"},
        {"reference null", R"({"reference":null})", "invalid type: null, expected a string"},
        {"terms_text null", R"({"terms_text":null})", "invalid type: null, expected a string"},
        {"one_off of one value", R"({"one_off":["Amina"]})",
         "invalid length 1, expected struct OneOff with 2 elements"},
        {"credit of one value", R"({"credit":[)" + kA_ + "]}",
         "invalid length 1, expected struct CreditHeader with 2 elements"},
        {"reference twice", R"({"reference":"a","reference":"b"})", "duplicate field `reference`"},
    });
}

SalesDocHeader full_header() {
    return SalesDocHeader{kA,
                          OneOff{"Walk-in", ""},
                          1'700'000'000'000,
                          1'700'086'400'000,
                          std::nullopt,
                          kB,
                          std::nullopt,
                          "REF",
                          "Terms",
                          "Notes",
                          CreditHeader{kB, CreditReason::Other}};
}

PricedSalesLine priced(const SalesLineIn& line) {
    return PricedSalesLine{line,
                           1,
                           types::Money(300000),
                           types::Money(15000),
                           types::Money(45600),
                           types::Money(330600),
                           types::Rate(50000),
                           types::Qty(24000),
                           types::Money(-7)};
}

TEST(RecordsQuotation, NumberAllocAndQuotationBytes) {
    const NumberAlloc alloc{"Q-0300", "2024-03", 300};
    EXPECT_EQ(enc::encode_payload(alloc),
              concat({hex("06"), text("Q-0300"), hex("07"), text("2024-03"), hex("AC 02")}));
    EXPECT_EQ(enc::to_json_text(alloc), R"({"number":"Q-0300","period_key":"2024-03","seq":300})");

    // Without a number the allocation is the single byte 0; an empty header is eleven bytes 0.
    const QuotationSent unnumbered{kA, std::nullopt, SalesDocHeader{}, {}, DocTotals{}};
    EXPECT_EQ(enc::encode_payload(unnumbered), concat({hex("01"), enc::Bytes(17, 0x00)}));
    EXPECT_EQ(
        enc::to_json_text(unnumbered),
        R"({"id":)" + kA_ +
            R"(,"alloc":null,"header":{"party_id":null,"one_off":null,)"
            R"("doc_date":0,"valid_until":null,"due_date":null,"price_list_id":null,)"
            R"("salesperson_id":null,"reference":"","terms_text":"","notes":"","credit":null},)"
            R"("lines":[],"totals":{"subtotal":0,"discount_total":0,"tax_total":0,"total":0}})");

    const QuotationSent numbered{kB,
                                 alloc,
                                 full_header(),
                                 {priced(tea_line())},
                                 DocTotals{types::Money(300000), types::Money(15000),
                                           types::Money(45600), types::Money(330600)}};
    const enc::Bytes numbered_bytes = *enc::encode_payload(numbered);
    EXPECT_EQ(enc::Bytes(numbered_bytes.begin(), numbered_bytes.begin() + 3), hex("AC 02 01"));
    expect_round_trip(unnumbered);
    expect_round_trip(numbered);
    expect_round_trip(QuotationRevised{
        kB, kA, kA, full_header(), {priced(tea_line()), priced(tea_line())}, DocTotals{}});

    const QuotationLost lost{kA, QuotationLostReason::Competitor, "too dear"};
    EXPECT_EQ(enc::encode_payload(lost), concat({hex("01 02 08"), text("too dear")}));
    EXPECT_EQ(enc::to_json_text(lost),
              R"({"id":)" + kA_ + R"(,"reason":"Competitor","note":"too dear"})");
    expect_round_trip(lost);
}

// The failure's text, or "read" when the bytes read.
template <class T>
std::string outcome(std::string_view kind, const enc::Bytes& bytes) {
    const auto got = enc::read_payload<T>(kind, 1, bytes);
    return got ? std::string("read") : got.error().message;
}

TEST(RecordsQuotation, Refusals) {
    const enc::Bytes sent = *enc::encode_payload(
        QuotationSent{kA, std::nullopt, full_header(), {priced(tea_line())}, DocTotals{}});
    enc::Bytes alloc_two = sent;
    alloc_two[1] = 2;
    const auto cut = [&](std::size_t size) {
        return enc::Bytes(sent.begin(), sent.begin() + size);
    };
    const std::size_t header_end = 2 + enc::encode_payload(full_header())->size();
    struct Case {
        std::string name;
        std::string got;
        std::string error;
    };
    const Case cases[] = {
        {"whole", outcome<QuotationSent>(kQuotationSentKind, sent), "read"},
        {"alloc tag 2", outcome<QuotationSent>(kQuotationSentKind, alloc_two),
         "sal.quotation.sent: invalid option tag 2"},
        {"ends inside the header", outcome<QuotationSent>(kQuotationSentKind, cut(header_end - 1)),
         "sal.quotation.sent: unexpected end of input"},
        {"ends inside the lines", outcome<QuotationSent>(kQuotationSentKind, cut(header_end + 1)),
         "sal.quotation.sent: a list of 1 elements cannot fit in the 0 remaining bytes"},
        {"ends inside the totals", outcome<QuotationSent>(kQuotationSentKind, cut(sent.size() - 1)),
         "sal.quotation.sent: unexpected end of input"},
        {"lost reason 4", outcome<QuotationLost>(kQuotationLostKind, hex("01 04 00")),
         "sal.quotation.lost: variant index 4 out of range (4 variants)"},
        {"lost reason 3", outcome<QuotationLost>(kQuotationLostKind, hex("01 03 00")), "read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.error);
    }
}

HeldLine milk() {
    return HeldLine{kA,
                    kB,
                    "Milk 500ml",
                    kA,
                    1000,
                    types::Qty(-1500),
                    types::Money(6500),
                    true,
                    "damaged pack",
                    line_discount::Amount{types::Money(25000)}};
}

TEST(RecordsHeldLine, Forms) {
    const HeldLine line = milk();
    EXPECT_EQ(enc::encode_payload(line),
              concat({hex("01 AC 02 0A"), text("Milk 500ml"), hex("01 D0 0F B7 17 C8 65 01 01 0C"),
                      text("damaged pack"), hex("01 00 D0 86 03")}));
    const std::string line_json =
        R"({"line_id":)" + kA_ + R"(,"item_id":)" + kB_ +
        R"(,"description":"Milk 500ml","unit_id":)" + kA_ +
        R"(,"factor_milli":1000,"qty":-1500,"unit_price":6500,"price_overridden":true,)"
        R"("override_reason":"damaged pack","discount":{"Amount":25000}})";
    EXPECT_EQ(enc::to_json_text(std::vector<HeldLine>{line}), "[" + line_json + "]");
    EXPECT_EQ(enc::to_json_text(std::vector<HeldLine>{}), "[]");
    expect_round_trip(std::vector<HeldLine>{line, line});

    HeldLine plain = line;
    plain.price_overridden = false;
    plain.override_reason.reset();
    plain.discount.reset();
    const std::string plain_keys = R"("line_id":)" + kA_ + R"(,"item_id":)" + kB_ +
                                   R"(,"description":"Milk 500ml","unit_id":)" + kA_ +
                                   R"(,"factor_milli":1000,"qty":-1500,"unit_price":6500,)"
                                   R"("price_overridden":false)";
    expect_reads<std::vector<HeldLine>>(
        {"[{" + plain_keys + "}]",
         "[{" + plain_keys + R"(,"override_reason":null,"discount":null}])",
         " [{" + plain_keys + R"(,"kitchen_note":"no sugar"}] )"},
        std::vector<HeldLine>{plain});
    expect_reads<std::vector<HeldLine>>({"[]", " [ ] "}, std::vector<HeldLine>{});

    HeldLine rate = plain;
    rate.discount = line_discount::Rate{types::Rate(50000)};
    HeldLine amount = plain;
    amount.discount = line_discount::Amount{types::Money(25000)};
    expect_reads<std::vector<HeldLine>>({"[{" + plain_keys + R"(,"discount":{"Rate":50000}},{)" +
                                         plain_keys + R"(,"discount":{"Amount":25000}}])"},
                                        std::vector<HeldLine>{rate, amount});

    expect_refused<std::vector<HeldLine>>({
        {"not an array", "{" + plain_keys + "}", "expected a sequence"},
        {"price_overridden missing",
         "[{" + plain_keys.substr(0, plain_keys.find(",\"price_overridden\"")) + "}]",
         "missing field `price_overridden`"},
        {"bare Amount", "[{" + plain_keys + R"(,"discount":"Amount"}])",
         "invalid type: unit variant, expected newtype variant"},
        {"qty twice", "[{" + plain_keys + R"(,"qty":1}])", "duplicate field `qty`"},
        {"description null in the second line",
         "[{" + plain_keys + "},{" + plain_keys.substr(0, plain_keys.find("\"description\"")) +
             R"("description":null,"unit_id":)" + kA_ +
             R"(,"factor_milli":1000,"qty":1,"unit_price":1,"price_overridden":false}])",
         "invalid type: null, expected a string"},
        {"nine values", "[[" + kA_ + "," + kB_ + R"(,"x",)" + kA_ + R"(,1000,1,1,false,null]])",
         "invalid length 9, expected struct HeldLine with 10 elements"},
    });

    // Nothing checks that line ids are unique.
    const auto twice =
        enc::from_json_text<std::vector<HeldLine>>("[{" + plain_keys + "},{" + plain_keys + "}]");
    ASSERT_TRUE(twice.has_value());
    EXPECT_EQ(twice->size(), 2u);

    expect_reads<std::optional<LineDiscount>>({"null", " null "}, std::nullopt);
    expect_reads<std::optional<LineDiscount>>(
        {R"({"Amount":500})"}, LineDiscount{line_discount::Amount{types::Money(500)}});
    expect_refused<std::optional<LineDiscount>>({
        {"bare Rate", R"("Rate")", "invalid type: unit variant, expected newtype variant"},
        {"two keys", R"({"Rate":1,"Amount":2})", "expected a map with a single key"},
    });
}

TEST(RecordsSalesDoc, HeaderAndPricedLineRoundTrips) {
    expect_round_trip(full_header());
    expect_round_trip(SalesDocHeader{});
    expect_round_trip(priced(tea_line()));
    const enc::Bytes header =
        *enc::encode_payload(SalesDocHeader{std::nullopt, std::nullopt, 300, 0, std::nullopt,
                                            std::nullopt, kA, "", "", "", std::nullopt});
    EXPECT_EQ(header, hex("00 00 AC 02 01 00 00 00 01 01 00 00 00 00"));
}

}  // namespace
}  // namespace vilo::core::records::testing
