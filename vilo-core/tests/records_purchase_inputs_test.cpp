#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "vilo-core/pur/line_base_qty.h"
#include "vilo-core/records/bill_line_snap.h"
#include "vilo-core/records/purchase_lines.h"
#include "vilo-core/records/supplier_return.h"
#include "vilo-core/records/tax_breakdown.h"
#include "vilo-core/tax/tax_per_rate.h"
#include "vilo-core/tests/records_json_cases.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;

const std::string kA_ = "\"00000000000000000000000001\"";
const std::string kB_ = "\"0000000000000000000000009C\"";

TEST(RecordsTaxBreakdown, ReceiptOfTwoLinesAtOneRate) {
    // Two lines of 100000 and 50000 at 16 %, prices excluding tax.
    const types::Rate vat(160000);
    std::vector<types::Money> per_line;
    for (std::int64_t net : {100000, 50000}) {
        const auto shares = tax::tax_per_rate(types::Money(net), std::span(&vat, 1), false);
        ASSERT_TRUE(shares.has_value());
        per_line.push_back(shares->at(0));
    }
    EXPECT_EQ(per_line, (std::vector<types::Money>{types::Money(16000), types::Money(8000)}));
    const TaxBreakdown receipt{
        per_line,
        {RateTotal{kA, "VAT 16%", 160000, types::Money(150000), types::Money(24000)}},
        types::Money(24000)};
    const std::string json = R"({"per_line":[16000,8000],"per_rate":[{"rate_id":)" + kA_ +
                             R"(,"name":"VAT 16%","rate":160000,"taxable":150000,"tax":24000}],)"
                             R"("total":24000})";
    EXPECT_EQ(enc::to_json_text(receipt), json);
    expect_round_trip(receipt);

    // Read from the text of json_extract and from the member of the parsed extra object.
    expect_reads<TaxBreakdown>({json, " " + json + "\n", R"({"version":2,)" + json.substr(1)},
                               receipt);
    const auto extra = enc::parse_json_value(R"({"reference":"","tax_breakdown":)" + json + "}");
    ASSERT_TRUE(extra.has_value());
    EXPECT_EQ(enc::from_json_value<TaxBreakdown>(extra->at("tax_breakdown")), receipt);

    const TaxBreakdown unregistered{{types::Money(0), types::Money(0)}, {}, types::Money(0)};
    EXPECT_EQ(enc::to_json_text(unregistered), R"({"per_line":[0,0],"per_rate":[],"total":0})");
    EXPECT_EQ(enc::encode_payload(TaxBreakdown{}), hex("00 00 00"));
    // Two rates of one name stay two entries of one breakdown.
    expect_round_trip(TaxBreakdown{{types::Money(-1)},
                                   {RateTotal{kA, "VAT", 160000, types::Money(1), types::Money(2)},
                                    RateTotal{kB, "VAT", 80000, types::Money(3), types::Money(-4)}},
                                   types::Money(-2)});
}

TEST(RecordsTaxBreakdown, Refusals) {
    const std::string rate =
        R"({"rate_id":)" + kA_ + R"(,"name":"VAT","rate":160000,"taxable":1,"tax":0})";
    expect_refused<TaxBreakdown>({
        {"total missing", R"({"per_line":[],"per_rate":[]})", "missing field `total`"},
        {"fractional tax", R"({"per_line":[1.5],"per_rate":[],"total":0})", "floating point"},
        {"beyond 64 bits", R"({"per_line":[9223372036854775808],"per_rate":[],"total":0})",
         "expected i64"},
        {"total null", R"({"per_line":[],"per_rate":[],"total":null})",
         "invalid type: null, expected i64"},
        {"per_rate null", R"({"per_line":[],"per_rate":null,"total":0})", "expected a sequence"},
        {"rate name missing",
         R"({"per_line":[],"per_rate":[{"rate_id":)" + kA_ +
             R"(,"rate":1,"taxable":1,"tax":0}],"total":0})",
         "missing field `name`"},
        {"bad rate id",
         R"({"per_line":[],"per_rate":[{"rate_id":"x","name":"","rate":1,"taxable":1,"tax":0}],)"
         R"("total":0})",
         "invalid id"},
        {"rate of four values", R"({"per_line":[],"per_rate":[[)" + kA_ + R"(,"",1,1]],"total":0})",
         "invalid length 4, expected struct RateTotal with 5 elements"},
        {"total twice", R"({"per_line":[],"per_rate":[)" + rate + R"(],"total":0,"total":1})",
         "duplicate field `total`"},
        {"per_line twice", R"({"per_line":[],"per_line":[],"per_rate":[],"total":0})",
         "duplicate field `per_line`"},
        {"rate tax missing",
         R"({"per_line":[],"per_rate":[{"rate_id":)" + kA_ +
             R"(,"name":"V","rate":1,"taxable":2}],"total":0})",
         "missing field `tax`"},
        {"two values", "[[],[]]", "invalid length 2, expected struct TaxBreakdown with 3 elements"},
        {"a string", R"("tax")", "struct TaxBreakdown"},
    });
}

const std::string kReturnLineKeys = R"("line_id":)" + kA_ + R"(,"item_id":)" + kB_ +
                                    R"(,"unit_id":)" + kA_ +
                                    R"(,"unit_factor":12000,"qty":2000,"unit_price":45000)";

TEST(RecordsSupplierReturn, LineInput) {
    const ReturnLineIn scanned{kA,          kB, kA, 12000, types::Qty(2000), types::Money(45000),
                               std::nullopt};
    EXPECT_EQ(enc::to_json_text(scanned), "{" + kReturnLineKeys + R"(,"grn_line_id":null})");
    EXPECT_EQ(enc::encode_payload(scanned), hex("01 AC 02 01 C0 BB 01 A0 1F 90 BF 05 00"));
    expect_reads<ReturnLineIn>(
        {"{" + kReturnLineKeys + "}", "{" + kReturnLineKeys + R"(,"grn_line_id":null})",
         " {" + kReturnLineKeys + R"(,"batch":{"no":"B1"}} )"},
        scanned);
    ReturnLineIn from_grn = scanned;
    from_grn.grn_line_id = kB;
    expect_round_trip(scanned);
    expect_round_trip(from_grn);
    expect_refused<ReturnLineIn>({
        {"qty twice", "{" + kReturnLineKeys + R"(,"qty":1})", "duplicate field `qty`"},
        {"unit_price missing",
         "{" + kReturnLineKeys.substr(0, kReturnLineKeys.find(",\"unit_price\"")) + "}",
         "missing field `unit_price`"},
        {"item_id null", R"({"line_id":)" + kA_ + R"(,"item_id":null})",
         "invalid type: null, expected a string"},
        {"fractional factor",
         R"({"line_id":)" + kA_ + R"(,"item_id":)" + kB_ + R"(,"unit_id":)" + kA_ +
             R"(,"unit_factor":12.5,"qty":2000,"unit_price":1})",
         "floating point"},
        {"six values", "[" + kA_ + "," + kB_ + "," + kA_ + ",1000,1,1]",
         "invalid length 6, expected struct ReturnLineIn with 7 elements"},
    });
}

TEST(RecordsSupplierReturn, Header) {
    const ReturnHeader refund{
        kA, 1'700'000'000'000,       std::nullopt, std::nullopt, SupplierReturnReason::WrongItem,
        "", ReturnSettlement::Refund};
    EXPECT_EQ(enc::encode_payload(refund), hex("01 80 D0 95 FF BC 31 00 00 01 00 01"));
    const std::string json = R"({"supplier_id":)" + kA_ +
                             R"(,"doc_date":1700000000000,"source_grn_id":null,)"
                             R"("apply_to_bill_id":null,"reason":"wrong_item","reason_text":"",)"
                             R"("settlement":"refund"})";
    EXPECT_EQ(enc::to_json_text(refund), json);
    expect_reads<ReturnHeader>(
        {json,
         R"({"supplier_id":)" + kA_ +
             R"(,"doc_date":1700000000000,"reason":"wrong_item","reason_text":"",)"
             R"("settlement":{"refund":null},"approved":true})",
         R"({"supplier_id":)" + kA_ +
             R"(,"doc_date":1700000000000,"reason":"wrong_item","reason_text":"",)"
             R"( "settlement" : { "refund" : null } })",
         R"({"settlement":"refund","note":[1,{"a":2}],"reason":{"wrong_item":null},)"
         R"("reason_text":"","doc_date":1700000000000,"source_grn_id":null,"supplier_id":)" +
             kA_ + "}",
         "[" + kA_ + R"(,1700000000000,null,null,"wrong_item","","refund"])"},
        refund);
    const ReturnHeader against_bill{
        kB, 0, kA, kB, SupplierReturnReason::Other, "leaking", ReturnSettlement::ReduceBalance};
    expect_round_trip(refund);
    expect_round_trip(against_bill);

    const std::string head = R"({"supplier_id":)" + kA_ + R"(,"doc_date":1,)";
    expect_refused<ReturnHeader>({
        {"reason in upper camel case",
         head + R"("reason":"WrongItem","reason_text":"","settlement":"refund"})",
         "unknown variant `WrongItem`, expected one of `damaged`, `wrong_item`, `excess`, "
         "`expired`, `quality`, `other`"},
        {"settlement unknown", head + R"("reason":"other","reason_text":"","settlement":"cash"})",
         "unknown variant `cash`, expected one of `reduce_balance`, `refund`"},
        {"negative date",
         R"({"supplier_id":)" + kA_ +
             R"(,"doc_date":-1,"reason":"other","reason_text":"","settlement":"refund"})",
         "expected u64"},
        {"reason_text null", head + R"("reason":"other","reason_text":null,"settlement":"refund"})",
         "invalid type: null, expected a string"},
        {"settlement missing", head + R"("reason":"other","reason_text":""})",
         "missing field `settlement`"},
        {"six values", "[" + kA_ + R"(,1,null,null,"other",""])",
         "invalid length 6, expected struct ReturnHeader with 7 elements"},
        {"reason twice",
         head + R"("reason":"other","reason":"other","reason_text":"","settlement":"refund"})",
         "duplicate field `reason`"},
        {"settlement as a number", head + R"("reason":"other","reason_text":"","settlement":1})",
         "invalid type"},
    });
    const auto reason_six = enc::decode_payload<ReturnHeader>(hex("01 01 00 00 06 00 00"));
    ASSERT_FALSE(reason_six.has_value());
    EXPECT_EQ(reason_six.error().message, "variant index 6 out of range (6 variants)");
}

const std::string kPoKeys = R"("line_id":)" + kA_ + R"(,"item_id":)" + kB_ + R"(,"unit_id":)" +
                            kA_ + R"(,"unit_factor":12000,"qty":2000,"expected_cost":30000)";
const std::string kGrnKeys = R"("line_id":)" + kA_ + R"(,"item_id":)" + kB_ + R"(,"unit_id":)" +
                             kA_ +
                             R"(,"unit_factor":12000,"qty":2000,"free_qty":0,"unit_price":30000)";

TEST(RecordsPurchaseLines, OrderAndReceivedLines) {
    const PoLineIn po{kA, kB, kA, 12000, types::Qty(2000), types::Money(30000), std::nullopt};
    EXPECT_EQ(enc::to_json_text(po), "{" + kPoKeys + R"(,"tax_class_id":null})");
    expect_reads<PoLineIn>({"{" + kPoKeys + "}", "{" + kPoKeys + R"(,"tax_class_id":null})"}, po);
    expect_round_trip(po);

    const GrnLineIn grn{
        kA,           kB,          kA, 12000, types::Qty(2000), types::Qty(0), types::Money(30000),
        std::nullopt, std::nullopt};
    EXPECT_EQ(enc::to_json_text(grn), "{" + kGrnKeys + R"(,"discount":null,"tax_class_id":null})");
    EXPECT_EQ(enc::encode_payload(grn), hex("01 AC 02 01 C0 BB 01 A0 1F 00 E0 D4 03 00 00"));
    expect_reads<GrnLineIn>({"{" + kGrnKeys + "}", "{" + kGrnKeys + R"(,"batch_no":"B-1"})",
                             "[" + kA_ + "," + kB_ + "," + kA_ + ",12000,2000,0,30000,null,null]"},
                            grn);
    GrnLineIn rated = grn;
    rated.discount = line_discount::Rate{types::Rate(25000)};
    rated.tax_class_id = kB;
    expect_reads<GrnLineIn>(
        {"{" + kGrnKeys + R"(,"discount":{"Rate":25000},"tax_class_id":)" + kB_ + "}"}, rated);
    expect_round_trip(rated);

    expect_refused<PoLineIn>({
        {"item null",
         R"({"line_id":)" + kA_ + R"(,"item_id":null,"unit_id":)" + kA_ +
             R"(,"unit_factor":1000,"qty":1,"expected_cost":1})",
         "invalid type: null, expected a string"},
        {"expected_cost missing", "{" + kPoKeys.substr(0, kPoKeys.find(",\"expected_cost\"")) + "}",
         "missing field `expected_cost`"},
        {"six values", "[" + kA_ + "," + kB_ + "," + kA_ + ",1000,1,1]",
         "invalid length 6, expected struct PoLineIn with 7 elements"},
    });
    expect_refused<GrnLineIn>({
        {"free_qty missing",
         "{" + kGrnKeys.substr(0, kGrnKeys.find(",\"free_qty\"")) + R"(,"unit_price":30000})",
         "missing field `free_qty`"},
        {"discount bare", "{" + kGrnKeys + R"(,"discount":"Rate"})",
         "invalid type: unit variant, expected newtype variant"},
        {"unit null", R"({"line_id":)" + kA_ + R"(,"item_id":)" + kB_ + R"(,"unit_id":null})",
         "invalid type: null, expected a string"},
        {"eight values", "[" + kA_ + "," + kB_ + "," + kA_ + ",1000,1,0,1,null]",
         "invalid length 8, expected struct GrnLineIn with 9 elements"},
    });
}

TEST(RecordsPurchaseLines, BaseQuantities) {
    auto grn_line = [](std::int64_t qty, std::int64_t free_qty, std::int64_t factor) {
        return GrnLineIn{kA,
                         kB,
                         kA,
                         factor,
                         types::Qty(qty),
                         types::Qty(free_qty),
                         types::Money(1),
                         std::nullopt,
                         std::nullopt};
    };
    auto po_line = [](std::int64_t qty, std::int64_t factor) {
        return PoLineIn{kA, kB, kA, factor, types::Qty(qty), types::Money(1), std::nullopt};
    };
    using engine::CoreError;
    struct Case {
        std::string name;
        std::expected<types::Qty, CoreError> got;
        std::expected<types::Qty, CoreError> expected;
    };
    const auto positive = std::unexpected(CoreError::validation("unit factor must be positive"));
    const auto too_large = std::unexpected(CoreError::validation("quantity too large"));
    const auto inexact = std::unexpected(CoreError(CoreError::InexactUnitConversion{}));
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const Case cases[] = {
        {"two boxes of twelve and one free", pur::received_base_qty(grn_line(2000, 1000, 12000)),
         types::Qty(36000)},
        {"only free goods", pur::received_base_qty(grn_line(0, 500, 2000)), types::Qty(1000)},
        {"returned goods", pur::received_base_qty(grn_line(-1500, 0, 1000)), types::Qty(-1500)},
        {"ordered boxes", pur::ordered_base_qty(po_line(2000, 12000)), types::Qty(24000)},
        {"factor 0", pur::received_base_qty(grn_line(1000, 0, 0)), positive},
        {"negative factor", pur::ordered_base_qty(po_line(1000, -1000)), positive},
        {"not whole thousandths", pur::received_base_qty(grn_line(1, 0, 1500)), inexact},
        {"sum beyond 64 bits", pur::received_base_qty(grn_line(kMax, kMax, 1000)), too_large},
        {"result beyond 64 bits", pur::received_base_qty(grn_line(kMax, 0, 2000)), too_large},
        {"largest result", pur::received_base_qty(grn_line(kMax - 7, 7, 1000)), types::Qty(kMax)},
        {"ordered too large", pur::ordered_base_qty(po_line(kMax, 2000)), too_large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
}

const std::string kFreeLine = R"({"Free":{"line_id":)" + kA_ +
                              R"(,"description":"Freight","amount":5000,"tax_class_id":null}})";
const std::string kSnapTail =
    R"("qty":1000,"unit_factor":1000,"unit_price":5000,"discount":0,"tax":0,"amount":5000,)"
    R"("total":5000)";

TEST(RecordsBillLineSnap, Forms) {
    const BillLineSnap freight{bill_line_in::Free{kA, "Freight", types::Money(5000), std::nullopt},
                               std::nullopt,
                               "Freight",
                               types::Qty(1000),
                               std::nullopt,
                               1000,
                               types::Money(5000),
                               types::Money(0),
                               std::nullopt,
                               types::Money(0),
                               types::Money(5000),
                               types::Money(5000)};
    EXPECT_EQ(enc::to_json_text(freight),
              R"({"line":)" + kFreeLine +
                  R"(,"item_id":null,"description":"Freight",)"
                  R"("qty":1000,"unit_id":null,"unit_factor":1000,"unit_price":5000,"discount":0,)"
                  R"("tax_class_id":null,"tax":0,"amount":5000,"total":5000})");
    expect_reads<BillLineSnap>(
        {R"({"line":)" + kFreeLine + R"(,"description":"Freight",)" + kSnapTail + "}",
         R"({"line":)" + kFreeLine + R"(,"item_id":null,"description":"Freight","unit_id":null,)" +
             kSnapTail + R"(,"match":{"ok":true}})"},
        freight);

    const BillLineSnap received{bill_line_in::FromGrn{kA, kB},
                                kB,
                                "Tea",
                                types::Qty(24000),
                                kA,
                                12000,
                                types::Money(30000),
                                types::Money(-1),
                                kB,
                                types::Money(4800),
                                types::Money(30000),
                                types::Money(34800)};
    expect_round_trip(freight);
    expect_round_trip(received);

    expect_refused<BillLineSnap>({
        {"description missing", R"({"line":)" + kFreeLine + "," + kSnapTail + "}",
         "missing field `description`"},
        {"line a bare name", R"({"line":"Free","description":"x",)" + kSnapTail + "}",
         "invalid type: unit variant, expected struct variant"},
        {"FromGrn without grn_line_id",
         R"({"line":{"FromGrn":{"line_id":)" + kA_ + R"(}},"description":"x",)" + kSnapTail + "}",
         "missing field `grn_line_id`"},
        {"discount null",
         R"({"line":)" + kFreeLine +
             R"(,"description":"x","qty":1,"unit_factor":1,"unit_price":1,"discount":null,)"
             R"("tax":0,"amount":0,"total":0})",
         "expected i64"},
        {"unknown variant", R"({"line":{"Grn":{}},"description":"x",)" + kSnapTail + "}",
         "unknown variant `Grn`, expected one of `FromGrn`, `Free`"},
        {"eleven values", "[" + kFreeLine + R"(,null,"x",1,null,1000,1,0,null,0,0])",
         "invalid length 11, expected struct BillLineSnap with 12 elements"},
    });
}

}  // namespace
}  // namespace vilo::core::records::testing
