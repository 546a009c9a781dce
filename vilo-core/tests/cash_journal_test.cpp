// Journal entries of cash documents and of the cheques of customer payments, the ledger
// references of money accounts, and dates taken in the company's zone.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cash_test_support.h"
#include "vilo-core/csh/cash_journal.h"
#include "vilo-core/journal/journal_entry.h"
#include "vilo-core/stock/derive_id.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::core::csh {
namespace {

using cash_testing::book;
using cash_testing::lines_text;
using journal::AccountRef;
using journal::PostingRole;
using journal::Side;
using money::AccountKind;

const types::Id kParty(4001);

std::string role_text(PostingRole role) {
    return "role:" + std::to_string(static_cast<int>(role));
}

TEST(JournalLines, ASignedAmountMeetsItsSide) {
    struct Case {
        std::int64_t amount;
        Side side;
        const char* line;
    };
    for (const Case& c : {Case{100, Side::Debit, "D 100 uncategorised"},
                          Case{-100, Side::Debit, "C 100 uncategorised"},
                          Case{100, Side::Credit, "C 100 uncategorised"},
                          Case{-100, Side::Credit, "D 100 uncategorised"}}) {
        const auto line =
            journal::journal_line(AccountRef::uncategorised(), types::Money(c.amount), c.side);
        ASSERT_TRUE(line);
        EXPECT_EQ(cash_testing::line_text(*line), c.line);
    }
    EXPECT_EQ(journal::journal_line(AccountRef::uncategorised(), types::Money(0), Side::Debit),
              std::nullopt);
    EXPECT_EQ(journal::journal_entry("x", {}, {std::nullopt, std::nullopt}), std::nullopt);
    EXPECT_EQ(journal::acc_two_line_journal("x", {}, AccountRef::uncategorised(),
                                            AccountRef::uncategorised(), types::Money(0)),
              std::nullopt);
}

class CashJournal : public ::testing::Test {
  protected:
    void SetUp() override {
        safe = cash_testing::make_account(pc, AccountKind::Safe, "Safe");
        bank = cash_testing::make_account(pc, AccountKind::Bank, "Bank");
    }
    std::string own(const types::Id& account) {
        const auto ref = journal::acc_money_account_code(c, account).value();
        EXPECT_EQ(ref.kind, AccountRef::Kind::Ledger);
        return "ledger:" + ref.id.text();
    }
    void document(const types::Id& id, const char* type, std::int64_t total) {
        ASSERT_TRUE(c.execute(
            "INSERT INTO documents(id, doc_type, device_id, status, status_rank, doc_date,\n"
            "    currency, total, party_id, version_hlc)\n"
            "    VALUES (?1, ?2, x'', 'posted', 30, 0, 'LKR', ?3, ?4, x'')",
            id, type, total, kParty));
    }
    journal::SourceHead head(const types::Id& id, const char* type, std::int64_t total) {
        journal::SourceHead h;
        h.id = id;
        h.doc_type = type;
        h.total = types::Money(total);
        h.party_id = kParty;
        return h;
    }
    std::vector<std::vector<std::string>> entries(const journal::SourceHead& h) {
        std::vector<std::vector<std::string>> out;
        const auto derived = csh_journal_for_document(c, h, date);
        EXPECT_TRUE(derived) << derived.error().message();
        for (const auto& entry : derived.value_or(std::vector<journal::DerivedEntry>{})) {
            EXPECT_EQ(entry.entry_date, date);
            EXPECT_EQ(entry.narration, "");
            auto lines = lines_text(entry);
            lines.insert(lines.begin(), entry.event_code);
            out.push_back(std::move(lines));
        }
        return out;
    }

    cash_testing::TestPc pc = cash_testing::cash_pc();
    store::Connection& c = pc.connection;
    const types::CalendarDate date = types::CalendarDate::parse("2024-03-05").value();
    types::Id safe;
    types::Id bank;
};

TEST_F(CashJournal, MoneyAccountsPostToTheirOwnLedgerAccountAndChequesInHandToItsRole) {
    // The ledger id is BLAKE3 over "acc.money" and the account id, as b3sum computes it.
    const test_tools::TempDir dir;
    const types::Id::Bytes bytes = safe.bytes();
    const std::string label = "acc.money";
    test_tools::write_file(dir / "in", test_tools::concat({{label.begin(), label.end()},
                                                           {bytes.begin(), bytes.end()}}));
    auto run = test_tools::run_command("b3sum --no-names --num-threads 1 --length 16 '" +
                                       (dir / "in").string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const auto ref = journal::acc_money_account_code(c, safe).value();
    EXPECT_EQ(types::hex_encode(ref.id.bytes()) + "\n", run.output);

    EXPECT_EQ(journal::acc_money_account_code(c, money::kChequesInHand).value(),
              AccountRef::of_role(PostingRole::ChequesInHand));
    EXPECT_EQ(journal::acc_money_account_code(c, money::kCardPayments).value().kind,
              AccountRef::Kind::Ledger);
    // An account that is not here gets its own ledger account, as any id but 6004 does.
    EXPECT_EQ(journal::acc_money_account_code(c, types::Id(31337)).value().kind,
              AccountRef::Kind::Ledger);
    EXPECT_EQ(journal::system_account(1010), AccountRef::ledger(types::Id(9010)));
}

TEST_F(CashJournal, ExpensesSplitTaxAndFallBackToTheUncategorisedAccount) {
    const types::Id category(6200);
    struct Case {
        std::uint64_t id;
        std::optional<types::Id> category;
        std::int64_t tax;
        std::vector<std::string> entry;
    };
    const std::vector<Case> cases = {
        {1,
         category,
         1500,
         {"expense", "D 10000 category:" + category.text(),
          "D 1500 " + role_text(PostingRole::TaxReceivable), "C 11500 " + own(safe)}},
        {2,
         category,
         0,
         {"expense", "D 11500 category:" + category.text(), "C 11500 " + own(safe)}},
        {3, std::nullopt, 0, {"expense", "D 11500 uncategorised", "C 11500 " + own(safe)}},
    };
    for (const Case& k : cases) {
        document(types::Id(k.id), "expense", 11500);
        ASSERT_TRUE(
            c.execute("INSERT INTO expense_ext(document_id, category_id, account_id, tax_amount)\n"
                      "    VALUES (?1, ?2, ?3, ?4)",
                      types::Id(k.id), k.category, safe, k.tax));
        EXPECT_EQ(entries(head(types::Id(k.id), "expense", 11500)),
                  std::vector<std::vector<std::string>>{k.entry});
    }
    EXPECT_TRUE(entries(head(types::Id(4), "expense", 100)).empty());
    EXPECT_TRUE(entries(head(types::Id(1), "pos_receipt", 100)).empty());
}

TEST_F(CashJournal, TransfersAndSupplierDocumentsNameTheAccountsOfTheirMovements) {
    const types::Id transfer(10);
    const std::vector<std::vector<std::string>> unresolved = {
        {"money_transfer", "D 50000 money:transfer_in", "C 50000 money:transfer_out"}};
    EXPECT_EQ(entries(head(transfer, "money_transfer", 50000)), unresolved);
    book(c, stock::derive_id(transfer, "in"), bank, 50000, "transfer_in", 1, 1, transfer);
    book(c, stock::derive_id(transfer, "out"), safe, -50000, "transfer_out", 1, 1, transfer);
    EXPECT_EQ(entries(head(transfer, "money_transfer", 50000)),
              (std::vector<std::vector<std::string>>{
                  {"money_transfer", "D 50000 " + own(bank), "C 50000 " + own(safe)}}));

    const types::Id paid(11);
    const types::Id refunded(12);
    book(c, types::Id(111), bank, -700, "supplier_payment", 1, 1, paid);
    book(c, types::Id(121), safe, 300, "supplier_refund", 1, 1, refunded);
    const std::string payable = role_text(PostingRole::Payable) + " party:" + kParty.text();
    EXPECT_EQ(entries(head(paid, "supplier_payment", 700)),
              (std::vector<std::vector<std::string>>{
                  {"supplier_payment", "D 700 " + payable, "C 700 " + own(bank)}}));
    EXPECT_EQ(entries(head(refunded, "supplier_refund", 300)),
              (std::vector<std::vector<std::string>>{
                  {"supplier_refund", "D 300 " + own(safe), "C 300 " + payable}}));
}

TEST_F(CashJournal, ChequeEntriesFollowDepositBounceAndCancellationDatedInTheZone) {
    const types::Id payment(20);
    const types::Id cheque(21);
    const types::Id waiting(22);
    ASSERT_TRUE(c.execute(
        "INSERT INTO cheques(id, payment_id, party_id, number, bank, branch, cheque_date, amount,\n"
        "    currency, hold_account_id, status, status_rank) VALUES\n"
        "    (?1, ?3, ?4, '1', 'B', 'b', 0, 900, 'LKR', ?5, 'bounced', 40),\n"
        "    (?2, ?3, ?4, '2', 'B', 'b', 0, 100, 'LKR', ?5, 'in_hand', 10)",
        cheque, waiting, payment, kParty, money::kChequesInHand));
    // 23:30 UTC on 1 July is already 2 July in London (summer time); 23:30 UTC on 10 January
    // is still 10 January there.
    const std::int64_t july_1_2330 = 1'719'876'600'000;
    const std::int64_t july_3_2330 = july_1_2330 + 2 * 86'400'000;
    book(c, stock::derive_id(cheque, "deposit_in"), bank, 900, "cheque_deposit_in", july_1_2330, 7);
    book(c, stock::derive_id(cheque, "deposit_out"), money::kChequesInHand, -900,
         "cheque_deposit_out", july_1_2330, 7);
    book(c, stock::derive_id(cheque, "returned"), bank, -900, "cheque_returned", july_3_2330, 8);
    ASSERT_TRUE(c.execute(
        "INSERT INTO party_ledger_entries(id, party_id, role, entry_date, hlc, kind, document_id,\n"
        "    debit, credit) VALUES (?1, ?2, 'customer', ?3, x'', 'cheque_charge', ?4, 250, 0)",
        types::Id(30), kParty, july_1_2330, payment));

    journal::SourceHead h = head(payment, "customer_payment", 1000);
    const auto run = [&] {
        std::vector<std::string> out;
        const auto derived = csh_journal_for_payment_cheques(c, "Europe/London", h);
        EXPECT_TRUE(derived) << derived.error().message();
        for (const auto& entry : derived.value_or(std::vector<journal::DerivedEntry>{})) {
            std::string text = entry.event_code + " " + entry.entry_date.text();
            for (const auto& line : lines_text(entry)) {
                text += " / " + line;
            }
            out.push_back(text);
        }
        return out;
    };
    const std::string receivable = role_text(PostingRole::Receivable) + " party:" + kParty.text();
    const std::vector<std::string> two = {
        "cheque_deposit 2024-07-02 / D 900 " + own(bank) + " / C 900 " +
            role_text(PostingRole::ChequesInHand),
        "cheque_bounced 2024-07-04 / D 900 " + receivable + " / C 900 " + own(bank),
        "cheque_charge 2024-07-02 / D 250 " + receivable +
            " / C 250 category:" + kBankChargesCategory.text()};
    EXPECT_EQ(run(), two);
    const auto deposit = csh_journal_for_payment_cheques(c, "Europe/London", h).value().at(0);
    EXPECT_EQ(deposit.clock->wall_ms, 7u);

    // Cancelled after the bounce: the bounce is undone on the later of the two dates.
    h.ever_posted = true;
    for (const auto& [cancelled_ms, on] : {std::pair{july_3_2330 + 86'400'000, "2024-07-05"},
                                           std::pair{july_1_2330, "2024-07-04"}}) {
        h.cancelled_hlc = types::Hlc{static_cast<std::uint64_t>(cancelled_ms), 0, {}};
        auto expected = two;
        expected.insert(expected.begin() + 2,
                        std::string("cheque_bounce_cancelled ") + on + " / D 900 " +
                            role_text(PostingRole::ChequesInHand) + " / C 900 " + receivable);
        EXPECT_EQ(run(), expected);
    }
    EXPECT_TRUE(csh_journal_for_payment_cheques(c, "Europe/London", head(payment, "invoice", 1))
                    .value()
                    .empty());
    const auto movement =
        journal::movement_source(c, "UTC", stock::derive_id(cheque, "deposit_in")).value().value();
    EXPECT_EQ(movement.date.text(), "2024-07-01");
    EXPECT_EQ(movement.amount, types::Money(900));
    EXPECT_EQ(movement.clock.wall_ms, 7u);
    EXPECT_EQ(journal::movement_source(c, "UTC", types::Id(1)).value(), std::nullopt);
}

}  // namespace
}  // namespace vilo::core::csh
