// The accountant external map and its projection, the opening confirmation's operation, the
// receivable credit line, the document kind lookup and the category sales drop item.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin_test_support.h"
#include "doc_test_db.h"
#include "records_test_util.h"
#include "vilo-core/acc/external_map.h"
#include "vilo-core/acc/posting.h"
#include "vilo-core/doc/document_lookups.h"
#include "vilo-core/rep/category_attention.h"
#include "vilo-types/encoding/json_io.h"

namespace vilo::core::acc {
namespace {

using admin_testing::apply_op;
using admin_testing::kStart;
using admin_testing::op_at;
using engine::CoreError;
using engine::testing::rows_of;
using records::ExternalMapSet;
using records::ExternalMapTarget;
using records::testing::concat;
using records::testing::hex;
namespace map_subject = records::map_subject;
namespace enc = types::encoding;

TEST(ExternalMapRecord, CompactForm) {
    const ExternalMapSet party{ExternalMapTarget::Xero, map_subject::Party{types::Id(300)}, "Kamal",
                               std::string("Debtors")};
    EXPECT_EQ(enc::encode_payload(party), hex("02 01 AC02 05 4B616D616C 01 07 44656274 6F7273"));
    EXPECT_EQ(enc::to_json_text(party),
              R"({"target":"Xero","subject":{"Party":"0000000000000000000000009C"},)"
              R"("external_name":"Kamal","external_group":"Debtors"})");
    records::testing::expect_round_trip(party);
    for (const auto& [bytes, what] : {std::pair{hex("03 00 01 00 00"), "target 3"},
                                      std::pair{hex("00 02 01 00 00"), "subject 2"},
                                      std::pair{hex("00 00 01 00 02"), "option byte 2"}}) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(enc::read_payload<ExternalMapSet>(records::kExternalMapSetKind, 1, bytes));
    }
}

class ExternalMap : public ::testing::Test {
  protected:
    void apply(const ExternalMapSet& mapping, std::uint64_t wall) {
        auto done = apply_op(projection_, pc_.connection, op_at(kExternalMapSetOp, mapping, wall));
        ASSERT_TRUE(done) << done.error().message();
        EXPECT_EQ(*done, engine::ProjectionOutcome::applied());
    }
    std::vector<std::string> rows() {
        return rows_of(pc_.connection,
                       "SELECT target, subject_kind, hex(subject_id), external_name, "
                       "external_group FROM acc_external_map ORDER BY target, subject_id");
    }

    engine::testing::TestPc pc_ = admin_testing::shop_pc();
    const ExternalMapProjection projection_;
};

TEST_F(ExternalMap, TheLaterClockWinsTheWholeRowInEitherOrder) {
    const ExternalMapSet grouped{ExternalMapTarget::Tally, map_subject::Account{types::Id(7)},
                                 "Sales A/c", std::string("Income")};
    const ExternalMapSet later{ExternalMapTarget::Tally, map_subject::Party{types::Id(7)}, "Kamal",
                               std::nullopt};
    const std::vector<std::string> expected = {
        "tally|party|00000000000000000000000000000007|Kamal|NULL"};
    apply(grouped, kStart);
    apply(later, kStart + 1);
    EXPECT_EQ(rows(), expected);
    apply(grouped, kStart);
    EXPECT_EQ(rows(), expected);

    auto other = admin_testing::shop_pc(9);
    ASSERT_TRUE(
        apply_op(projection_, other.connection, op_at(kExternalMapSetOp, later, kStart + 1)));
    ASSERT_TRUE(apply_op(projection_, other.connection, op_at(kExternalMapSetOp, grouped, kStart)));
    EXPECT_EQ(rows_of(other.connection,
                      "SELECT target, subject_kind, hex(subject_id), external_name, "
                      "external_group FROM acc_external_map"),
              expected);
}

TEST_F(ExternalMap, OneRowPerProgramAndSubject) {
    apply({ExternalMapTarget::Tally, map_subject::Account{types::Id(7)}, "Cash", std::nullopt},
          kStart);
    apply({ExternalMapTarget::Xero, map_subject::Account{types::Id(7)}, "100 Cash", std::nullopt},
          kStart);
    apply({ExternalMapTarget::Qbo, map_subject::Account{types::Id(8)}, "Bank", std::nullopt},
          kStart);
    EXPECT_EQ(rows().size(), 3u);

    oplog::Envelope zero =
        op_at(kExternalMapSetOp,
              ExternalMapSet{ExternalMapTarget::Qbo, map_subject::Account{types::Id(8)}, "x", {}},
              kStart);
    zero.schema_ver = 0;
    EXPECT_EQ(apply_op(projection_, pc_.connection, zero).error(),
              CoreError::encoding("acc.external_map.set: no reader for v0"));

    auto tx = store::Transaction::begin(pc_.connection);
    auto ctx = engine::testing::test_context(pc_.connection);
    ASSERT_TRUE(projection_.reset(ctx));
    ASSERT_TRUE(tx->commit());
    EXPECT_TRUE(rows().empty());
}

TEST(OpeningConfirmed, TheOperationCarriesTheRecord) {
    const records::OpeningConfirmed record{
        "2024-04-01",
        {types::Money(1), types::Money(2), types::Money(3), types::Money(4), types::Money(-5),
         types::Money(6), types::Money(7)},
        types::Money(-1),
        "first year"};
    const auto draft = encode_opening_confirmed(record);
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->kind, &kOpeningConfirmedOp);
    EXPECT_EQ(kOpeningConfirmedOp.permission, "acc.opening.edit");
    EXPECT_EQ(draft->payload,
              concat({hex("0A"), enc::Bytes{'2', '0', '2', '4', '-', '0', '4', '-', '0', '1'},
                      hex("02 04 06 08 09 0C 0E 01 0A"),
                      enc::Bytes{'f', 'i', 'r', 's', 't', ' ', 'y', 'e', 'a', 'r'}}));
    types::encoding::TreeSink tree;
    ASSERT_TRUE(kOpeningConfirmedOp.describe("acc.opening.confirmed", 1, draft->payload, tree));
    EXPECT_EQ(std::move(tree).finish()->dump(),
              R"({"as_of":"2024-04-01","components":{"cash":1,"bank":2,"stock":3,)"
              R"("receivables":4,"payables":-5,"other_assets":6,"other_liabilities":7},)"
              R"("capital":-1,"notes":"first year"})");
}

TEST(ReceivableCreditLine, CreditsTheGrossTotalToTheParty) {
    const PostingLine full = receivable_credit_line({types::Id(70), "CN-1", types::Money(11'500)});
    EXPECT_EQ(full, (PostingLine{types::Id(70), PostingRole::Receivable, "CN-1", types::Money(0),
                                 types::Money(11'500)}));
    EXPECT_EQ(
        receivable_credit_line({std::nullopt, std::nullopt, types::Money(0)}),
        (PostingLine{std::nullopt, PostingRole::Receivable, "", types::Money(0), types::Money(0)}));

    // An issued credit note of 115.00 with 15.00 tax: the returned revenue and its tax on the
    // debit side, then this line, and the entry balances.
    const std::vector<PostingLine> entry = {
        {std::nullopt, PostingRole::SalesReturns, "CN-1", types::Money(10'000), types::Money(0)},
        {std::nullopt, PostingRole::TaxPayable, "CN-1", types::Money(1'500), types::Money(0)},
        full};
    std::int64_t debit = 0;
    std::int64_t credit = 0;
    for (const PostingLine& line : entry) {
        debit += line.debit.raw();
        credit += line.credit.raw();
    }
    EXPECT_EQ(debit, 11'500);
    EXPECT_EQ(credit, 11'500);
}

TEST(DocumentKind, IsReadAsStoredAndNeverEmpty) {
    auto c = doc::testing::open_doc_db();
    ASSERT_TRUE(c.exec(
        "INSERT INTO documents(id, doc_type, device_id, status, status_rank, doc_date, currency, "
        "version_hlc) VALUES (x'00000000000000000000000000000001', 'quotation', x'', "
        "'converted', 80, 0, 'LKR', x''), (x'00000000000000000000000000000002', 'sales_order', "
        "x'', 'converted', 1, 0, 'LKR', x'')"));
    EXPECT_EQ(doc::read_doc_type(c, types::Id(1)).value(), "quotation");
    EXPECT_EQ(doc::read_doc_type(c, types::Id(2)).value(), "sales_order");
    const auto missing = doc::read_doc_type(c, types::Id(3));
    ASSERT_FALSE(missing);
    ASSERT_TRUE(missing.error().is<CoreError::Sqlite>());
}

TEST(CategoryDrop, AnItemFromSixteenPercentDown) {
    const auto march = *types::CalendarDate::parse("2024-03-10");
    const auto item = rep::category_down_item("Rice", types::Money(1000), types::Money(840), march);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->key, "rep-att-category-down");
    EXPECT_EQ(item->area, "rep");
    EXPECT_EQ(item->level, 1);
    EXPECT_EQ(item->route, "vilo://rep/report/sales.by_item?group=category&range=mtd");
    EXPECT_EQ(item->args, (std::vector<std::pair<std::string, std::string>>{
                              {"category", "Rice"}, {"pct", "16"}, {"month", "March"}}));
    EXPECT_FALSE(rep::category_down_item("Rice", types::Money(1000), types::Money(841), march));
    EXPECT_FALSE(rep::category_down_item("Rice", types::Money(1000), types::Money(1500), march));
    const auto all_gone = rep::category_down_item("Tea", types::Money(3), types::Money(-3),
                                                  *types::CalendarDate::parse("2024-12-01"));
    ASSERT_TRUE(all_gone);
    EXPECT_EQ(all_gone->args[1].second, "200");
    EXPECT_EQ(all_gone->args[2].second, "December");
}

}  // namespace
}  // namespace vilo::core::acc
