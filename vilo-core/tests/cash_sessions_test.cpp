// Register sessions (floats, reviews, the sessions list), the day-end figures, the cash overview
// and the cash attention items.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cash_test_support.h"
#include "vilo-core/csh/cash_overview.h"
#include "vilo-core/csh/day_end.h"
#include "vilo-core/csh/register_sessions.h"
#include "vilo-core/pos/shift_open_close.h"
#include "vilo-core/pos_shift/shift_reads.h"

namespace vilo::core::csh {
namespace {

using cash_testing::as;
using cash_testing::balance;
using cash_testing::book;
using cash_testing::count;
using cash_testing::kCashier;
using cash_testing::kManager;
using cash_testing::kOwner;
using cash_testing::op_by;
using cash_testing::refusal;
using cash_testing::rows_of;
using money::AccountKind;

class RegisterSessions : public ::testing::Test {
  protected:
    // A shift row as the till's apply writes it; `closed_ms` 0 leaves it open.
    void shift(std::uint64_t id, const types::DeviceId& device, std::uint64_t opened_ms,
               std::uint64_t closed_ms = 0, std::optional<std::int64_t> difference = {}) {
        ASSERT_TRUE(c.execute(
            "INSERT INTO pos_shifts(id, number, device_id, register_account_id, opened_by,\n"
            "    opened_hlc, opening_float, status, status_rank, closed_hlc, difference)\n"
            "    VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, ?7, ?8, ?9, ?10)",
            types::Id(id), "S-" + std::to_string(id), device, types::Id(9000 + id), kCashier,
            types::Hlc{opened_ms, 0, device}, closed_ms ? "closed" : "open", closed_ms ? 2 : 1,
            closed_ms ? std::optional(types::Hlc{closed_ms, 0, device}) : std::nullopt,
            difference));
    }
    void review(std::uint64_t shift_id, bool reviewed, std::uint64_t at, const char* note = "") {
        ASSERT_TRUE(admin_testing::apply_op(
            projection, c,
            op_by(kShiftReviewedOp, records::ShiftReview{types::Id(shift_id), note, reviewed},
                  at)));
    }
    std::vector<std::string> numbers(const std::vector<RegisterSession>& sessions) {
        std::vector<std::string> out;
        for (const auto& s : sessions) {
            out.push_back(s.number);
        }
        return out;
    }

    const RegisterSessionProjection projection;
    cash_testing::TestPc pc = cash_testing::cash_pc();
    store::Connection& c = pc.connection;
    const types::DeviceId here = pc.engine->device_id();
    const types::DeviceId there = engine::testing::test_key(31).device_id();
};

TEST_F(RegisterSessions, TheReviewCommandChecksRightShiftStateAndNoteLength) {
    ASSERT_TRUE(
        pos::pos_open_shift(*pc.engine, c, as(kCashier), types::Money(0), std::nullopt, 2024, 3));
    const auto open_id = pos_shift::pos_find_open_shift(c, here).value()->id;
    const auto run = [&](const types::Id& user, const types::Id& shift_id, std::string note) {
        return csh_review_shift(*pc.engine, c, as(user), shift_id, note, true);
    };
    EXPECT_EQ(refusal(run(kManager, types::Id(404), "")), "permission denied: csh.shift.review");
    EXPECT_EQ(refusal(run(kOwner, types::Id(404), "")), "not found: shift");
    EXPECT_EQ(refusal(run(kOwner, open_id, "")), "csh-err-shift-open");
    ASSERT_TRUE(pos::pos_close_shift(*pc.engine, c, as(kCashier), types::Money(0), std::nullopt,
                                     std::nullopt, 9));
    std::string note;
    for (int i = 0; i < 500; ++i) {
        note += "\u0DC3";  // one Sinhala letter, three bytes
    }
    EXPECT_EQ(refusal(run(kOwner, open_id, "  " + note + "x ")), "csh-err-note-long");
    ASSERT_TRUE(run(kOwner, open_id, "  " + note + "  "));
    EXPECT_EQ(csh_shift_review_detail(c, open_id).value()->note, std::optional(note));
    ASSERT_TRUE(run(kOwner, open_id, " \u00a0 "));
    const auto detail = csh_shift_review_detail(c, open_id).value().value();
    EXPECT_EQ(detail.note, std::nullopt);
    EXPECT_TRUE(detail.reviewed);
    EXPECT_EQ(detail.device_code, "A");
    EXPECT_EQ(detail.opened_by_name, "Cara");
    EXPECT_EQ(detail.closed_at_ms.has_value(), true);
    EXPECT_EQ(csh_shift_review_detail(c, types::Id(404)).value(), std::nullopt);
}

TEST_F(RegisterSessions, TheLatestReviewWinsAndAReviewNeverWaitsForItsShift) {
    review(1, true, 3000, "late");
    review(1, false, 2000, "early");
    review(1, false, 3000, "same clock");
    EXPECT_EQ(rows_of(c, "SELECT note, reviewed FROM shift_reviews"),
              std::vector<std::string>{"late|1"});
    review(1, false, 4000, "cleared");
    EXPECT_EQ(rows_of(c, "SELECT note, reviewed, hex(reviewed_by) FROM shift_reviews"),
              std::vector<std::string>{"cleared|0|" + types::hex_encode(kOwner.bytes())});
}

TEST_F(RegisterSessions, FloatsWaitForTheirShiftAndBookASourceOnlyWithBothIds) {
    const types::Id shift_id(1);
    const std::string key = "shift:" + shift_id.text();
    const auto full = [&](std::optional<types::Id> source, std::optional<types::Id> movement,
                          std::uint64_t at) {
        return op_by(kFloatCountedOp,
                     records::FloatCounted{shift_id, types::Id(9001), types::Id(at),
                                           types::Money(-300), source, movement},
                     at);
    };
    EXPECT_EQ(
        admin_testing::apply_op(projection, c, full(types::Id(50), types::Id(51), 10)).value(),
        engine::ProjectionOutcome::wait(key));
    shift(1, here, 5);
    ASSERT_TRUE(admin_testing::apply_op(projection, c, full(types::Id(50), types::Id(51), 10)));
    ASSERT_TRUE(admin_testing::apply_op(projection, c, full(types::Id(50), std::nullopt, 20)));
    // A first-layout payload carries four fields and books the float alone.
    auto v1 = op_by(
        kFloatCountedOp,
        records::FloatCountedV1{shift_id, types::Id(9001), types::Id(30), types::Money(70)}, 30);
    v1.schema_ver = 1;
    ASSERT_TRUE(admin_testing::apply_op(projection, c, v1));
    v1.schema_ver = 0;
    EXPECT_EQ(refusal(admin_testing::apply_op(projection, c, v1)),
              "encoding: csh.register.float_counted: no reader for v0");
    EXPECT_EQ(rows_of(c, "SELECT kind, amount, at_ms FROM money_movements ORDER BY at_ms, kind"),
              (std::vector<std::string>{"float|-300|10", "float_source|300|10", "float|-300|20",
                                        "float|70|30"}));
}

TEST_F(RegisterSessions, TheListFiltersThenCutsItsPageAndCountsWhatPassed) {
    shift(1, here, 100, 200);
    shift(2, here, 300, 400);
    shift(3, there, 500);
    shift(4, there, 700, 800);
    review(2, true, 10);
    const auto list = [&](SessionFilter filter) {
        const auto page = csh_list_shift_reviews(c, filter).value();
        auto out = numbers(page.sessions);
        out.push_back("total " + std::to_string(page.total));
        return out;
    };
    EXPECT_EQ(list({}), (std::vector<std::string>{"S-4", "S-3", "S-2", "S-1", "total 4"}));
    EXPECT_EQ(list({300, 700, 0, 0, false}), (std::vector<std::string>{"S-3", "S-2", "total 2"}));
    EXPECT_EQ(list({{}, {}, 0, 0, true}), (std::vector<std::string>{"S-4", "S-1", "total 2"}));
    EXPECT_EQ(list({{}, {}, 2, 1, false}), (std::vector<std::string>{"S-3", "S-2", "total 4"}));
    EXPECT_EQ(list({{}, {}, 2, 9, false}), (std::vector<std::string>{"total 4"}));
    const auto open = csh_shift_review_detail(c, types::Id(3)).value().value();
    EXPECT_EQ(open.device_code, "");
    EXPECT_EQ(open.closed_at_ms, std::nullopt);
    EXPECT_EQ(open.opened_at_ms, 500u);
}

TEST_F(RegisterSessions, DayEndSumsEachAccountsDayByKindAndLeavesQuietAccountsOut) {
    const std::int64_t start = 1000;
    const std::int64_t end = 2000;
    const types::Id safe = cash_testing::make_account(pc, AccountKind::Safe, "Safe");
    const types::Id tin = cash_testing::make_account(pc, AccountKind::PettyCash, "Tin");
    const types::Id old = cash_testing::make_account(pc, AccountKind::Bank, "Old bank");
    cash_testing::make_account(pc, AccountKind::Safe, "Quiet");
    book(c, types::Id(1), safe, 500, "opening", 10);
    book(c, types::Id(2), safe, 100, "float", start);
    book(c, types::Id(3), safe, -100, "float", 1500);
    book(c, types::Id(4), safe, 0, "cash_in", 1600);
    book(c, types::Id(5), safe, 40, "transfer_in", 1700);
    book(c, types::Id(6), safe, -30, "transfer_out", 1800);
    book(c, types::Id(7), safe, 999, "sale", end);
    book(c, types::Id(8), safe, 777, "sale", std::nullopt);
    book(c, types::Id(9), tin, 250, "opening", 5);
    book(c, types::Id(10), old, -80, "bank_charge", 1200);
    AccountEdit off;
    off.name = "Old bank";
    off.active = false;
    ASSERT_TRUE(csh_update_money_account(*pc.engine, c, as(kOwner), old, off));
    shift(1, here, 100, start);
    shift(2, here, 1100, end - 1);
    shift(3, here, 1200, end);
    shift(4, here, 1300);
    ASSERT_TRUE(c.execute(
        "INSERT INTO documents(id, doc_type, device_id, status, status_rank, doc_date, currency,\n"
        "    total, version_hlc) VALUES (?1, 'money_transfer', x'', 'posted', 30, 1500, 'LKR', 1,\n"
        "    x''), (?2, 'money_transfer', x'', 'reversed', 80, 1500, 'LKR', 1, x''),\n"
        "    (?3, 'money_transfer', x'', 'posted', 30, 2000, 'LKR', 1, x'')",
        types::Id(60), types::Id(61), types::Id(62)));
    ASSERT_TRUE(c.execute(
        "INSERT INTO digital_payments(id, account_id, amount, status, status_rank) VALUES\n"
        "    (?1, x'', 5, 'unmatched', 10), (?2, x'', 5, 'matched', 20)",
        types::Id(70), types::Id(71)));
    ASSERT_TRUE(c.execute(
        "INSERT INTO cheques(id, payment_id, party_id, number, bank, branch, cheque_date, amount,\n"
        "    currency, hold_account_id, status, status_rank) VALUES\n"
        "    (?1, ?1, x'', '1', 'B', 'b', 0, 300, 'LKR', x'', 'in_hand', 10),\n"
        "    (?2, ?2, x'', '2', 'B', 'b', 0, 400, 'LKR', x'', 'void', 10)",
        types::Id(80), types::Id(81)));
    ASSERT_TRUE(
        c.execute("INSERT INTO cheque_events(id, cheque_id, kind, hlc, date) VALUES\n"
                  "    (?1, ?3, 'received', x'', 1100), (?2, ?4, 'received', x'', 1100),\n"
                  "    (?5, ?4, 'deposited', x'', 1900)",
                  types::Id(90), types::Id(91), types::Id(80), types::Id(81), types::Id(92)));

    const DayEndFigures day = csh_day_end_report(c, start, end).value();
    std::vector<std::string> accounts;
    for (const DayEndAccount& a : day.accounts) {
        std::string text = a.name + " " + std::to_string(a.opening.raw()) + ">" +
                           std::to_string(a.closing.raw()) + " in";
        for (const auto& [kind, sum] : a.ins) {
            text += " " + kind + ":" + std::to_string(sum.raw());
        }
        text += " out";
        for (const auto& [kind, sum] : a.outs) {
            text += " " + kind + ":" + std::to_string(sum.raw());
        }
        accounts.push_back(text);
    }
    EXPECT_EQ(accounts,
              (std::vector<std::string>{
                  "Safe 500>510 in float:100 transfer_in:40 out float:-100 transfer_out:-30",
                  "Tin 250>250 in out", "Old bank 0>-80 in out bank_charge:-80"}));
    EXPECT_EQ(day.opening_total, types::Money(750));
    EXPECT_EQ(day.in_total, types::Money(140));
    EXPECT_EQ(day.out_total, types::Money(-210));
    EXPECT_EQ(day.closing_total, types::Money(680));
    EXPECT_EQ(numbers(day.sessions_closed), (std::vector<std::string>{"S-2", "S-1"}));
    EXPECT_EQ(day.transfers, 1u);
    EXPECT_EQ(day.unmatched_digital, 1u);
    EXPECT_EQ(day.cheques_received, (CountAndSum{1, types::Money(300)}));
    EXPECT_EQ(day.cheques_deposited, (CountAndSum{1, types::Money(400)}));
    EXPECT_EQ(day.cheques_bounced, (CountAndSum{0, types::Money(0)}));
    EXPECT_EQ(csh_day_end_report(c, 5000, 6000).value().unmatched_digital, 1u);
}

TEST_F(RegisterSessions, TheOverviewCountsActiveAccountsOnly) {
    const types::Id safe = cash_testing::make_account(pc, AccountKind::Safe, "Safe");
    const types::Id bank = cash_testing::make_account(pc, AccountKind::Bank, "Bank");
    book(c, types::Id(1), safe, 900, "opening", 10);
    book(c, types::Id(2), bank, 4000, "opening", 20);
    book(c, types::Id(3), bank, -5, "bank_charge", std::nullopt);
    AccountEdit off;
    off.name = "Safe";
    off.active = false;
    ASSERT_TRUE(csh_update_money_account(*pc.engine, c, as(kOwner), safe, off));
    ASSERT_TRUE(money::csh_insert_register_account(c, types::Id(50), "Register A", "LKR", here));
    book(c, types::Id(4), types::Id(50), 120, "float", 30);
    ASSERT_TRUE(c.execute(
        "INSERT INTO documents(id, doc_type, device_id, status, status_rank, doc_date, currency,\n"
        "    total, version_hlc) VALUES (?1, 'expense', x'', 'posted', 30, 100, 'LKR', 70, x''),\n"
        "    (?2, 'expense', x'', 'posted', 30, 99, 'LKR', 5, x''),\n"
        "    (?3, 'money_transfer', x'', 'posted', 30, 200, 'LKR', 33, x'')",
        types::Id(60), types::Id(61), types::Id(62)));
    ASSERT_TRUE(c.execute(
        "INSERT INTO issued_cheques(id, payment_id, party_id, account_id, number, payee,\n"
        "    cheque_date, amount, currency, hlc, status, status_rank) VALUES\n"
        "    (?1, x'', x'', x'', '1', 'P', 0, 60, 'LKR', x'', 'presented', 20),\n"
        "    (?2, x'', x'', x'', '2', 'P', 0, 70, 'LKR', x'', 'cleared', 30)",
        types::Id(70), types::Id(71)));
    const CashOverview o = csh_overview_figures(c, 100).value();
    EXPECT_EQ(o.cash_in_hand, types::Money(120));
    EXPECT_FALSE(o.has_safe);
    EXPECT_EQ(o.register_count, 1u);
    EXPECT_EQ(o.bank_balance, types::Money(3995));
    EXPECT_EQ(o.bank_account_count, 2u);  // with the seeded bank-to-match account
    EXPECT_EQ(o.expenses_month_count, 1u);
    EXPECT_EQ(o.expenses_month_total, types::Money(70));
    EXPECT_EQ(o.transfers_month_total, types::Money(33));
    EXPECT_EQ(o.issued_outstanding_count, 1u);
    EXPECT_EQ(o.issued_outstanding_total, types::Money(60));
    ASSERT_EQ(o.recent.size(), 4u);
    EXPECT_EQ(o.recent.front().account_name, "Register A");
    EXPECT_EQ(o.recent.back().at_ms, 0);
    EXPECT_EQ(o.recent.back().kind, "bank_charge");
}

TEST_F(RegisterSessions, AttentionToRegisterDifferencesAboveTheThresholdAndNegativeCash) {
    const auto shift_items = [&] {
        std::vector<std::string> out;
        const auto items = csh_shift_difference_attention(c);
        EXPECT_TRUE(items);
        for (const auto& item : items.value_or(attention::Items{})) {
            out.push_back(item.args.at(1).second + " " + item.args.at(0).second + " " + item.route);
        }
        return out;
    };
    shift(1, here, 100, 150, -5000);
    shift(2, there, 200, 250, 501);
    shift(3, there, 100, 120, 90000);                          // older session of the same PC
    shift(4, engine::testing::test_key(32).device_id(), 300);  // open
    shift(5, engine::testing::test_key(33).device_id(), 50, 60, 700);   // no device row
    shift(6, engine::testing::test_key(34).device_id(), 40, 45, 9000);  // no device row, older
    cash_testing::add_device(c, there, "B");
    ASSERT_TRUE(
        c.exec("INSERT INTO settings(key, value_json, hlc) VALUES "
               "('csh.shift_diff_threshold', '501', zeroblob(44))"));
    EXPECT_EQ(shift_items(),
              (std::vector<std::string>{"S-1 -50.00 vilo://csh/registers/" + types::Id(1).text(),
                                        "S-5 7.00 vilo://csh/registers/" + types::Id(5).text()}));
    review(1, true, 10);
    ASSERT_TRUE(c.exec("UPDATE settings SET value_json = '500'"));
    EXPECT_EQ(shift_items(),
              (std::vector<std::string>{"S-2 5.01 vilo://csh/registers/" + types::Id(2).text(),
                                        "S-5 7.00 vilo://csh/registers/" + types::Id(5).text()}));
    ASSERT_TRUE(c.exec("UPDATE settings SET value_json = '\"lots\"'"));
    EXPECT_TRUE(csh_shift_difference_attention(c).error().is<engine::CoreError::Encoding>());

    const types::Id safe = cash_testing::make_account(pc, AccountKind::Safe, "Safe");
    const types::Id bank = cash_testing::make_account(pc, AccountKind::Bank, "Bank");
    ASSERT_TRUE(money::csh_insert_register_account(c, types::Id(50), "Register A", "LKR", here));
    ASSERT_TRUE(money::csh_insert_register_account(c, types::Id(51), "Register B", "LKR", there));
    ASSERT_TRUE(money::csh_insert_register_account(c, types::Id(52), "Register C", "LKR",
                                                   engine::testing::test_key(35).device_id()));
    ASSERT_TRUE(c.execute("UPDATE money_accounts SET active = 0 WHERE id = ?1", types::Id(52)));
    for (const auto& [n, account] :
         {std::pair{1, safe}, std::pair{2, bank}, std::pair{3, types::Id(50)},
          std::pair{4, types::Id(51)}, std::pair{5, types::Id(52)}}) {
        book(c, types::Id(100 + n), account, -n * 100, "cash_out", 1);
    }
    std::vector<std::string> negative;
    const auto items = csh_negative_cash_attention(c);
    ASSERT_TRUE(items);
    for (const auto& item : *items) {
        negative.push_back(item.args.at(0).second + " " + item.args.at(1).second + " " +
                           std::to_string(item.level));
    }
    EXPECT_EQ(negative, (std::vector<std::string>{"Register A -3.00 0", "Register B -4.00 0",
                                                  "Safe -1.00 0"}));
}

}  // namespace
}  // namespace vilo::core::csh
