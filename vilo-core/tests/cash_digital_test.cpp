// Matching QR and mobile-money payments: events, settlement from all of them, the document
// lookups and the digital attention items.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cash_test_support.h"
#include "vilo-core/csh/digital_matching.h"
#include "vilo-core/records/digital_payment_events.h"

namespace vilo::core::csh {
namespace {

using cash_testing::count;
using cash_testing::op_by;
using cash_testing::refusal;
using cash_testing::rows_of;
using records::DigitalOutcome;

class Digital : public ::testing::Test {
  protected:
    void document(std::uint64_t id, const char* type, const char* status,
                  const char* number = nullptr) {
        ASSERT_TRUE(c.execute(
            "INSERT OR REPLACE INTO documents(id, doc_type, number, device_id, status, "
            "status_rank,\n"
            "    doc_date, currency, version_hlc) VALUES (?1, ?2, ?4, x'', ?3, 1, 0, 'LKR', x'')",
            types::Id(id), type, status, number));
    }
    // The payment row as the sale's apply records it, then settled as the sale's apply does.
    void payment(std::uint64_t id, std::uint64_t document_id, std::uint64_t received_ms,
                 const char* reference = nullptr) {
        ASSERT_TRUE(c.execute(
            "INSERT OR IGNORE INTO digital_payments(id, account_id, provider_kind, method,\n"
            "    reference, amount, currency, source_doc_id, received_hlc, status, status_rank)\n"
            "    VALUES (?1, ?2, 'qr', 'qr', ?3, 500, 'LKR', ?4, ?5, 'unmatched', 10)",
            types::Id(id), money::kDigitalPayments, reference, types::Id(document_id),
            types::Hlc{received_ms, 0, types::DeviceId{}}));
        ASSERT_TRUE(csh_digital_for_document(c, types::Id(document_id)));
    }
    void matched(std::uint64_t pay, std::uint64_t at, const char* ref, const char* note = "n") {
        apply(op_by(kDigitalMatchedOp,
                    records::DigitalMatched{
                        types::Id(pay), ref ? std::optional<std::string>(ref) : std::nullopt, note},
                    at));
    }
    void disputed(std::uint64_t pay, std::uint64_t at) {
        apply(op_by(kDigitalDisputedOp, records::DigitalDisputed{types::Id(pay), "why"}, at));
    }
    void resolved(std::uint64_t pay, std::uint64_t at, DigitalOutcome outcome,
                  std::optional<std::uint64_t> expense = {}) {
        apply(op_by(
            kDigitalResolvedOp,
            records::DigitalResolved{types::Id(pay), outcome,
                                     expense ? std::optional(types::Id(*expense)) : std::nullopt},
            at));
    }
    void apply(const oplog::Envelope& op) {
        const auto outcome = admin_testing::apply_op(projection, c, op);
        ASSERT_TRUE(outcome) << outcome.error().message();
        EXPECT_EQ(*outcome, engine::ProjectionOutcome::applied());
    }
    // status|rank|reference|note|conflict clock milliseconds
    std::string state(std::uint64_t pay) {
        const auto rows = rows_of(c,
                                  "SELECT status, status_rank, provider_txn_ref, note,\n"
                                  "    CASE WHEN conflict_hlc IS NULL THEN '-' ELSE "
                                  "lower(substr(hex(conflict_hlc), 1, 16)) END\n"
                                  "FROM digital_payments WHERE id = x'" +
                                      types::hex_encode(types::Id(pay).bytes()) + "'");
        return rows.empty() ? "absent" : rows.front();
    }
    static std::string clock_hex(std::uint64_t ms) {
        return types::hex_encode(types::encode_hlc(types::Hlc{ms, 0, types::DeviceId{}}))
            .substr(0, 16);
    }

    const DigitalProjection projection;
    cash_testing::TestPc pc = cash_testing::cash_pc();
    store::Connection& c = pc.connection;
};

TEST_F(Digital, TheStatusFollowsTheHighestRankedEventWhateverTheirOrder) {
    document(1, "pos_receipt", "issued");
    for (std::uint64_t p = 11; p <= 15; ++p) {
        payment(p, 1, 100);
    }
    matched(11, 300, "TX-1");
    disputed(11, 200);
    disputed(12, 200);
    matched(12, 300, "TX-2", "seen");
    matched(13, 200, "TX-old", "old");
    matched(13, 300, nullptr, "new");
    resolved(14, 200, DigitalOutcome::Refunded);
    resolved(14, 300, DigitalOutcome::Matched);
    EXPECT_EQ(state(11), "disputed|30|TX-1|n|-");
    EXPECT_EQ(state(12), "disputed|30|TX-2|seen|-");
    EXPECT_EQ(state(13), "matched|20|NULL|new|-");
    EXPECT_EQ(state(14), "resolved|40|NULL|NULL|-");
    EXPECT_EQ(state(15), "unmatched|10|NULL|NULL|-");
}

TEST_F(Digital, WriteOffsFollowTheirExpenseAndTwoLiveOnesAreAConflict) {
    document(1, "pos_receipt", "issued");
    document(50, "expense", "posted");
    document(51, "expense", "posted");
    payment(11, 1, 100);
    disputed(11, 200);
    resolved(11, 300, DigitalOutcome::WrittenOff, 50);
    EXPECT_EQ(state(11), "resolved|40|NULL|NULL|-");
    EXPECT_TRUE(csh_digital_has_events(c, types::Id(1)).value());
    resolved(11, 400, DigitalOutcome::WrittenOff, 51);
    EXPECT_EQ(state(11), "resolved|40|NULL|NULL|" + clock_hex(400));
    // Cancelling either expense clears the mark; cancelling both drops back to disputed.
    document(51, "expense", "cancelled");
    ASSERT_TRUE(csh_digital_for_expense(c, types::Id(51)));
    EXPECT_EQ(state(11), "resolved|40|NULL|NULL|-");
    document(50, "expense", "cancelled");
    ASSERT_TRUE(csh_digital_for_expense(c, types::Id(50)));
    EXPECT_EQ(state(11), "disputed|30|NULL|NULL|-");
    EXPECT_FALSE(csh_digital_has_events(c, types::Id(1)).value());
    // A write-off without an expense stays live.
    resolved(11, 500, DigitalOutcome::WrittenOff);
    EXPECT_TRUE(csh_digital_has_events(c, types::Id(1)).value());
}

TEST_F(Digital, AVoidedSaleVoidsItsPaymentsAndALiveWriteOffOnThemIsAConflict) {
    document(1, "pos_receipt", "issued");
    document(2, "pos_receipt", "issued");
    payment(11, 1, 100);
    payment(21, 2, 100);
    matched(11, 200, "TX");
    resolved(21, 300, DigitalOutcome::WrittenOff);
    for (const char* status : {"voided", "cancelled"}) {
        document(1, "pos_receipt", status);
        document(2, "customer_payment", status);
        ASSERT_TRUE(csh_digital_for_document(c, types::Id(1)));
        ASSERT_TRUE(csh_digital_for_document(c, types::Id(2)));
        EXPECT_EQ(state(11), "void|9|TX|n|-") << status;
        EXPECT_EQ(state(21), "void|9|NULL|NULL|" + clock_hex(300)) << status;
    }
}

TEST_F(Digital, EventsBeforeTheirPaymentAreKeptAndSettleItWhenItArrives) {
    disputed(11, 200);
    disputed(11, 200);  // the same operation again
    EXPECT_EQ(state(11), "absent");
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM digital_events"), 1);
    document(1, "pos_receipt", "issued");
    payment(11, 1, 100);
    EXPECT_EQ(state(11), "disputed|30|NULL|NULL|-");
    EXPECT_EQ(rows_of(c, "SELECT lower(hex(id)) FROM digital_events"),
              std::vector<std::string>{types::hex_encode(
                  digital_event_id(types::Id(11),
                                   op_by(kDigitalDisputedOp, records::DigitalDisputed{}, 200).hlc)
                      .bytes())});
}

TEST_F(Digital, PayloadsThatDoNotReadAreRefused) {
    auto op = op_by(kDigitalResolvedOp, records::DigitalResolved{types::Id(1)}, 10);
    op.payload.at(op.payload.size() - 2) = 3;  // the outcome's index
    EXPECT_NE(refusal(admin_testing::apply_op(projection, c, op)).find("csh.digital.resolved: "),
              std::string::npos);
    op.schema_ver = 0;
    EXPECT_EQ(refusal(admin_testing::apply_op(projection, c, op)),
              "encoding: csh.digital.resolved: no reader for v0");
}

TEST_F(Digital, AttentionToOldUnmatchedDisputedAndConflictingPayments) {
    const std::int64_t now = 1'000'000'000;
    document(1, "pos_receipt", "issued", "R-7");
    payment(11, 1, now - kDigitalOldMs - 1);
    payment(12, 1, now - kDigitalOldMs);  // exactly at the cutoff: not old
    ASSERT_TRUE(
        c.execute("UPDATE digital_payments SET received_hlc = NULL WHERE id = ?1", types::Id(12)));
    payment(13, 1, now - kDigitalOldMs);
    payment(14, 1, 5, "  ");
    payment(15, 9, 5, " Ref-1 ");
    payment(16, 9, 5);
    EXPECT_EQ(csh_digital_unmatched_before(c, now - kDigitalOldMs).value(), 4u);
    EXPECT_EQ(csh_digital_unmatched_before(c, 0).value(), 0u);
    for (std::uint64_t p : {14, 15, 16}) {
        resolved(p, 300 + p, DigitalOutcome::WrittenOff);
        resolved(p, 400 + p, DigitalOutcome::WrittenOff);
    }
    disputed(13, 1000);
    std::vector<std::string> items;
    const auto listed = csh_digital_attention(c, now);
    ASSERT_TRUE(listed);
    for (const auto& item : *listed) {
        items.push_back(item.key + " " + item.args.at(0).first + "=" + item.args.at(0).second +
                        " " + (item.count ? std::to_string(*item.count) : "-") + " " +
                        std::to_string(item.level) + " " + item.route);
    }
    EXPECT_EQ(
        items,
        (std::vector<std::string>{
            "csh-att-digital-unmatched-old count=1 1 1 vilo://csh/digital?filter=unmatched",
            "csh-att-digital-disputed count=1 1 1 vilo://csh/digital?filter=disputed",
            "csh-att-digital-conflict payment=R-7 - 0 vilo://csh/digital/" + types::Id(14).text(),
            "csh-att-digital-conflict payment=Ref-1 - 0 vilo://csh/digital/" + types::Id(15).text(),
            "csh-att-digital-conflict payment= - 0 vilo://csh/digital/" + types::Id(16).text()}));
    ASSERT_TRUE(c.exec("DELETE FROM digital_payments"));
    EXPECT_EQ(csh_digital_attention(c, now).value(), attention::Items{});
}

}  // namespace
}  // namespace vilo::core::csh
