#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vilo-core/records/debit_note.h"
#include "vilo-core/records/goods_received.h"
#include "vilo-core/records/supplier_bill.h"
#include "vilo-core/tests/records_json_cases.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;
using types::Money;
using types::Qty;

std::string id_text(unsigned n) {
    return id(n).text();
}

const types::Hlc kBase{5, 1, device_of(0x11)};
enc::Bytes base_bytes() {
    return concat({hex("05 01"), enc::Bytes(32, 0x11)});
}

// ---- Totals, class taxes and cancellations ----------------------------------------------

TEST(RecordsPurchaseCommon, CompactAndJson) {
    struct Case {
        std::string name;
        enc::Result<enc::Bytes> bytes;
        enc::Bytes expected_bytes;
        enc::Result<std::string> json;
        std::string expected_json;
    };
    const Case cases[] = {
        {"all-zero totals", enc::encode_payload(DocTotals{}), hex("00 00 00 00"),
         enc::to_json_text(DocTotals{}),
         R"({"subtotal":0,"discount_total":0,"tax_total":0,"total":0})"},
        {"a credit total of -1",
         enc::encode_payload(DocTotals{Money(0), Money(0), Money(0), Money(-1)}),
         hex("00 00 00 01"), enc::to_json_text(DocTotals{Money(0), Money(0), Money(0), Money(-1)}),
         R"({"subtotal":0,"discount_total":0,"tax_total":0,"total":-1})"},
        {"class tax without a class", enc::encode_payload(ClassTax{std::nullopt, Money(5)}),
         hex("00 0A"), enc::to_json_text(ClassTax{std::nullopt, Money(5)}),
         R"({"class_id":null,"tax":5})"},
        {"class tax", enc::encode_payload(ClassTax{id(30), Money(-5)}), hex("01 1E 09"),
         enc::to_json_text(ClassTax{id(30), Money(-5)}),
         R"({"class_id":"0000000000000000000000000Y","tax":-5})"},
        {"draft bill cancelled", enc::encode_payload(DocCancelled{id(1), "x", false}),
         hex("01 01 78 00"), enc::to_json_text(DocCancelled{id(1), "x", false}),
         R"({"id":"00000000000000000000000001","reason":"x","was_issued":false})"},
        {"posted note cancelled", enc::encode_payload(GrnCancelled{id(1), "x", true}),
         hex("01 01 78 01"), enc::to_json_text(GrnCancelled{id(1), "x", true}),
         R"({"id":"00000000000000000000000001","reason":"x","was_posted":true})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.bytes.has_value());
        EXPECT_EQ(*c.bytes, c.expected_bytes);
        ASSERT_TRUE(c.json.has_value());
        EXPECT_EQ(*c.json, c.expected_json);
    }
    // The same bytes read for the other kind.
    const enc::Bytes draft_bill = *enc::encode_payload(DocCancelled{id(1), "x", false});
    EXPECT_EQ(enc::decode_payload_exact<GrnCancelled>(draft_bill),
              (GrnCancelled{id(1), "x", false}));
    expect_round_trip(DocTotals{Money(100), Money(-2), Money(16), Money(114)});
    expect_round_trip(ClassTax{std::nullopt, Money(0)});
    expect_round_trip(DocCancelled{id(2), "wrong supplier", true});
    expect_round_trip(GrnCancelled{id(2), "", false});
}

TEST(RecordsPurchaseCommon, CancellationRefusals) {
    struct Case {
        std::string name;
        enc::Result<bool> described;
        std::string error;
    };
    const Case cases[] = {
        {"flag byte 2",
         outcome(enc::describe_payload<DocCancelled>(kBillCancelledKind, 1, hex("01 01 78 02"))),
         "pur.bill.cancelled: invalid bool byte 2"},
        {"ends before the flag",
         outcome(enc::describe_payload<GrnCancelled>(kGrnCancelledKind, 1, hex("01 01 78"))),
         "pur.grn.cancelled: unexpected end of input"},
        {"v0",
         outcome(
             enc::describe_payload<DocCancelled>(kDebitNoteCancelledKind, 0, hex("01 01 78 00"))),
         "pur.debit_note.cancelled: no reader for v0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.described.has_value());
        EXPECT_EQ(c.described.error().message, c.error);
    }
}

// ---- Debit notes --------------------------------------------------------------------------

// A return not made from a goods received note, settled by refund.
const ReturnHeader kRefundHeader{id(5),
                                 1000,
                                 std::nullopt,
                                 std::nullopt,
                                 SupplierReturnReason::Expired,
                                 "",
                                 ReturnSettlement::Refund};
const enc::Bytes kRefundHeaderBytes = hex("05 E8 07 00 00 03 00 01");
const ReturnLineIn kBoxLine{id(10), id(11), id(12), 12'000, Qty(2000), Money(150), std::nullopt};
const enc::Bytes kBoxLineBytes = hex("0A 0B 0C C0 BB 01 A0 1F AC 02 00");
const ClassTax kVat{id(30), Money(7)};
const enc::Bytes kVatBytes = hex("01 1E 0E");

StockMovement out_movement() {
    return StockMovement{id(40), id(11), Qty(-24'000), Money(150), MovementType::SupplierReturn,
                         id(2),  id(10)};
}

TEST(RecordsDebitNote, CompactBytes) {
    ReturnHeader reason_changed = kRefundHeader;
    reason_changed.reason_text = "mould";
    struct Case {
        std::string name;
        enc::Result<enc::Bytes> got;
        enc::Bytes expected;
    };
    const Case cases[] = {
        {"refund without a goods received note", enc::encode_payload(kRefundHeader),
         kRefundHeaderBytes},
        {"line", enc::encode_payload(kBoxLine), kBoxLineBytes},
        {"drafted",
         enc::encode_payload(
             DebitNoteDrafted{id(2), kRefundHeader, {kBoxLine}, Money(300), {kVat}}),
         concat({hex("02"), kRefundHeaderBytes, hex("01"), kBoxLineBytes, hex("D8 04 01"),
                 kVatBytes})},
        // Only the reason text changed: the whole header, 00 for the lines, every class tax.
        {"update of the reason text",
         enc::encode_payload(DebitNoteUpdated{id(2), kBase, reason_changed, std::nullopt, {kVat}}),
         concat({hex("02"), base_bytes(), hex("01 05 E8 07 00 00 03 05 6D 6F 75 6C 64 01 00 01"),
                 kVatBytes})},
        // The lines emptied: 01, a count of 0 and the new total.
        {"update emptying the lines",
         enc::encode_payload(
             DebitNoteUpdated{id(2), kBase, std::nullopt, ReturnLinesTotal{{}, Money(0)}, {}}),
         concat({hex("02"), base_bytes(), hex("00 01 00 00 00")})},
        {"movement", enc::encode_payload(out_movement()),
         hex("28 0B FF F6 02 AC 02 03 01 02 01 0A")},
        {"issued",
         enc::encode_payload(DebitNoteIssued{id(2),
                                             NumberAlloc{"DN1", "2024", 300},
                                             kRefundHeader,
                                             {kBoxLine},
                                             Money(300),
                                             {},
                                             {out_movement()}}),
         concat({hex("02 03 44 4E 31 04 32 30 32 34 AC 02"), kRefundHeaderBytes, hex("01"),
                 kBoxLineBytes, hex("D8 04 00 01 28 0B FF F6 02 AC 02 03 01 02 01 0A")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.got.has_value()) << c.got.error().message;
        EXPECT_EQ(*c.got, c.expected);
    }
}

TEST(RecordsDebitNote, JsonForms) {
    EXPECT_EQ(enc::to_json_text(kRefundHeader),
              R"({"supplier_id":"00000000000000000000000005","doc_date":1000,)"
              R"("source_grn_id":null,"apply_to_bill_id":null,"reason":"expired",)"
              R"("reason_text":"","settlement":"refund"})");
    const auto updated = enc::to_json_value(
        DebitNoteUpdated{id(2), kBase, std::nullopt, ReturnLinesTotal{{kBoxLine}, Money(300)}, {}});
    ASSERT_TRUE(updated.has_value());
    EXPECT_EQ((*updated)["base_version"].dump(),
              R"({"wall_ms":5,"counter":1,"device":")" + repeat("11", 32) + R"("})");
    EXPECT_TRUE((*updated)["header"].is_null());
    EXPECT_EQ((*updated)["lines"].dump(),
              R"([[{"line_id":"0000000000000000000000000A","item_id":"0000000000000000000000000B",)"
              R"("unit_id":"0000000000000000000000000C","unit_factor":12000,"qty":2000,)"
              R"("unit_price":150,"grn_line_id":null}],300])");
    EXPECT_EQ(enc::to_json_text(out_movement()),
              R"({"id":"00000000000000000000000018","item_id":"0000000000000000000000000B",)"
              R"("qty_delta":-24000,"unit_cost":150,"movement_type":"SupplierReturn",)"
              R"("document_id":"00000000000000000000000002",)"
              R"("document_line_id":"0000000000000000000000000A"})");
}

TEST(RecordsDebitNote, ReadingByVersion) {
    const DebitNoteDrafted drafted{id(2), kRefundHeader, {kBoxLine}, Money(300), {kVat}};
    const enc::Bytes drafted_v1 =
        concat({hex("02"), kRefundHeaderBytes, hex("01"), kBoxLineBytes, hex("D8 04")});
    DebitNoteDrafted drafted_from_v1 = drafted;
    drafted_from_v1.taxes.clear();
    const DebitNoteUpdated updated{id(2), kBase, kRefundHeader, std::nullopt, {kVat}};
    const enc::Bytes updated_v1 =
        concat({hex("02"), base_bytes(), hex("01"), kRefundHeaderBytes, hex("00")});
    DebitNoteUpdated updated_from_v1 = updated;
    updated_from_v1.taxes.clear();
    const DebitNoteIssued issued{id(2),           NumberAlloc{"DN1", "2024", 300},
                                 kRefundHeader,   {kBoxLine},
                                 Money(300),      {kVat},
                                 {out_movement()}};
    DebitNoteIssued issued_from_v1 = issued;
    issued_from_v1.taxes.clear();
    const enc::Bytes issued_v1 = *enc::encode_payload(DebitNoteIssuedV1{
        issued.id, issued.alloc, issued.header, issued.lines, issued.total, issued.movements});
    const enc::Bytes issued_current = *enc::encode_payload(issued);
    const enc::Bytes issued_short(issued_current.begin(), issued_current.end() - 1);
    enc::Bytes drafted_spare = *enc::encode_payload(drafted);
    drafted_spare.push_back(0);

    expect_versioned_read<DebitNoteDrafted>(read_debit_note_drafted(1, drafted_v1),
                                            describe_debit_note_drafted(1, drafted_v1),
                                            drafted_from_v1, "");
    expect_versioned_read<DebitNoteUpdated>(read_debit_note_updated(1, updated_v1),
                                            describe_debit_note_updated(1, updated_v1),
                                            updated_from_v1, "");
    expect_versioned_read<DebitNoteIssued>(read_debit_note_issued(1, issued_v1),
                                           describe_debit_note_issued(1, issued_v1), issued_from_v1,
                                           "");

    // Version 1 labels on current payloads, and version 2 payloads.
    EXPECT_EQ(read_debit_note_drafted(1, *enc::encode_payload(drafted)), drafted);
    EXPECT_EQ(read_debit_note_updated(2, *enc::encode_payload(updated)), updated);
    EXPECT_EQ(read_debit_note_issued(1, *enc::encode_payload(issued)), issued);
    EXPECT_EQ(read_debit_note_issued(2, *enc::encode_payload(issued)), issued);
    const auto described = describe_debit_note_drafted(1, drafted_v1);
    ASSERT_TRUE(described.has_value());
    EXPECT_EQ((*described)["taxes"].dump(), "[]");

    expect_versioned_read<DebitNoteDrafted>(
        read_debit_note_drafted(1, drafted_spare), describe_debit_note_drafted(1, drafted_spare),
        std::nullopt, "pur.debit_note.drafted: a v1 payload that doesn't read");
    expect_versioned_read<DebitNoteUpdated>(
        read_debit_note_updated(0, updated_v1), describe_debit_note_updated(0, updated_v1),
        std::nullopt, "pur.debit_note.updated: no reader for v0");
    expect_versioned_read<DebitNoteIssued>(
        read_debit_note_issued(2, issued_short), describe_debit_note_issued(2, issued_short),
        std::nullopt, "pur.debit_note.issued: unexpected end of input");
    const enc::Bytes reason_six = hex("02 05 E8 07 00 00 06 00 01 00 00 00");
    expect_versioned_read<DebitNoteDrafted>(
        read_debit_note_drafted(2, reason_six), describe_debit_note_drafted(2, reason_six),
        std::nullopt, "pur.debit_note.drafted: variant index 6 out of range (6 variants)");
}

TEST(RecordsDebitNote, RoundTrips) {
    ReturnHeader full = kRefundHeader;
    full.source_grn_id = id(60);
    full.apply_to_bill_id = id(61);
    full.reason = SupplierReturnReason::WrongItem;
    full.settlement = ReturnSettlement::ReduceBalance;
    full.reason_text = "sent \"B\" not \"A\"";
    ReturnLineIn from_grn = kBoxLine;
    from_grn.grn_line_id = id(62);
    from_grn.qty = Qty(-1);
    expect_round_trip(full);
    expect_round_trip(from_grn);
    expect_round_trip(DebitNoteDrafted{id(2), full, {kBoxLine, from_grn}, Money(-1), {kVat}});
    expect_round_trip(DebitNoteDrafted{});
    expect_round_trip(DebitNoteUpdated{id(2),
                                       kBase,
                                       full,
                                       ReturnLinesTotal{{from_grn}, Money(9)},
                                       {ClassTax{std::nullopt, Money(1)}, kVat}});
    expect_round_trip(DebitNoteUpdated{id(2), kBase, std::nullopt, std::nullopt, {}});
    StockMovement loose = out_movement();
    loose.document_id.reset();
    loose.document_line_id.reset();
    loose.movement_type = MovementType::Opening;
    expect_round_trip(DebitNoteIssued{
        id(2), NumberAlloc{"", "", 0}, full, {}, Money(0), {kVat}, {out_movement(), loose}});
}

// ---- Goods received notes -------------------------------------------------------------------

// Free goods only: nothing paid, 1 free unit, no discount and no tax class.
const GrnLineIn kFreeLine{id(10),    id(11),   id(12),       1000,        Qty(0),
                          Qty(1000), Money(0), std::nullopt, std::nullopt};
const enc::Bytes kFreeLineBytes = hex("0A 0B 0C D0 0F 00 D0 0F 00 00 00");
const GrnHeader kGrnHeader{id(5), 1000, "INV-9", ""};
const enc::Bytes kGrnHeaderBytes = hex("05 E8 07 05 49 4E 56 2D 39 00");

GrnSnap one_line_snap() {
    return GrnSnap{{kFreeLine},
                   {GrnCost{id(10), Qty(0), Qty(1000), Money(0), Money(0), Money(0), Money(0)}},
                   DocTotals{}};
}
const enc::Bytes kSnapBytes =
    concat({hex("01"), kFreeLineBytes, hex("01 0A 00 D0 0F 00 00 00 00"), hex("00 00 00 00")});

TEST(RecordsGoodsReceived, CompactBytes) {
    GrnLineIn discounted = kFreeLine;
    discounted.qty = Qty(2000);
    discounted.unit_price = Money(-1);
    discounted.discount = line_discount::Rate{types::Rate(50'000)};
    discounted.tax_class_id = id(30);
    struct Case {
        std::string name;
        enc::Result<enc::Bytes> got;
        enc::Bytes expected;
    };
    const Case cases[] = {
        // The free-goods line: qty 00, and 00 00 for no discount and no tax class.
        {"free goods", enc::encode_payload(kFreeLine), kFreeLineBytes},
        {"rate discount and tax class", enc::encode_payload(discounted),
         hex("0A 0B 0C D0 0F A0 1F D0 0F 01 01 01 A0 8D 06 01 1E")},
        {"header", enc::encode_payload(kGrnHeader), kGrnHeaderBytes},
        {"drafted", enc::encode_payload(GrnDrafted{id(2), kGrnHeader, one_line_snap()}),
         concat({hex("02"), kGrnHeaderBytes, kSnapBytes})},
        // Only the supplier reference changed: 00 00 01 "INV-9" 00, and no snapshot.
        {"update of the supplier reference",
         enc::encode_payload(GrnUpdated{id(2), kBase,
                                        GrnPatch{std::nullopt, std::nullopt, "INV-9", std::nullopt},
                                        std::nullopt}),
         concat({hex("02"), base_bytes(), hex("00 00 01 05 49 4E 56 2D 39 00 00")})},
        {"update replacing the snapshot",
         enc::encode_payload(GrnUpdated{id(2), kBase, GrnPatch{}, one_line_snap()}),
         concat({hex("02"), base_bytes(), hex("00 00 00 00 01"), kSnapBytes})},
        // Posted without approval: approved_by is the last byte, 00.
        {"posted",
         enc::encode_payload(GrnPosted{
             id(2), NumberAlloc{"G1", "2024", 1}, kGrnHeader, one_line_snap(), {}, std::nullopt}),
         concat({hex("02 02 47 31 04 32 30 32 34 01"), kGrnHeaderBytes, kSnapBytes, hex("00 00")})},
        {"batches",
         enc::encode_payload(GrnBatchesSet{
             id(2), {GrnBatch{id(10), "B7", std::nullopt}, GrnBatch{id(11), "", "2025-01"}}}),
         hex("02 02 0A 02 42 37 00 0B 00 01 07 32 30 32 35 2D 30 31")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.got.has_value()) << c.got.error().message;
        EXPECT_EQ(*c.got, c.expected);
    }
}

TEST(RecordsGoodsReceived, JsonForms) {
    const auto posted = enc::to_json_value(GrnPosted{
        id(2), NumberAlloc{"G1", "2024", 1}, kGrnHeader, one_line_snap(), {}, std::nullopt});
    ASSERT_TRUE(posted.has_value());
    EXPECT_TRUE((*posted)["approved_by"].is_null());
    EXPECT_EQ((*posted)["alloc"].dump(), R"({"number":"G1","period_key":"2024","seq":1})");
    EXPECT_EQ((*posted)["snap"]["totals"].dump(),
              R"({"subtotal":0,"discount_total":0,"tax_total":0,"total":0})");
    EXPECT_EQ((*posted)["snap"]["costs"].dump(),
              R"([{"line_id":"0000000000000000000000000A","base_qty":0,"base_free":1000,)"
              R"("amount":0,"tax":0,"cost_amount":0,"unit_cost_base":0}])");
    GrnLineIn discounted = kFreeLine;
    discounted.discount = line_discount::Amount{Money(25'000)};
    EXPECT_EQ(enc::to_json_text(discounted),
              R"({"line_id":"0000000000000000000000000A","item_id":"0000000000000000000000000B",)"
              R"("unit_id":"0000000000000000000000000C","unit_factor":1000,"qty":0,)"
              R"("free_qty":1000,"unit_price":0,"discount":{"Amount":25000},"tax_class_id":null})");
    EXPECT_EQ(enc::to_json_text(GrnPatch{std::nullopt, std::nullopt, "INV-9", std::nullopt}),
              R"({"supplier_id":null,"doc_date":null,"supplier_ref":"INV-9","notes":null})");
}

TEST(RecordsGoodsReceived, RoundTripsAndRefusals) {
    GrnLineIn full = kFreeLine;
    full.discount = line_discount::Amount{Money(-3)};
    full.tax_class_id = id(30);
    GrnSnap snap = one_line_snap();
    snap.lines.push_back(full);
    snap.totals = DocTotals{Money(1), Money(2), Money(3), Money(-4)};
    expect_round_trip(GrnDrafted{id(2), kGrnHeader, snap});
    expect_round_trip(GrnDrafted{});
    expect_round_trip(GrnUpdated{id(2), kBase, GrnPatch{id(6), 7, "", "n"}, snap});
    expect_round_trip(GrnUpdated{id(2), kBase, GrnPatch{}, std::nullopt});
    expect_round_trip(GrnPosted{
        id(2), NumberAlloc{"G1", "2024-01", 9}, kGrnHeader, snap, {out_movement()}, id(8)});
    expect_round_trip(GrnBatchesSet{id(2), {}});
    expect_round_trip(GrnBatchesSet{id(2), {GrnBatch{id(10), "B", "31/12/2025"}}});

    enc::Bytes bad_discount = kFreeLineBytes;
    bad_discount[9] = 1;  // a discount tag, then an index of 0 and no value
    struct Case {
        std::string name;
        enc::Result<bool> read;
        std::string error;
    };
    const Case cases[] = {
        {"discount index 2",
         outcome(enc::decode_payload<GrnLineIn>(hex("0A 0B 0C D0 0F 00 D0 0F 00 01 02 00 00"))),
         "variant index 2 out of range (2 variants)"},
        {"discount without its value", outcome(enc::decode_payload_exact<GrnLineIn>(bad_discount)),
         "unexpected end of input"},
        {"snapshot tag 2",
         outcome(enc::describe_payload<GrnUpdated>(
             kGrnUpdatedKind, 1, concat({hex("02"), base_bytes(), hex("00 00 00 00 02")}))),
         "pur.grn.updated: invalid option tag 2"},
        {"batches v0",
         outcome(enc::describe_payload<GrnBatchesSet>(kGrnBatchesSetKind, 0, hex("02 00"))),
         "pur.grn.batches_set: no reader for v0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.read.has_value());
        EXPECT_EQ(c.read.error().message, c.error);
    }
}

// ---- Supplier bills -------------------------------------------------------------------------

const BillLineIn kFreeInput = bill_line_in::Free{id(10), "Freight", Money(500), std::nullopt};
const enc::Bytes kFreeInputBytes = hex("01 0A 07 46 72 65 69 67 68 74 E8 07 00");
const BillHeader kBillHeader{id(5), 1000, std::nullopt, "S-1", ""};
const enc::Bytes kBillHeaderBytes = hex("05 E8 07 00 03 53 2D 31 00");

BillLineSnap freight() {
    return BillLineSnap{kFreeInput,   std::nullopt, "Freight",  Qty(1000),
                        std::nullopt, 1000,         Money(500), Money(0),
                        std::nullopt, Money(0),     Money(500), Money(500)};
}
const enc::Bytes kFreightBytes =
    concat({kFreeInputBytes, hex("00 07 46 72 65 69 67 68 74 D0 0F 00 D0 0F E8 07 00 00 00 E8 07 "
                                 "E8 07")});

TEST(RecordsSupplierBill, CompactBytes) {
    struct Case {
        std::string name;
        enc::Result<enc::Bytes> got;
        enc::Bytes expected;
    };
    const std::vector<ThreeWayWarning> warnings{
        three_way_warning::Price{id(1), Money(2), Money(3)},
        three_way_warning::PoPrice{id(1), id(4), Money(2), Money(1)},
        three_way_warning::Qty{id(1), Qty(-1), Qty(1)},
        three_way_warning::Total{Money(0), Money(5)},
    };
    const Case cases[] = {
        // A free line without a tax class ends its input with 00.
        {"free line input", enc::encode_payload(kFreeInput), kFreeInputBytes},
        {"goods line input", enc::encode_payload(BillLineIn{bill_line_in::FromGrn{id(10), id(20)}}),
         hex("00 0A 14")},
        {"line snapshot", enc::encode_payload(freight()), kFreightBytes},
        // Clearing the due date and nothing else: 00 00 01 00 00 00, then 00 for the lines.
        {"update clearing the due date",
         enc::encode_payload(
             BillUpdated{id(2), kBase,
                         BillPatch{std::nullopt, std::nullopt, std::optional<std::uint64_t>{},
                                   std::nullopt, std::nullopt},
                         std::nullopt}),
         concat({hex("02"), base_bytes(), hex("00 00 01 00 00 00 00")})},
        {"update setting the due date",
         enc::encode_payload(
             BillUpdated{id(2), kBase,
                         BillPatch{std::nullopt, std::nullopt, std::optional<std::uint64_t>{1000},
                                   std::nullopt, std::nullopt},
                         std::nullopt}),
         concat({hex("02"), base_bytes(), hex("00 00 01 01 E8 07 00 00 00")})},
        {"update leaving the due date, new lines",
         enc::encode_payload(
             BillUpdated{id(2), kBase, BillPatch{}, BillLinesTotals{{freight()}, DocTotals{}}}),
         concat({hex("02"), base_bytes(), hex("00 00 00 00 00 01 01"), kFreightBytes,
                 hex("00 00 00 00")})},
        // No lines and no goods received notes: 00 and 00.
        {"empty draft",
         enc::encode_payload(BillDrafted{id(2), kBillHeader, {}, DocTotals{}, {}, false}),
         concat({hex("02"), kBillHeaderBytes, hex("00 00 00 00 00 00 00")})},
        {"opening draft with goods notes",
         enc::encode_payload(
             BillDrafted{id(2), kBillHeader, {}, DocTotals{}, {id(7), id(300)}, true}),
         concat({hex("02"), kBillHeaderBytes, hex("00 00 00 00 00 02 07 AC 02 01")})},
        // A match that was not run: three_way is 00.
        {"issued unchecked",
         enc::encode_payload(BillIssued{id(2),
                                        NumberAlloc{"B1", "2024", 2},
                                        kBillHeader,
                                        {},
                                        DocTotals{},
                                        false,
                                        three_way_outcome::Unchecked{}}),
         concat({hex("02 02 42 31 04 32 30 32 34 02"), kBillHeaderBytes,
                 hex("00 00 00 00 00 00 00")})},
        {"overridden outcome",
         enc::encode_payload(ThreeWayOutcome{three_way_outcome::Overridden{id(9), warnings}}),
         hex("02 09 04 00 01 04 06 01 01 04 04 02 02 01 01 02 03 00 0A")},
        {"clean outcome", enc::encode_payload(ThreeWayOutcome{three_way_outcome::Clean{}}),
         hex("01")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.got.has_value()) << c.got.error().message;
        EXPECT_EQ(*c.got, c.expected);
    }
}

TEST(RecordsSupplierBill, JsonForms) {
    EXPECT_EQ(enc::to_json_text(kFreeInput),
              R"({"Free":{"line_id":"0000000000000000000000000A","description":"Freight",)"
              R"("amount":500,"tax_class_id":null}})");
    // Cleared and unchanged due dates are both null.
    EXPECT_EQ(
        enc::to_json_text(BillPatch{std::nullopt, std::nullopt, std::optional<std::uint64_t>{},
                                    std::nullopt, std::nullopt}),
        R"({"supplier_id":null,"doc_date":null,"due_date":null,"supplier_ref":null,)"
        R"("notes":null})");
    const auto issued = enc::to_json_value(BillIssued{id(2),
                                                      NumberAlloc{"B1", "2024", 2},
                                                      kBillHeader,
                                                      {},
                                                      DocTotals{},
                                                      false,
                                                      three_way_outcome::Unchecked{}});
    ASSERT_TRUE(issued.has_value());
    EXPECT_EQ((*issued)["three_way"], "Unchecked");
    const auto drafted =
        enc::to_json_value(BillDrafted{id(2), kBillHeader, {}, DocTotals{}, {}, false});
    ASSERT_TRUE(drafted.has_value());
    EXPECT_EQ((*drafted)["lines"].dump(), "[]");
    EXPECT_EQ((*drafted)["grns"].dump(), "[]");
    EXPECT_EQ(enc::to_json_text(ThreeWayOutcome{three_way_outcome::Overridden{
                  id(9), {three_way_warning::Total{Money(0), Money(5)}}}}),
              R"({"Overridden":{"user_id":"00000000000000000000000009",)"
              R"("warnings":[{"Total":{"billed":0,"received":5}}]}})");
    const auto updated = enc::to_json_value(
        BillUpdated{id(2), kBase, BillPatch{}, BillLinesTotals{{}, DocTotals{}}});
    ASSERT_TRUE(updated.has_value());
    EXPECT_EQ((*updated)["lines"].dump(),
              R"([[],{"subtotal":0,"discount_total":0,"tax_total":0,"total":0}])");
}

TEST(RecordsSupplierBill, LineJsonReading) {
    // The texts a bill line refuses are in one table, in records_neighbour_test.cpp.
    const auto snap = enc::from_json_text<BillLineSnap>(
        R"({"line":{"FromGrn":[")" + id_text(10) + R"(",")" + id_text(20) +
        R"("]},"description":"Tea","qty":1,"unit_factor":1000,"unit_price":2,"discount":0,)"
        R"("tax":0,"amount":2,"total":2})");
    ASSERT_TRUE(snap.has_value()) << snap.error().message;
    EXPECT_FALSE(snap->item_id.has_value());
    EXPECT_FALSE(snap->tax_class_id.has_value());
}

TEST(RecordsSupplierBill, ReadingByVersion) {
    const BillIssued issued{id(2),
                            NumberAlloc{"B1", "2024", 2},
                            kBillHeader,
                            {freight()},
                            DocTotals{Money(500), Money(0), Money(0), Money(500)},
                            false,
                            three_way_outcome::Clean{}};
    BillIssued from_v1 = issued;
    from_v1.three_way = three_way_outcome::Unchecked{};
    const enc::Bytes v1 = *enc::encode_payload(BillIssuedV1{
        issued.id, issued.alloc, issued.header, issued.lines, issued.totals, issued.is_opening});
    const enc::Bytes current = *enc::encode_payload(issued);
    enc::Bytes current_spare = current;
    current_spare.push_back(0);
    struct Case {
        std::string name;
        std::uint16_t version;
        enc::Bytes bytes;
        std::optional<BillIssued> read;
        std::string error;
    };
    const Case cases[] = {
        {"v1 reads as unchecked", 1, v1, from_v1, ""},
        {"v1 label on a current payload", 1, current, issued, ""},
        {"v1 in neither layout", 1, current_spare, std::nullopt,
         "pur.bill.issued: a v1 payload that doesn't read"},
        {"v2", 2, current_spare, issued, ""},
        {"v2 without the outcome", 2, v1, std::nullopt, "pur.bill.issued: unexpected end of input"},
        {"v0", 0, current, std::nullopt, "pur.bill.issued: no reader for v0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_versioned_read(read_bill_issued(c.version, c.bytes),
                              describe_bill_issued(c.version, c.bytes), c.read, c.error);
    }
}

TEST(RecordsSupplierBill, RoundTripsAndRefusals) {
    BillLineSnap goods = freight();
    goods.line = bill_line_in::FromGrn{id(10), id(20)};
    goods.item_id = id(11);
    goods.unit_id = id(12);
    goods.tax_class_id = id(30);
    BillHeader due = kBillHeader;
    due.due_date = 0;
    expect_round_trip(due);
    expect_round_trip(goods);
    expect_round_trip(BillDrafted{id(2), due, {goods, freight()}, DocTotals{}, {id(7)}, true});
    expect_round_trip(BillUpdated{id(2), kBase,
                                  BillPatch{id(5), 1, std::optional<std::uint64_t>{9}, "r", "n"},
                                  BillLinesTotals{{goods}, DocTotals{Money(1), {}, {}, Money(1)}}});
    expect_round_trip(
        BillIssued{id(2),
                   NumberAlloc{"B1", "2024", 2},
                   due,
                   {goods},
                   DocTotals{},
                   true,
                   three_way_outcome::Overridden{
                       id(9),
                       {three_way_warning::Qty{id(1), Qty(-1), Qty(1)},
                        three_way_warning::PoPrice{id(1), id(4), Money(2), Money(1)}}}});
    // A cleared due date survives the compact form; its JSON form reads back as unchanged.
    const BillPatch cleared{std::nullopt, std::nullopt, std::optional<std::uint64_t>{},
                            std::nullopt, std::nullopt};
    EXPECT_EQ(enc::decode_payload_exact<BillPatch>(*enc::encode_payload(cleared)), cleared);
    EXPECT_EQ(enc::from_json_text<BillPatch>(*enc::to_json_text(cleared)), BillPatch{});

    struct Case {
        std::string name;
        enc::Result<bool> read;
        std::string error;
    };
    const Case cases[] = {
        {"line input index 2", outcome(enc::decode_payload<BillLineIn>(hex("02 0A 14"))),
         "variant index 2 out of range (2 variants)"},
        {"outcome index 3", outcome(enc::decode_payload<ThreeWayOutcome>(hex("03"))),
         "variant index 3 out of range (3 variants)"},
        {"inner due date tag 2", outcome(enc::decode_payload<BillPatch>(hex("00 00 01 02 00 00"))),
         "invalid option tag 2"},
        {"outer due date tag 2", outcome(enc::decode_payload<BillPatch>(hex("00 00 02 00 00"))),
         "invalid option tag 2"},
        {"opening flag 2",
         outcome(enc::describe_payload<BillDrafted>(
             kBillDraftedKind, 1,
             concat({hex("02"), kBillHeaderBytes, hex("00 00 00 00 00 00 02")}))),
         "pur.bill.drafted: invalid bool byte 2"},
        {"updated v0", outcome(enc::describe_payload<BillUpdated>(kBillUpdatedKind, 0, hex("02"))),
         "pur.bill.updated: no reader for v0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.read.has_value());
        EXPECT_EQ(c.read.error().message, c.error);
    }
}

}  // namespace
}  // namespace vilo::core::records::testing
