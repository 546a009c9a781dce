// The money ledger: the seeded accounts and the upgrade steps of the money component, the one
// movement insert, balances, the register lookup, the account reader and the rebuild reset.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cash_test_support.h"
#include "vilo-core/adm_company/company_profile.h"
#include "vilo-core/doc/doc_schema.h"
#include "vilo-core/engine/engine_schema.h"
#include "vilo-core/money/money_accounts.h"
#include "vilo-core/money/money_movements.h"
#include "vilo-core/money/money_schema.h"
#include "vilo-core/stock/derive_id.h"
#include "vilo-core/sys/devices.h"
#include "vilo-store/migrations.h"
#include "vilo-store/transaction.h"

namespace vilo::core::money {
namespace {

using cash_testing::book;
using cash_testing::count;
using cash_testing::kOwner;
using cash_testing::rows_of;

std::vector<store::Migration> neighbours() {
    std::vector<store::Migration> steps = engine::core_migrations();
    for (auto list :
         {sys::sys_migrations(), adm_company::company_migrations(), doc::doc_migrations()}) {
        steps.insert(steps.end(), list.begin(), list.end());
    }
    return steps;
}

store::Connection migrated(const std::vector<store::Migration>& steps) {
    auto c = store::open_in_memory_store();
    EXPECT_TRUE(c);
    const auto ran = store::run_component_migrations(*c, steps);
    EXPECT_TRUE(ran) << ran.error().message();
    return std::move(*c);
}

std::vector<std::string> seeded_rows(store::Connection& c) {
    return rows_of(c,
                   "SELECT hex(id), kind, name, currency, seeded, active, bank_name,\n"
                   "    provider_kind, updated_hlc FROM money_accounts ORDER BY id");
}

TEST(MoneyLedger, AFreshDatabaseHoldsTheFourAccountsInTheCompanyCurrencyElseLkr) {
    struct Case {
        const char* before;  // run on the company row before the money steps
        const char* currency;
    };
    for (const Case& c :
         {Case{"UPDATE company SET currency = 'JPY'", "JPY"}, Case{"DELETE FROM company", "LKR"}}) {
        SCOPED_TRACE(c.before);
        store::Connection db = migrated(neighbours());
        ASSERT_TRUE(db.exec(c.before));
        ASSERT_TRUE(store::run_component_migrations(db, money_migrations()));
        const std::string cur = c.currency;
        EXPECT_EQ(
            seeded_rows(db),
            (std::vector<std::string>{
                "00000000000000000000000000001771|card|Card payments|" + cur + "|1|1||NULL|NULL",
                "00000000000000000000000000001772|digital|Digital payments|" + cur +
                    "|1|1||NULL|NULL",
                "00000000000000000000000000001773|bank|Bank & cheques (to match)|" + cur +
                    "|1|1||NULL|NULL",
                "00000000000000000000000000001774|cheques|Cheques in hand|" + cur +
                    "|1|1||NULL|NULL"}));
    }
}

TEST(MoneyLedger, UpgradeStepsTimeOldMovementsAndMoveReceivedChequesToChequesInHand) {
    const auto all = money_migrations();
    std::vector<store::Migration> steps = neighbours();
    steps.insert(steps.end(), all.begin(), all.begin() + 4);
    store::Connection db = migrated(steps);
    // Two customer payment lines (a cheque and a bank transfer) and a supplier cheque booked the
    // way older versions did; one cheque movement was already moved by hand.
    const types::Id cheque_line(501), bank_line(502), moved_line(503), supplier_line(504);
    ASSERT_TRUE(db.execute(
        "INSERT INTO documents(id, doc_type, device_id, status, status_rank, doc_date, currency,\n"
        "    version_hlc) VALUES (?1, 'customer_payment', x'', 'issued', 2, 0, 'LKR', x''),\n"
        "    (?2, 'supplier_payment', x'', 'posted', 30, 0, 'LKR', x'')",
        types::Id(500), types::Id(510)));
    ASSERT_TRUE(db.execute(
        "INSERT INTO document_payments(id, document_id, method, amount, hlc) VALUES\n"
        "    (?1, ?5, 'cheque', 100, x''), (?2, ?5, 'bank_transfer', 200, x''),\n"
        "    (?3, ?5, 'cheque', 300, x''), (?4, ?6, 'cheque', 400, x'')",
        cheque_line, bank_line, moved_line, supplier_line, types::Id(500), types::Id(510)));
    const types::Hlc clock{1'700'000'000'123, 0, types::DeviceId{}};
    const auto old_movement = [&](const types::Id& id, const types::Id& account,
                                  std::int64_t amount, bool short_clock) {
        ASSERT_TRUE(
            db.execute("INSERT INTO money_movements(id, account_id, amount, kind, hlc, device_id)\n"
                       "    VALUES (?1, ?2, ?3, 'customer_payment', ?4, zeroblob(32))",
                       id, account, amount,
                       short_clock ? std::vector<std::uint8_t>{1, 2, 3}
                                   : std::vector<std::uint8_t>(types::encode_hlc(clock).begin(),
                                                               types::encode_hlc(clock).end())));
    };
    old_movement(cheque_line, kBankToMatch, 100, false);
    old_movement(stock::derive_id(cheque_line, "cancel"), kBankToMatch, -100, false);
    old_movement(bank_line, kBankToMatch, 200, false);
    old_movement(moved_line, kCardPayments, 300, true);
    old_movement(supplier_line, kBankToMatch, -400, false);

    ASSERT_TRUE(store::run_component_migrations(db, all));
    const auto on = [&](const types::Id& id) {
        return rows_of(db, "SELECT hex(account_id), at_ms FROM money_movements WHERE id = x'" +
                               types::hex_encode(id.bytes()) + "'");
    };
    const std::string cheques = "00000000000000000000000000001774|1700000000123";
    EXPECT_EQ(on(cheque_line), std::vector<std::string>{cheques});
    EXPECT_EQ(on(stock::derive_id(cheque_line, "cancel")), std::vector<std::string>{cheques});
    EXPECT_EQ(on(bank_line),
              std::vector<std::string>{"00000000000000000000000000001773|1700000000123"});
    EXPECT_EQ(on(moved_line), std::vector<std::string>{"00000000000000000000000000001771|0"});
    EXPECT_EQ(on(supplier_line),
              std::vector<std::string>{"00000000000000000000000000001773|1700000000123"});
}

class MoneyLedgerPc : public ::testing::Test {
  protected:
    cash_testing::TestPc pc = cash_testing::cash_pc();
    store::Connection& c = pc.connection;
};

TEST_F(MoneyLedgerPc, TheInsertKeepsTheFirstRowOfAnIdAndTakesClockUserAndDeviceFromTheOperation) {
    oplog::Envelope op = admin_testing::op_at(csh::kOpeningSetOp, records::OpeningSet{}, 1234);
    op.actor_user_id = kOwner;
    const std::vector<MoneyMovement> movements{
        {types::Id(1), kCardPayments, types::Money(50), "sale", types::Id(9)},
        {types::Id(2), kDigitalPayments, types::Money(-20), "refund", std::nullopt}};
    ASSERT_TRUE(csh_insert_money_movement(c, op, movements, 777));
    op.hlc.wall_ms = 9999;
    ASSERT_TRUE(csh_insert_money_movement(c, op, movements, 888));
    ASSERT_TRUE(csh_insert_money_movement(c, op, {}, 888));
    EXPECT_EQ(rows_of(c,
                      "SELECT hex(id), amount, kind, hex(document_id), hex(substr(hlc, 1, 8)),\n"
                      "    hex(user_id), at_ms FROM money_movements ORDER BY id"),
              (std::vector<std::string>{
                  "00000000000000000000000000000001|50|sale|00000000000000000000000000000009|"
                  "00000000000004D2|00000000000000000000000000000065|777",
                  "00000000000000000000000000000002|-20|refund||00000000000004D2|"
                  "00000000000000000000000000000065|777"}));
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM money_movements WHERE device_id = x'" +
                           types::hex_encode(op.device_id.bytes()) + "'"),
              2);
    EXPECT_EQ(csh_account_balance(c, kCardPayments).value(), types::Money(50));
    EXPECT_EQ(csh_account_balance(c, types::Id(424242)).value(), types::Money(0));
}

TEST_F(MoneyLedgerPc, TheRegisterLookupTakesTheSmallestIdActiveOrNot) {
    const types::DeviceId till = engine::testing::test_key(9).device_id();
    ASSERT_TRUE(csh_insert_register_account(c, types::Id(900), "Register B", "LKR", till));
    ASSERT_TRUE(csh_insert_register_account(c, types::Id(800), "Register B2", "LKR", till));
    ASSERT_TRUE(c.exec("UPDATE money_accounts SET active = 0"));
    // An existing account keeps its name.
    ASSERT_TRUE(csh_insert_register_account(c, types::Id(800), "Renamed", "LKR", till));
    EXPECT_EQ(csh_register_account_of_device(c, till).value(), types::Id(800));
    EXPECT_EQ(csh_load_money_account(c, types::Id(800)).value()->name, "Register B2");
    EXPECT_EQ(csh_register_account_of_device(c, engine::testing::test_key(10).device_id()).value(),
              std::nullopt);
}

TEST_F(MoneyLedgerPc, TheLoaderReadsBalanceLastTimeDeviceCodeAndForgivingColumns) {
    const types::DeviceId till = pc.engine->device_id();
    ASSERT_TRUE(csh_insert_register_account(c, types::Id(900), "Register A", "LKR", till));
    book(c, types::Id(1), types::Id(900), 500, "float", 100);
    book(c, types::Id(2), types::Id(900), -200, "cash_out", 300);
    book(c, types::Id(3), types::Id(900), 50, "cash_in", std::nullopt);
    auto loaded = csh_load_money_account(c, types::Id(900)).value();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->kind, AccountKind::CashRegister);
    EXPECT_EQ(loaded->device_id, std::optional(till));
    EXPECT_EQ(loaded->device_code, std::optional<std::string>("A"));
    EXPECT_EQ(loaded->balance, types::Money(350));
    EXPECT_EQ(loaded->last_movement_ms, std::optional<std::int64_t>(300));
    EXPECT_EQ(csh_load_money_account(c, types::Id(901)).value(), std::nullopt);
    EXPECT_FALSE(csh_money_account_exists(c, types::Id(901)).value());

    // A kind the program does not know reads as a safe; a device id of the wrong length as none.
    ASSERT_TRUE(c.exec("PRAGMA ignore_check_constraints = ON"));
    ASSERT_TRUE(
        c.execute("INSERT INTO money_accounts(id, kind, name, currency, device_id) VALUES (?1, "
                  "'vault', 'V',\n"
                  "    'LKR', x'0102')",
                  types::Id(902)));
    loaded = csh_load_money_account(c, types::Id(902)).value();
    EXPECT_EQ(loaded->kind, AccountKind::Safe);
    EXPECT_EQ(loaded->device_id, std::nullopt);
    EXPECT_EQ(loaded->balance, types::Money(0));
    EXPECT_EQ(loaded->last_movement_ms, std::nullopt);
}

TEST_F(MoneyLedgerPc, TheResetKeepsOnlyTheSeededAccountsAsTheyWereSeeded) {
    const types::Id safe = cash_testing::make_account(pc, AccountKind::Safe, "Safe");
    book(c, types::Id(1), safe, 500, "opening", 1);
    ASSERT_TRUE(
        c.exec("UPDATE money_accounts SET name = 'Cards', active = 0, bank_name = 'X',\n"
               "    provider_kind = 'qr', updated_hlc = x'01' WHERE seeded = 1"));
    const std::vector<std::string> before_rows = seeded_rows(c);
    auto tx = store::Transaction::begin(c);
    auto ctx = engine::testing::test_context(c);
    ASSERT_TRUE(MoneyProjection().reset(ctx));
    ASSERT_TRUE(tx->commit());
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM money_movements"), 0);
    const auto rows = rows_of(c,
                              "SELECT hex(id), name, active, bank_name, provider_kind, updated_hlc "
                              "FROM money_accounts ORDER BY id");
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "00000000000000000000000000001771|Card payments|1||NULL|NULL",
                        "00000000000000000000000000001772|Digital payments|1||NULL|NULL",
                        "00000000000000000000000000001773|Bank & cheques (to match)|1||NULL|NULL",
                        "00000000000000000000000000001774|Cheques in hand|1||NULL|NULL"}));
}

TEST(MoneyLedger, AmountTextsUseTheCurrencyDigits) {
    struct Case {
        std::int64_t amount;
        const char* currency;
        const char* text;
    };
    for (const Case& c :
         {Case{123450, "LKR", "1234.50"}, Case{-50, "LKR", "-0.50"}, Case{0, "LKR", "0.00"},
          Case{5, "KWD", "0.005"}, Case{1234, "JPY", "1234"}, Case{-1234, "JPY", "-1234"},
          Case{INT64_MIN, "LKR", "-92233720368547758.08"}}) {
        EXPECT_EQ(
            amount_text(types::Money(c.amount), types::parse_currency_code(c.currency).value()),
            c.text);
    }
}

}  // namespace
}  // namespace vilo::core::money
