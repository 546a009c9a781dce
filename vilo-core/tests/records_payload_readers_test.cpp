// The payload readers of the price-list kinds, the report schedule and the issued credit note,
// with their versions and layouts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vilo-core/records/credit_note.h"
#include "vilo-core/records/price_list.h"
#include "vilo-core/records/report_schedule.h"
#include "vilo-core/tests/records_test_util.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;
using types::Money;

TEST(PriceListReaders, ReadEveryVersionButZero) {
    const enc::Bytes item_bytes = *enc::encode_payload(PriceListItemSet{kA, kB, kA, Money(0)});
    EXPECT_EQ(read_price_list_item_set(1, item_bytes)->price, Money(0));
    const auto removed =
        read_price_list_item_set(1, *enc::encode_payload(PriceListItemSet{kA, kB, kA, {}}));
    EXPECT_EQ(removed->price, std::nullopt);
    EXPECT_EQ(
        read_price_list_updated(1, *enc::encode_payload(PriceListUpdated{kA, "x", {}, {}}))->name,
        "x");
    EXPECT_EQ(read_price_list_dates_set(3, *enc::encode_payload(PriceListDatesSet{kA, 5, {}}))
                  ->effective_from,
              5u);
    EXPECT_EQ(read_price_list_category_rule(
                  1, *enc::encode_payload(PriceListCategoryRuleSet{kA, kB, types::Rate(10)}))
                  ->pct_off,
              types::Rate(10));

    const enc::Bytes deactivated = *enc::encode_payload(PriceListDeactivated{kB});
    EXPECT_EQ(read_price_list_deactivated(2, deactivated), PriceListDeactivated{kB});
    struct Bad {
        enc::Result<bool> read;
        std::string error;
    };
    const Bad bads[] = {
        {outcome(read_price_list_deactivated(0, deactivated)),
         "sal.price_list.deactivated: no reader for v0"},
        {outcome(read_price_list_item_set(1, hex("01 02 01 03 02"))),
         "sal.price_list.item_set: invalid option tag 2"},
        {outcome(read_price_list_dates_set(1, hex("01 01 80"))),
         "sal.price_list.dates_set: unexpected end of input"},
        {outcome(read_price_list_updated(0, hex("01 00 00 00"))),
         "sal.price_list.updated: no reader for v0"},
        {outcome(read_price_list_category_rule(1, hex("01"))),
         "sal.price_list.category_rule_set: unexpected end of input"},
    };
    for (const Bad& b : bads) {
        SCOPED_TRACE(b.error);
        ASSERT_FALSE(b.read.has_value());
        EXPECT_EQ(b.read.error().message, b.error);
    }
}

ReportSchedule schedule(std::uint64_t active_from) {
    return ReportSchedule{kA,   "sales.daily_summary", "{}", ChannelKind::Email, "a@b", "07:30",
                          0x1F, device_of(0x11),       true, active_from};
}

TEST(ReportScheduleReader, ReadsOnlyVersionOneInEitherLayout) {
    const ReportScheduleV1 earlier{
        kA,   "sales.daily_summary", "{}", ChannelKind::Email, "a@b", "07:30",
        0x1F, device_of(0x11),       true};
    const enc::Bytes earlier_bytes = *enc::encode_payload(earlier);
    const enc::Bytes current_bytes = *enc::encode_payload(schedule(1'700'000'000'000));
    EXPECT_EQ(read_report_schedule(1, earlier_bytes), schedule(0));
    EXPECT_EQ(read_report_schedule(1, current_bytes), schedule(1'700'000'000'000));
    expect_round_trip(earlier);

    struct Bad {
        std::uint16_t version;
        enc::Bytes bytes;
        std::string error;
    };
    const Bad bads[] = {
        {2, current_bytes, "rep.schedule.set: no reader for v2"},
        {0, current_bytes, "rep.schedule.set: no reader for v0"},
        {1, concat({current_bytes, hex("00")}), "rep.schedule.set: a v1 payload that doesn't read"},
    };
    for (const Bad& b : bads) {
        SCOPED_TRACE(b.error);
        const auto read = read_report_schedule(b.version, b.bytes);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().message, b.error);
    }
}

PricedSalesLine priced_line(std::optional<CataloguePrice> catalogue_price) {
    SalesLineIn in;
    in.line_id = id(40);
    in.item_id = id(41);
    in.description = "Rice 5kg";
    in.qty = types::Qty(2000);
    in.unit_price = Money(5'000);
    in.tax_class_id = id(2001);
    in.source_line_id = id(39);
    in.disposition = CreditDisposition::Restock;
    in.catalogue_price = catalogue_price;
    return PricedSalesLine{in,
                           1,
                           Money(10'000),
                           Money(0),
                           Money(1'500),
                           Money(11'500),
                           types::Rate(0),
                           types::Qty(2000),
                           Money(3'000)};
}

CreditNoteIssued credit_note(std::optional<CataloguePrice> catalogue_price) {
    CreditNoteIssued note;
    note.id = id(30);
    note.alloc = NumberAlloc{"CN-A-0001", "", 1};
    note.doc_date = 1'700'000'000'000;
    note.invoice_id = id(20);
    note.party_id = id(4001);
    note.header.credit = CreditHeader{id(20), CreditReason::Damaged};
    note.lines = {priced_line(catalogue_price)};
    note.totals = DocTotals{Money(10'000), Money(0), Money(1'500), Money(11'500)};
    note.tax.per_line = {Money(1'500)};
    note.tax.total = Money(1'500);
    note.movements = {StockMovement{id(50), id(41), types::Qty(2000), Money(3'000),
                                    MovementType::SaleReturn, id(30), id(40)}};
    note.settlement = credit_settlement::Refund{CustomerPaymentMethod::BankTransfer};
    note.refund_id = id(60);
    return note;
}

// The earlier layout of the same note: its line input stops before the catalogue price.
CreditNoteIssuedV1 earlier_note() {
    const CreditNoteIssued now = credit_note(std::nullopt);
    CreditNoteIssuedV1 old;
    old.id = now.id;
    old.alloc = now.alloc;
    old.doc_date = now.doc_date;
    old.invoice_id = now.invoice_id;
    old.party_id = now.party_id;
    old.header = now.header;
    const SalesLineIn& in = now.lines[0].line;
    const PricedSalesLine& p = now.lines[0];
    old.lines = {PricedSalesLineV1{
        SalesLineInV1{in.line_id, in.item_id, in.description, in.qty, in.unit_id, in.unit_factor,
                      in.unit_text, in.unit_price, in.discount, in.tax_class_id, in.is_service,
                      in.note, in.price_overridden, in.source_line_id, in.disposition},
        p.line_no, p.gross, p.discount, p.tax, p.total, p.discount_rate, p.base_qty, p.unit_cost}};
    old.totals = now.totals;
    old.tax = now.tax;
    old.movements = now.movements;
    old.settlement = now.settlement;
    old.refund_id = now.refund_id;
    return old;
}

TEST(CreditNoteReader, ReadsTheEarlierLayoutFirstThenTheCurrentOne) {
    const enc::Bytes earlier = *enc::encode_payload(earlier_note());
    const CreditNoteIssued priced = credit_note(CataloguePrice{id(90), 3, 1});
    const enc::Bytes current = *enc::encode_payload(priced);
    // The current line adds the catalogue price: its presence byte and three fields.
    EXPECT_EQ(current.size(), earlier.size() + 4);

    EXPECT_EQ(read_credit_note_issued(kCreditNoteIssuedKind, earlier), credit_note(std::nullopt));
    EXPECT_EQ(upgrade_credit_note_record(earlier_note()), credit_note(std::nullopt));
    EXPECT_EQ(read_credit_note_issued(kCreditNoteIssuedKind, current), priced);
    const auto extra = read_credit_note_issued(kCreditNoteIssuedKind, concat({current, hex("00")}));
    ASSERT_FALSE(extra);
    EXPECT_EQ(extra.error().message, "sal.credit_note.issued: a v1 payload that doesn't read");

    expect_round_trip(priced);
    expect_round_trip(earlier_note());
    const enc::RegisteredRecord* record = enc::find_record(typeid(CreditNoteIssued));
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record->check_version_1, nullptr);
    EXPECT_THAT(*enc::to_json_text(priced),
                ::testing::HasSubstr(R"("settlement":{"Refund":{"method":"BankTransfer"}})"));
    EXPECT_THAT(*enc::to_json_text(CreditSettlement{credit_settlement::KeepAsCredit{}}),
                ::testing::StrEq(R"("KeepAsCredit")"));
}

}  // namespace
}  // namespace vilo::core::records::testing
