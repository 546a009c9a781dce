// Money account commands, their projection, and the account list, statement and amount text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cash_test_support.h"
#include "vilo-core/csh/account_lists.h"
#include "vilo-core/csh/cheque_layouts.h"
#include "vilo-core/csh/money_account_commands.h"
#include "vilo-core/money/money_movements.h"
#include "vilo-core/records/cheque_layout.h"

namespace vilo::core::csh {
namespace {

using cash_testing::as;
using cash_testing::book;
using cash_testing::count;
using cash_testing::kManager;
using cash_testing::kOwner;
using cash_testing::op_by;
using cash_testing::refusal;
using cash_testing::rows_of;
using money::AccountKind;

class CashAccounts : public ::testing::Test {
  protected:
    std::expected<types::Id, engine::CoreError> create(const AccountInput& input,
                                                       const types::Id& user = kOwner) {
        return csh_create_money_account(*pc.engine, pc.connection, as(user), input);
    }
    std::expected<void, engine::CoreError> opening(const types::Id& account, std::int64_t amount) {
        return csh_set_account_opening(*pc.engine, pc.connection, as(kOwner), account,
                                       types::Money(amount), 1'000);
    }
    std::vector<std::string> openings(const types::Id& account) {
        return rows_of(pc.connection,
                       "SELECT amount, at_ms FROM money_movements WHERE kind = 'opening' AND\n"
                       "    account_id = x'" +
                           types::hex_encode(account.bytes()) + "' ORDER BY hlc");
    }
    std::int64_t ops() { return count(pc.connection, "SELECT COUNT(*) FROM oplog"); }

    cash_testing::TestPc pc = cash_testing::cash_pc();
};

TEST_F(CashAccounts, CreateChecksInOrderAndStoresTrimmedTextsAndTheProvider) {
    struct Case {
        const char* what;
        AccountInput input;
        std::string refused;  // empty: created
        const char* provider;
        const char* stored_name = "";
    };
    const auto input = [](AccountKind kind, std::string name, std::optional<std::string> currency,
                          std::optional<std::string> provider) {
        AccountInput in;
        in.kind = kind;
        in.name = std::move(name);
        in.currency = std::move(currency);
        in.provider_kind = std::move(provider);
        in.bank_name = "  Bank of Ceylon \u00a0";
        return in;
    };
    const std::vector<Case> cases = {
        {"blank name", input(AccountKind::Safe, " \t ", {}, {}), "csh-err-account-name", ""},
        {"cheques", input(AccountKind::Cheques, "C", {}, {}), "csh-err-cheques-account", ""},
        {"register", input(AccountKind::CashRegister, "R", {}, {}), "csh-err-register-kind", ""},
        {"lower-case currency", input(AccountKind::Bank, "B", "lkr", {}), "csh-err-currency", ""},
        {"other currency", input(AccountKind::Bank, "B", "USD", {}), "csh-err-currency", ""},
        {"wallet without provider", input(AccountKind::Digital, "W", {}, {}), "csh-err-provider",
         ""},
        {"wallet of an unknown provider", input(AccountKind::Digital, "W", {}, "paypal"),
         "csh-err-provider", ""},
        {"card", input(AccountKind::Card, " Cards ", {}, {}), "", "card_acquirer", "Cards"},
        {"wallet", input(AccountKind::Digital, "W", "LKR", "qr"), "", "qr", "W"},
        {"safe given a provider", input(AccountKind::Safe, "S", {}, "qr"), "", "NULL", "S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int64_t before = ops();
        const auto made = create(c.input);
        if (!c.refused.empty()) {
            EXPECT_EQ(refusal(made), c.refused);
            EXPECT_EQ(ops(), before);
            continue;
        }
        ASSERT_TRUE(made) << made.error().message();
        EXPECT_EQ(rows_of(pc.connection,
                          "SELECT name, currency, bank_name, provider_kind, seeded, device_id\n"
                          "    FROM money_accounts WHERE id = x'" +
                              types::hex_encode(made->bytes()) + "'"),
                  std::vector<std::string>{c.stored_name + std::string("|LKR|Bank of Ceylon|") +
                                           c.provider + "|0|NULL"});
    }
    EXPECT_EQ(refusal(create(input(AccountKind::Safe, "S", {}, {}), kManager)),
              "permission denied: csh.account.manage");
}

TEST_F(CashAccounts, EditsKeepBuiltInAccountsAndRegistersActive) {
    AccountEdit edit;
    edit.name = "Cards";
    edit.active = false;
    EXPECT_EQ(refusal(csh_update_money_account(*pc.engine, pc.connection, as(kOwner),
                                               money::kCardPayments, edit)),
              "csh-err-seeded");
    ASSERT_TRUE(money::csh_insert_register_account(pc.connection, types::Id(77), "Register A",
                                                   "LKR", pc.engine->device_id()));
    EXPECT_EQ(refusal(csh_update_money_account(*pc.engine, pc.connection, as(kOwner), types::Id(77),
                                               edit)),
              "csh-err-seeded");
    EXPECT_EQ(refusal(csh_update_money_account(*pc.engine, pc.connection, as(kOwner), types::Id(78),
                                               edit)),
              "not found: account");
    edit.active = true;
    ASSERT_TRUE(csh_update_money_account(*pc.engine, pc.connection, as(kOwner),
                                         money::kCardPayments, edit));
    const auto card = money::csh_load_money_account(pc.connection, money::kCardPayments).value();
    EXPECT_EQ(card->name, "Cards");
    EXPECT_EQ(card->provider_kind, std::optional<std::string>("card_acquirer"));
}

TEST_F(CashAccounts, AnOpeningIsTheDifferenceToTheBalanceAndZeroAppendsNothing) {
    const types::Id safe = cash_testing::make_account(pc, AccountKind::Safe, "Safe");
    const types::Id bank = cash_testing::make_account(pc, AccountKind::Bank, "Bank");
    ASSERT_TRUE(opening(safe, 50000));
    ASSERT_TRUE(opening(safe, 30000));
    const std::int64_t before = ops();
    ASSERT_TRUE(opening(safe, 30000));
    EXPECT_EQ(ops(), before);
    EXPECT_EQ(openings(safe), (std::vector<std::string>{"50000|1000", "-20000|1000"}));

    EXPECT_EQ(refusal(opening(safe, -100)), "csh-err-amount");
    ASSERT_TRUE(opening(bank, -100));
    EXPECT_EQ(openings(bank), std::vector<std::string>{"-100|1000"});
    EXPECT_EQ(refusal(opening(money::kChequesInHand, 10)), "csh-err-cheques-account");
    book(pc.connection, types::Id(5), safe, 10, "transfer_in", 5);
    EXPECT_EQ(refusal(opening(safe, 10)), "csh-err-opening-after-movements");
    EXPECT_EQ(refusal(opening(types::Id(1234), 10)), "not found: account");
}

TEST_F(CashAccounts, EditsWaitForTheirAccountAndTheLatestClockWins) {
    const MoneyAccountProjection projection;
    const types::Id id(900);
    const records::AccountCreated created{id, "safe", "Safe", "LKR", "", "", "", std::nullopt};
    const auto edit = [&](const char* name, bool active) {
        return records::AccountUpdated{id, name, "", "", "", std::nullopt, active};
    };
    const auto early = op_by(kAccountUpdatedOp, edit("Early", false), 2000);
    const auto late = op_by(kAccountUpdatedOp, edit("Late", true), 3000);
    const auto opening_op =
        op_by(kOpeningSetOp, records::OpeningSet{id, types::Id(901), types::Money(75), 40}, 2500);
    const std::string key = "money_account:" + id.text();
    EXPECT_EQ(admin_testing::apply_op(projection, pc.connection, late).value(),
              engine::ProjectionOutcome::wait(key));
    EXPECT_EQ(admin_testing::apply_op(projection, pc.connection, opening_op).value(),
              engine::ProjectionOutcome::wait(key));
    EXPECT_EQ(
        admin_testing::apply_op(projection, pc.connection, op_by(kAccountCreatedOp, created, 1000))
            .value(),
        engine::ProjectionOutcome::release(key));
    for (const auto* op : {&late, &early, &opening_op, &opening_op}) {
        ASSERT_TRUE(admin_testing::apply_op(projection, pc.connection, *op));
    }
    EXPECT_EQ(rows_of(pc.connection,
                      "SELECT name, active, hex(substr(updated_hlc, 1, 8)) FROM money_accounts\n"
                      "    WHERE id = x'" +
                          types::hex_encode(id.bytes()) + "'"),
              std::vector<std::string>{"Late|1|0000000000000BB8"});
    EXPECT_EQ(cash_testing::balance(pc, id), 75);
    // A second create of the same id leaves the row and releases the key all the same.
    records::AccountCreated again = created;
    again.name = "Other";
    EXPECT_EQ(
        admin_testing::apply_op(projection, pc.connection, op_by(kAccountCreatedOp, again, 4000))
            .value(),
        engine::ProjectionOutcome::release(key));
    EXPECT_EQ(money::csh_load_money_account(pc.connection, id).value()->name, "Late");
}

TEST_F(CashAccounts, TheListSortsByKindThenLowerCasedNameThenId) {
    auto& c = pc.connection;
    ASSERT_TRUE(c.exec("DELETE FROM money_accounts"));
    struct Row {
        std::uint64_t id;
        const char* kind;
        const char* name;
        bool active;
    };
    for (const Row& r :
         {Row{1, "bank", "bank B", true}, Row{2, "bank", "Bank a", true},
          Row{3, "petty_cash", "Zed", true}, Row{4, "safe", "Ärmel", true},
          Row{5, "safe", "zebra", false}, Row{6, "safe", "ÄRMEL", true},
          Row{7, "cash_register", "Register A", true}, Row{8, "cheques", "Cheques", true},
          Row{9, "card", "ΣΟΦΟΣ", true}, Row{10, "card", "σοφος", true}}) {
        ASSERT_TRUE(c.execute(
            "INSERT INTO money_accounts(id, kind, name, currency, active) VALUES (?1, ?2, ?3, "
            "'LKR', ?4)",
            types::Id(r.id), r.kind, r.name, r.active));
    }
    book(c, types::Id(100), types::Id(5), 700, "opening", 1);
    std::vector<std::string> listed;
    const auto accounts = csh_list_money_accounts(c);
    ASSERT_TRUE(accounts);
    for (const auto& account : *accounts) {
        listed.push_back(account.name + "=" + std::to_string(account.balance.raw()));
    }
    // Lower-cased, "zebra" sorts before "ärmel" byte by byte; the two spellings of Ärmel and of
    // the Greek word tie and go by id.
    EXPECT_EQ(listed, (std::vector<std::string>{"Register A=0", "zebra=700", "Ärmel=0", "ÄRMEL=0",
                                                "Zed=0", "Bank a=0", "bank B=0", "ΣΟΦΟΣ=0",
                                                "σοφος=0", "Cheques=0"}));
    EXPECT_EQ(unicode_lower("ΣΟΦΟΣ İ"), "σοφος i̇");
}

TEST_F(CashAccounts, StatementPagesCarryTrueRunningBalances) {
    auto& c = pc.connection;
    const types::Id safe = cash_testing::make_account(pc, AccountKind::Safe, "Safe");
    ASSERT_TRUE(c.execute(
        "INSERT INTO documents(id, doc_type, number, device_id, status, status_rank, doc_date,\n"
        "    currency, version_hlc) VALUES (?1, 'money_transfer', 'TRF-1', x'', 'posted', 30, 0,\n"
        "    'LKR', x'')",
        types::Id(50)));
    book(c, types::Id(1), safe, 100, "opening", 10, 1);
    book(c, types::Id(2), safe, -30, "transfer_out", 20, 2, types::Id(50));
    book(c, types::Id(3), safe, 5, "transfer_in", 20, 1, types::Id(51));
    book(c, types::Id(4), safe, 7, "opening", std::nullopt, 9);
    book(c, types::Id(5), types::Id(999), 1000, "opening", 15);
    const auto page = [&](std::int64_t limit, std::int64_t offset) {
        std::vector<std::string> rows;
        const auto statement = csh_account_statement(c, safe, limit, offset).value();
        EXPECT_EQ(statement.total, 4);
        for (const auto& row : statement.rows) {
            rows.push_back(std::to_string(row.at_ms.value_or(-1)) + "|" + row.kind + "|" +
                           std::to_string(row.amount.raw()) + "|" + row.number.value_or("-") + "|" +
                           std::to_string(row.running.raw()));
        }
        return rows;
    };
    EXPECT_EQ(page(2, 0),
              (std::vector<std::string>{"20|transfer_out|-30|TRF-1|82", "20|transfer_in|5|-|112"}));
    EXPECT_EQ(page(2, 2), (std::vector<std::string>{"10|opening|100|-|107", "-1|opening|7|-|7"}));
    EXPECT_EQ(page(2, 10), std::vector<std::string>{});
}

TEST_F(CashAccounts, AmountTextFollowsTheCompanyCurrency) {
    auto& c = pc.connection;
    EXPECT_EQ(csh_amount_text(c, types::Money(123450)).value(), "1234.50");
    EXPECT_EQ(csh_amount_text(c, types::Money(-50)).value(), "-0.50");
    ASSERT_TRUE(c.exec("UPDATE company SET currency = 'JPY'"));
    EXPECT_EQ(csh_amount_text(c, types::Money(1234)).value(), "1234");
    ASSERT_TRUE(c.exec("UPDATE company SET currency = 'yen'"));
    EXPECT_TRUE(csh_amount_text(c, types::Money(1)).error().is<engine::CoreError::Types>());
    ASSERT_TRUE(c.exec("DELETE FROM company"));
    EXPECT_TRUE(csh_amount_text(c, types::Money(1)).error().is<engine::CoreError::Sqlite>());
}

TEST_F(CashAccounts, ChequeLayoutsKeepTheLatestClockPerAccountWhateverTheOrder) {
    const ChequeLayoutProjection projection;
    const types::Id account(900);  // not here: a layout does not wait for its account
    const auto layout = [&](std::uint16_t width, std::uint64_t at, std::uint8_t device = 5) {
        records::ChequeLayout l;
        l.width = width;
        return op_by(kChequeLayoutSetOp, records::ChequeLayoutSet{account, l}, at, device);
    };
    for (const bool newest_first : {true, false}) {
        ASSERT_TRUE(pc.connection.exec("DELETE FROM cheque_layouts"));
        const auto a = layout(100, 2000);
        const auto b = layout(65535, 3000);
        for (const auto* op : newest_first ? std::vector{&b, &a} : std::vector{&a, &b}) {
            ASSERT_TRUE(admin_testing::apply_op(projection, pc.connection, *op));
        }
        ASSERT_TRUE(admin_testing::apply_op(projection, pc.connection, layout(7, 3000)));
        EXPECT_EQ(rows_of(pc.connection,
                          "SELECT hex(layout), hex(substr(hlc, 1, 8)) FROM cheque_layouts"),
                  std::vector<std::string>{"FFFF03000000000000000000000000|0000000000000BB8"});
    }
    auto zero = layout(1, 10);
    zero.schema_ver = 0;
    EXPECT_EQ(refusal(admin_testing::apply_op(projection, pc.connection, zero)),
              "encoding: csh.account.cheque_layout_set: no reader for v0");
}

}  // namespace
}  // namespace vilo::core::csh
