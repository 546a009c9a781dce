// The negative-cash guard, transfers between money accounts and their reversal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cash_test_support.h"
#include "vilo-core/csh/negative_cash_guard.h"
#include "vilo-core/csh/transfer.h"
#include "vilo-core/pos/shift_open_close.h"
#include "vilo-core/pos_shift/shift_reads.h"
#include "vilo-core/records/cash_transfer.h"
#include "vilo-core/records/id_text.h"
#include "vilo-core/stock/derive_id.h"

namespace vilo::core::csh {
namespace {

using cash_testing::as;
using cash_testing::balance;
using cash_testing::count;
using cash_testing::kManager;
using cash_testing::kOwner;
using cash_testing::kStart;
using cash_testing::op_by;
using cash_testing::refusal;
using cash_testing::rows_of;
using money::AccountKind;

class Transfers : public ::testing::Test {
  protected:
    void SetUp() override {
        safe = cash_testing::make_account(pc, AccountKind::Safe, "Safe");
        bank = cash_testing::make_account(pc, AccountKind::Bank, "Bank");
        ASSERT_TRUE(
            csh_set_account_opening(*pc.engine, c, as(kOwner), safe, types::Money(10000), 1));
    }
    void set_setting(const char* key, const char* json) {
        ASSERT_TRUE(c.execute(
            "INSERT OR REPLACE INTO settings(key, value_json, hlc) VALUES (?1, ?2, zeroblob(44))",
            key, json));
    }
    std::expected<types::Id, engine::CoreError> post(const types::Id& from, const types::Id& to,
                                                     std::int64_t amount, bool confirm = false,
                                                     const types::Id& user = kOwner) {
        return csh_post_transfer(
            *pc.engine, c, as(user),
            TransferRequest{from, to, types::Money(amount), 5'000, "  SLIP-9 ", " \u3000"}, confirm,
            2024, 3);
    }
    std::expected<void, engine::CoreError> reverse(const types::Id& doc, std::string reason = "x",
                                                   bool confirm = false) {
        return csh_reverse_transfer(*pc.engine, c, as(kOwner), {doc, std::move(reason)}, confirm);
    }
    std::int64_t ops() { return count(c, "SELECT COUNT(*) FROM oplog"); }
    // A cash register of this PC, made by opening a shift with no float.
    types::Id open_till_shift() {
        const auto opened =
            pos::pos_open_shift(*pc.engine, c, as(kOwner), types::Money(0), std::nullopt, 2024, 3);
        EXPECT_TRUE(opened) << opened.error().message();
        return money::csh_register_account_of_device(c, pc.engine->device_id()).value().value();
    }

    cash_testing::TestPc pc = cash_testing::cash_pc();
    store::Connection& c = pc.connection;
    types::Id safe;
    types::Id bank;
};

TEST_F(Transfers, TheGuardAsksOnlyForCashGoingBelowZero) {
    struct Case {
        const char* what;
        const char* setting;  // nullptr: no row
        std::int64_t amount;
        bool confirm;
        const char* refused;  // nullptr: passes
    };
    const std::vector<Case> cases = {
        {"to exactly zero", nullptr, 10000, false, nullptr},
        {"below zero", nullptr, 10001, false, "csh-confirm-negative-cash"},
        {"below zero, confirmed", nullptr, 10001, true, nullptr},
        {"allowed and confirmed", "true", 10001, true, nullptr},
        {"allowed, not confirmed", "true", 10001, false, "csh-confirm-negative-cash"},
        {"not allowed", "false", 10001, true, "csh-err-negative-cash"},
        {"not allowed, not below zero", "false", 100, false, nullptr},
        {"a text", "\"yes\"", 10001, true, "Encoding"},
    };
    const auto account = money::csh_load_money_account(c, safe).value().value();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(c.exec("DELETE FROM settings WHERE key = 'csh.allow_negative_cash'"));
        if (k.setting) {
            set_setting("csh.allow_negative_cash", k.setting);
        }
        const auto guarded = negative_cash_guard(c, account, types::Money(k.amount), k.confirm);
        if (!k.refused) {
            EXPECT_TRUE(guarded) << guarded.error().message();
        } else if (std::string(k.refused) == "Encoding") {
            EXPECT_TRUE(guarded.error().is<engine::CoreError::Encoding>());
        } else {
            EXPECT_EQ(refusal(guarded), k.refused);
        }
    }
    // Accounts that hold no cash are never guarded, and the setting is not read for them.
    set_setting("csh.allow_negative_cash", "\"yes\"");
    const auto card = money::csh_load_money_account(c, money::kCardPayments).value().value();
    EXPECT_TRUE(negative_cash_guard(c, card, types::Money(1), false));
}

TEST_F(Transfers, PostingChecksInOrderAndARefusalLeavesNoTrace) {
    const types::Id inactive = cash_testing::make_account(pc, AccountKind::PettyCash, "Old tin");
    AccountEdit off;
    off.name = "Old tin";
    off.active = false;
    ASSERT_TRUE(csh_update_money_account(*pc.engine, c, as(kOwner), inactive, off));
    ASSERT_TRUE(
        c.execute("INSERT INTO money_accounts(id, kind, name, currency) VALUES (?1, 'safe', "
                  "'Dollars', 'USD')",
                  types::Id(77)));
    ASSERT_TRUE(money::csh_insert_register_account(c, types::Id(78), "Register B", "LKR",
                                                   engine::testing::test_key(99).device_id()));
    struct Case {
        const char* what;
        types::Id from;
        types::Id to;
        std::int64_t amount;
        const char* refused;
    };
    const std::vector<Case> cases = {
        {"zero", safe, bank, 0, "csh-err-amount"},
        {"negative before any account is read", types::Id(1), types::Id(2), -5, "csh-err-amount"},
        {"same account", safe, safe, 5, "csh-err-same-account"},
        {"unknown", safe, types::Id(404), 5, "not found: account"},
        {"cheques in hand, the other inactive", money::kChequesInHand, inactive, 5,
         "csh-err-cheques-account"},
        {"inactive before the currency", inactive, types::Id(77), 5, "csh-err-inactive"},
        {"currencies", safe, types::Id(77), 5, "csh-err-currency-mismatch"},
        {"another PC's till, to", safe, types::Id(78), 5, "csh-err-register-elsewhere"},
        {"another PC's till, from", types::Id(78), safe, 5, "csh-err-register-elsewhere"},
        {"below zero", safe, bank, 10001, "csh-confirm-negative-cash"},
    };
    const auto numbers = [&] { return count(c, "SELECT COUNT(*) FROM number_series"); };
    const std::int64_t before_ops = ops();
    const std::int64_t before_numbers = numbers();
    const std::int64_t before_audit = count(c, "SELECT COUNT(*) FROM audit_log");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(refusal(post(k.from, k.to, k.amount)), k.refused);
    }
    EXPECT_EQ(refusal(post(safe, bank, 5, false, cash_testing::kCashier)),
              "permission denied: csh.transfer.post");
    EXPECT_EQ(ops(), before_ops);
    EXPECT_EQ(numbers(), before_numbers);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM audit_log"), before_audit);
}

TEST_F(Transfers, APostedTransferIsANumberedDocumentWithTwoMovements) {
    const auto doc = post(safe, bank, 2500, false, kManager);
    ASSERT_TRUE(doc) << doc.error().message();
    EXPECT_EQ(
        rows_of(c,
                "SELECT doc_type, number, status, status_rank, doc_date, currency, total,\n"
                "    paid_total, balance, notes, extra_json, shift_id IS NULL FROM documents"),
        std::vector<std::string>{"money_transfer|TRF-A24-00001|posted|30|5000|LKR|2500|2500|0|"
                                 "NULL|{\"from\":\"" +
                                 safe.text() + "\",\"to\":\"" + bank.text() +
                                 "\",\"slip_ref\":\"SLIP-9\"}|1"});
    EXPECT_EQ(rows_of(c,
                      "SELECT lower(hex(id)), kind, amount, at_ms FROM money_movements\n"
                      "    WHERE kind LIKE 'transfer%' ORDER BY kind"),
              (std::vector<std::string>{types::hex_encode(stock::derive_id(*doc, "in").bytes()) +
                                            "|transfer_in|2500|5000",
                                        types::hex_encode(stock::derive_id(*doc, "out").bytes()) +
                                            "|transfer_out|-2500|5000"}));
    const auto view = csh_load_transfer(c, *doc).value().value();
    EXPECT_EQ(view.from, safe);
    EXPECT_EQ(view.to, bank);
    EXPECT_EQ(view.slip_ref, "SLIP-9");
    EXPECT_EQ(view.notes, std::nullopt);
    EXPECT_EQ(csh_load_transfer(c, safe).value(), std::nullopt);
    // The accounts are read back from the document; one that is missing or not an id is named.
    for (const auto& [extra, missing] :
         {std::pair{"{\"to\":\"" + bank.text() + "\"}", "not found: transfer from"},
          std::pair{"{\"from\":\"" + safe.text() + "\",\"to\":7}", "not found: transfer to"},
          std::pair{std::string("not json"), "not found: transfer from"}}) {
        ASSERT_TRUE(c.execute("UPDATE documents SET extra_json = ?1 WHERE id = ?2", extra, *doc));
        EXPECT_EQ(refusal(csh_load_transfer(c, *doc)), missing);
    }
}

TEST_F(Transfers, ATillTransferCarriesTheOpenShiftAndIsReversedOnlyInIt) {
    const types::Id till = open_till_shift();
    const auto shift = pos_shift::pos_find_open_shift(c, pc.engine->device_id()).value().value();
    const auto doc = post(safe, till, 3000);
    ASSERT_TRUE(doc) << doc.error().message();
    EXPECT_EQ(csh_load_transfer(c, *doc).value()->shift_id, std::optional(shift.id));
    EXPECT_EQ(refusal(reverse(*doc, " \t")), "csh-err-reason");
    ASSERT_TRUE(reverse(*doc, " counted wrong "));
    EXPECT_EQ(refusal(reverse(*doc)), "csh-err-already-reversed");
    EXPECT_EQ(balance(pc, till), 0);
    EXPECT_EQ(balance(pc, safe), 10000);
    EXPECT_EQ(
        rows_of(c, "SELECT status, status_rank FROM documents WHERE doc_type = 'money_transfer'"),
        std::vector<std::string>{"reversed|80"});
    EXPECT_EQ(rows_of(c, "SELECT reason FROM document_status_history WHERE status = 'reversed'"),
              std::vector<std::string>{"counted wrong"});

    // A till transfer of a shift that has closed can no longer be reversed.
    const auto second = post(safe, till, 1000);
    ASSERT_TRUE(second);
    ASSERT_TRUE(pos::pos_close_shift(*pc.engine, c, as(kOwner), types::Money(1000), std::nullopt,
                                     std::nullopt, kStart + 10));
    EXPECT_EQ(refusal(reverse(*second)), "csh-err-reverse-register");
    // Nor one made without a shift once a shift is open.
    const auto without = post(till, safe, 500);
    ASSERT_TRUE(without);
    EXPECT_EQ(csh_load_transfer(c, *without).value()->shift_id, std::nullopt);
    open_till_shift();
    EXPECT_EQ(refusal(reverse(*without)), "csh-err-reverse-register");
    EXPECT_EQ(refusal(reverse(types::Id(4040))), "not found: transfer");
}

TEST_F(Transfers, ReplayedPostingsAddNothingAndReversalsConvergeOnTheEarlierClock) {
    const TransferProjection projection;
    const types::Id doc(3000);
    const records::TransferPosted posted{
        doc, "TRF-B-000007", "", 7, safe, bank, types::Money(400), 600, "", "", std::nullopt};
    const auto posting = op_by(kTransferPostedOp, posted, 1000, 6);
    const auto early = op_by(kTransferReversedOp, records::TransferReversed{doc, "first"}, 2000, 6);
    const auto late =
        op_by(kTransferReversedOp, records::TransferReversed{doc, "second"}, 3000, 8, kManager);
    const std::string key = "document:" + doc.text();

    for (const bool early_first : {true, false}) {
        SCOPED_TRACE(early_first);
        cash_testing::TestPc other = cash_testing::cash_pc(9);
        store::Connection& o = other.connection;
        EXPECT_EQ(admin_testing::apply_op(projection, o, late).value(),
                  engine::ProjectionOutcome::wait(key));
        EXPECT_EQ(admin_testing::apply_op(projection, o, posting).value(),
                  engine::ProjectionOutcome::release(key));
        EXPECT_EQ(admin_testing::apply_op(projection, o, posting).value(),
                  engine::ProjectionOutcome::release(key));
        for (const auto* op :
             early_first ? std::vector{&early, &late} : std::vector{&late, &early}) {
            ASSERT_TRUE(admin_testing::apply_op(projection, o, *op));
        }
        EXPECT_EQ(
            rows_of(o,
                    "SELECT kind, amount, hex(substr(hlc, 1, 8)), at_ms FROM money_movements\n"
                    "    ORDER BY kind"),
            (std::vector<std::string>{"transfer_in|400|00000000000003E8|600",
                                      "transfer_in_reversed|-400|00000000000007D0|2000",
                                      "transfer_out|-400|00000000000003E8|600",
                                      "transfer_out_reversed|400|00000000000007D0|2000"}));
        EXPECT_EQ(rows_of(o, "SELECT status FROM documents"), std::vector<std::string>{"reversed"});
        EXPECT_EQ(count(o, "SELECT COUNT(*) FROM document_status_history"), 3);
        // The posting PC's series moves past the number; it never moves back.
        EXPECT_EQ(rows_of(o, "SELECT series_key, next_seq FROM number_series"),
                  std::vector<std::string>{"money_transfer|8"});
    }
}

}  // namespace
}  // namespace vilo::core::csh
