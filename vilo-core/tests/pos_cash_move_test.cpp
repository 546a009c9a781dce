// Cash moves and drawer openings of a till's shift, and the journal of a cash move.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cash_test_support.h"
#include "session_test_support.h"
#include "vilo-core/pos/cash_moves.h"
#include "vilo-core/pos/shift_open_close.h"
#include "vilo-core/pos/shift_projection.h"
#include "vilo-core/session/sign_in.h"

namespace vilo::core::pos {
namespace {

using cash_testing::as;
using cash_testing::count;
using cash_testing::kCashier;
using cash_testing::kManager;
using cash_testing::kOwner;
using cash_testing::op_by;
using cash_testing::refusal;
using cash_testing::rows_of;
using records::CashDirection;

class CashMoves : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(c.execute("UPDATE users SET pin_hash = ?1 WHERE id = ?2",
                              testing::quick_hash("2468"), kManager));
    }
    perm::OverrideProof approval(const std::string& key) {
        auto made = session::verify_approver_pin(*pc.engine, c, kManager, key,
                                                 session::SecretAttempt("2468"));
        EXPECT_TRUE(made) << made.error().message();
        return *made;
    }
    void open_shift() {
        ASSERT_TRUE(
            pos_open_shift(*pc.engine, c, as(kCashier), types::Money(0), std::nullopt, 2024, 3));
    }
    std::expected<CashMoveDone, engine::CoreError> move(
        CashDirection direction, std::int64_t amount, std::string category = "other",
        std::vector<perm::OverrideProof> approvals = {}) {
        return pos_cash_move(*pc.engine, c, as(kCashier),
                             CashMoveInput{direction, types::Money(amount), std::move(category),
                                           std::nullopt, 2024, 3},
                             approvals);
    }

    cash_testing::TestPc pc = cash_testing::cash_pc();
    store::Connection& c = pc.connection;
};

TEST_F(CashMoves, ChecksRunShiftAmountCategoryThenRightAndLimit) {
    EXPECT_TRUE(move(CashDirection::In, 0).error().is<engine::CoreError::NoOpenShift>());
    open_shift();
    EXPECT_EQ(refusal(move(CashDirection::In, 0)), "enter an amount");
    EXPECT_EQ(refusal(move(CashDirection::In, -5, "bogus")), "enter an amount");
    for (const char* category : {"Other", " other", "float top up", ""}) {
        EXPECT_EQ(refusal(move(CashDirection::In, 1, category)), "choose a category") << category;
    }
    ASSERT_TRUE(move(CashDirection::In, 1, "bank_deposit"));
    ASSERT_TRUE(move(CashDirection::Out, 500000, "petty_expense"));
    const auto over = move(CashDirection::Out, 500001);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error(), engine::CoreError(engine::CoreError::NeedsOverride{
                                "pos.cash_move.max_amount", 500000}));
    // An approval of another key, or of the cashier for herself, does not count.
    EXPECT_FALSE(move(CashDirection::Out, 500001, "other", {approval("pos.drawer.no_sale")}));
    const auto approved = move(CashDirection::Out, 500001, "owner_withdrawal",
                               {approval("pos.cash_move.max_amount")});
    ASSERT_TRUE(approved) << approved.error().message();
    // The approver travels in the operation, as its audit details show.
    EXPECT_EQ(rows_of(c,
                      "SELECT json_extract(details_json, '$.override_by') FROM audit_log\n"
                      "    WHERE action = 'pos.shift.cash_moved' ORDER BY seq"),
              (std::vector<std::string>{"NULL", "NULL", kManager.text()}));
}

TEST_F(CashMoves, AMoveIsARowAndAMovementSharingItsId) {
    open_shift();
    const auto out = move(CashDirection::Out, 20000, "petty_expense");
    ASSERT_TRUE(out) << out.error().message();
    EXPECT_EQ(out->number, "CIO-A24-00001");
    EXPECT_EQ(rows_of(c,
                      "SELECT number, direction, amount, category, note, category_id,\n"
                      "    hex(user_id) FROM pos_cash_moves"),
              std::vector<std::string>{"CIO-A24-00001|out|20000|petty_expense|NULL|NULL|" +
                                       types::hex_encode(kCashier.bytes())});
    EXPECT_EQ(rows_of(c,
                      "SELECT m.kind, m.amount, m.id = p.id, m.document_id = p.id,\n"
                      "    m.account_id = s.register_account_id FROM money_movements m\n"
                      "    JOIN pos_cash_moves p JOIN pos_shifts s WHERE m.kind LIKE 'cash%'"),
              std::vector<std::string>{"cash_out|-20000|1|1|1"});
}

TEST_F(CashMoves, DrawerOpeningsNeedTheirRightsAndBookNothing) {
    EXPECT_TRUE(pos_open_drawer_no_sale(*pc.engine, c, as(kCashier), {})
                    .error()
                    .is<engine::CoreError::NoOpenShift>());
    EXPECT_EQ(refusal(pos_record_drawer_test(*pc.engine, c, as(kCashier))),
              "permission denied: adm.hardware.configure");
    ASSERT_TRUE(pos_record_drawer_test(*pc.engine, c, as(kManager)));
    open_shift();
    EXPECT_EQ(pos_open_drawer_no_sale(*pc.engine, c, as(kCashier), {}).error(),
              engine::CoreError(engine::CoreError::NeedsOverride{"pos.drawer.no_sale", {}}));
    ASSERT_TRUE(pos_open_drawer_no_sale(*pc.engine, c, as(kCashier),
                                        std::vector{approval("pos.drawer.no_sale")}));
    ASSERT_TRUE(pos_record_drawer_test(*pc.engine, c, as(kOwner)));
    EXPECT_EQ(rows_of(c,
                      "SELECT reason, shift_id IS (SELECT id FROM pos_shifts),\n"
                      "    hex(user_id) FROM pos_drawer_opens ORDER BY hlc"),
              (std::vector<std::string>{"test|0|" + types::hex_encode(kManager.bytes()),
                                        "no_sale|1|" + types::hex_encode(kCashier.bytes()),
                                        "test|1|" + types::hex_encode(kOwner.bytes())}));
    EXPECT_EQ(rows_of(c,
                      "SELECT hex(shift_id) FROM pos_drawer_opens WHERE reason = 'test'\n"
                      "    ORDER BY hlc LIMIT 1"),
              std::vector<std::string>{std::string(32, '0')});
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM money_movements"), 0);
}

TEST_F(CashMoves, AMoveArrivingBeforeItsShiftWaitsForIt) {
    const ShiftProjection projection;
    const types::Id shift(50);
    const auto moved =
        op_by(kCashMovedOp,
              records::CashMoved{types::Id(51), shift, "CIO-B-1", "", 1, CashDirection::In,
                                 types::Money(90), "other", std::nullopt, std::nullopt},
              2000, 6);
    EXPECT_EQ(admin_testing::apply_op(projection, c, moved).value(),
              engine::ProjectionOutcome::wait("shift:" + shift.text()));
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM pos_cash_moves"), 0);
}

TEST_F(CashMoves, TheJournalOfAMovePairsTheTillWithItsCategorysAccount) {
    open_shift();
    struct Case {
        CashDirection direction;
        const char* category;
        journal::AccountRef counter;
        const char* code;
    };
    using journal::AccountRef;
    using journal::PostingRole;
    const std::vector<Case> cases = {
        {CashDirection::In, "float_top_up", journal::system_account(1010), "cash_in"},
        {CashDirection::Out, "bank_deposit", journal::system_account(1100), "cash_out"},
        {CashDirection::Out, "petty_expense",
         AccountRef::of_role(PostingRole::UncategorisedExpense), "cash_out"},
        {CashDirection::Out, "owner_withdrawal", AccountRef::of_role(PostingRole::OwnerDrawings),
         "cash_out"},
        {CashDirection::In, "other", AccountRef::of_role(PostingRole::OtherIncome), "cash_in"},
        {CashDirection::Out, "other", AccountRef::of_role(PostingRole::UncategorisedExpense),
         "cash_out"},
    };
    const auto till_account =
        money::csh_register_account_of_device(c, pc.engine->device_id()).value().value();
    const journal::AccountRef till = journal::acc_money_account_code(c, till_account).value();
    EXPECT_EQ(till.kind, journal::AccountRef::Kind::Ledger);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.category);
        const auto done = move(k.direction, 250, k.category);
        ASSERT_TRUE(done) << done.error().message();
        const auto entry = acc_pos_cash_move_source(c, done->id, "UTC").value();
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->event_code, k.code);
        const bool in = k.direction == CashDirection::In;
        // The till's line first: debited for money in, credited for money out.
        const types::Money in_amount(in ? 250 : 0);
        const types::Money out_amount(in ? 0 : 250);
        EXPECT_EQ(
            cash_testing::lines_text(*entry),
            (std::vector{cash_testing::line_text({till, {}, "", in_amount, out_amount}),
                         cash_testing::line_text({k.counter, {}, "", out_amount, in_amount})}));
    }
    // A category outside the five is named for the posting map; a move that is not here, or
    // whose movement is not, gives nothing.
    const auto tips = move(CashDirection::In, 40, "other");
    ASSERT_TRUE(tips);
    ASSERT_TRUE(c.execute("UPDATE pos_cash_moves SET category = 'tips' WHERE id = ?1", tips->id));
    EXPECT_EQ(acc_pos_cash_move_source(c, tips->id, "UTC").value()->lines.at(1).account,
              journal::AccountRef::unresolved("cash:tips"));
    EXPECT_EQ(acc_pos_cash_move_source(c, types::Id(12345), "UTC").value(), std::nullopt);
    ASSERT_TRUE(c.execute("DELETE FROM money_movements WHERE id = ?1", tips->id));
    EXPECT_EQ(acc_pos_cash_move_source(c, tips->id, "UTC").value(), std::nullopt);
}

}  // namespace
}  // namespace vilo::core::pos
