// The point-of-sale component's schema and payment methods, shift reads and lookups, and
// opening and closing shifts with their float and over-short movements.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cash_test_support.h"
#include "vilo-core/doc/doc_schema.h"
#include "vilo-core/engine/engine_schema.h"
#include "vilo-core/pos/pos_schema.h"
#include "vilo-core/pos/shift_open_close.h"
#include "vilo-core/pos/shift_projection.h"
#include "vilo-core/pos_shift/shift_reads.h"
#include "vilo-store/migrations.h"

namespace vilo::core::pos {
namespace {

using cash_testing::as;
using cash_testing::balance;
using cash_testing::count;
using cash_testing::kCashier;
using cash_testing::kOwner;
using cash_testing::kStart;
using cash_testing::op_by;
using cash_testing::refusal;
using cash_testing::rows_of;
using records::DenominationCount;

Denominations counts(std::initializer_list<std::pair<std::int64_t, std::int64_t>> lines) {
    Denominations out;
    for (const auto& [value, n] : lines) {
        out.push_back(DenominationCount{types::Money(value), n});
    }
    return out;
}

TEST(PosSchema, PaymentMethodsAreSeededOnceAndTheirTextsReadByteForByte) {
    auto db = store::open_in_memory_store().value();
    auto steps = engine::core_migrations();
    for (auto& step : doc::doc_migrations()) {
        steps.push_back(std::move(step));
    }
    for (auto& step : pos_migrations()) {
        steps.push_back(std::move(step));
    }
    ASSERT_TRUE(store::run_component_migrations(db, steps));
    auto tx = store::Transaction::begin(db).value();
    ASSERT_TRUE(std::get<store::MigrationFunction>(pos_migrations()[1].step)(tx));
    ASSERT_TRUE(tx.commit());
    EXPECT_EQ(rows_of(db,
                      "SELECT code, name_key, kind, money_account_id, requires_reference,\n"
                      "    opens_drawer, active, sort FROM payment_methods ORDER BY sort"),
              (std::vector<std::string>{
                  "cash|pos-pay-cash|cash|NULL|0|1|1|1", "card|pos-pay-card|card|NULL|1|0|1|2",
                  "qr|pos-pay-qr|digital|NULL|1|0|1|3",
                  "mobile_money|pos-pay-mobile-money|digital|NULL|1|0|1|4",
                  "credit|pos-pay-credit|credit|NULL|0|0|1|5",
                  "store_credit|pos-pay-store-credit|store_credit|NULL|0|0|1|6"}));
    for (std::uint32_t i = 0; i < 6; ++i) {
        const auto method = static_cast<records::PaymentMethod>(i);
        EXPECT_EQ(parse_payment_method(payment_method_text(method)), std::optional(method));
    }
    for (const char* text : {"Cash", "CASH", "cheque", " cash", ""}) {
        EXPECT_EQ(parse_payment_method(text), std::nullopt) << text;
    }
    const std::vector<doc::DocumentPayment> rows = {
        {types::Id(1), "credit", types::Money(300), {}, {}, {}, {}},
        {types::Id(2), "cash", types::Money(50), {}, {}, {}, {}},
        {types::Id(3), "credit", types::Money(20), {}, {}, {}, {}},
        {types::Id(4), "store_credit", types::Money(7), {}, {}, {}, {}}};
    EXPECT_EQ(sum_payments_of_method(rows, records::PaymentMethod::Credit), types::Money(320));
    EXPECT_EQ(sum_payments_of_method(rows, records::PaymentMethod::StoreCredit), types::Money(7));
    EXPECT_EQ(sum_payments_of_method(rows, records::PaymentMethod::Cash), types::Money(0));
}

TEST(PosSchema, TheThirdStepRanksUnmatchedPaymentsAndVoidsThoseOfVoidedReceipts) {
    auto db = store::open_in_memory_store().value();
    auto steps = engine::core_migrations();
    for (auto& step : doc::doc_migrations()) {
        steps.push_back(std::move(step));
    }
    auto pos = pos_migrations();
    steps.push_back(pos[0]);
    ASSERT_TRUE(store::run_component_migrations(db, steps));
    ASSERT_TRUE(db.execute(
        "INSERT INTO documents(id, doc_type, device_id, status, status_rank, doc_date, currency,\n"
        "    version_hlc) VALUES (?1, 'pos_receipt', x'', 'voided', 9, 0, 'LKR', x''),\n"
        "    (?2, 'pos_receipt', x'', 'issued', 2, 0, 'LKR', x'')",
        types::Id(1), types::Id(2)));
    ASSERT_TRUE(db.execute(
        "INSERT INTO digital_payments(id, account_id, amount, source_doc_id, status, status_rank)\n"
        "    VALUES (?1, x'', 5, ?3, 'unmatched', 0), (?2, x'', 6, ?4, 'unmatched', 0)",
        types::Id(11), types::Id(12), types::Id(1), types::Id(2)));
    ASSERT_TRUE(store::run_component_migrations(db, pos));
    EXPECT_EQ(rows_of(db,
                      "SELECT amount, status, status_rank, conflict_hlc FROM digital_payments "
                      "ORDER BY id"),
              (std::vector<std::string>{"5|void|9|NULL", "6|unmatched|10|NULL"}));
}

class Shifts : public ::testing::Test {
  protected:
    std::expected<OpenedShift, engine::CoreError> open(std::int64_t float_amount,
                                                       std::optional<Denominations> lines = {},
                                                       const types::Id& user = kCashier) {
        return pos_open_shift(*pc.engine, c, as(user), types::Money(float_amount), std::move(lines),
                              2024, 3);
    }
    std::expected<ZReport, engine::CoreError> close(std::int64_t counted,
                                                    std::optional<std::string> reason = {},
                                                    std::optional<Denominations> lines = {}) {
        return pos_close_shift(*pc.engine, c, as(kCashier), types::Money(counted), std::move(lines),
                               std::move(reason), kStart + 60'000);
    }
    types::Id till() {
        return money::csh_register_account_of_device(c, pc.engine->device_id()).value().value();
    }
    std::int64_t ops() { return count(c, "SELECT COUNT(*) FROM oplog"); }

    cash_testing::TestPc pc = cash_testing::cash_pc();
    store::Connection& c = pc.connection;
};

TEST_F(Shifts, TheOpenChecksItsFloatAndCountBeforeWriting) {
    struct Case {
        const char* what;
        std::int64_t amount;
        std::optional<Denominations> lines;
        const char* refused;
    };
    const std::string mismatch = "the counted notes and coins do not add up to the float";
    const std::vector<Case> cases = {
        {"negative float", -1, {}, "the float cannot be negative"},
        {"an empty count of a float", 100, counts({}), mismatch.c_str()},
        {"a count that does not add up", 100, counts({{50, 1}}), mismatch.c_str()},
        {"a value of 0, adding up", 100, counts({{100, 1}, {0, 3}}), mismatch.c_str()},
        {"a negative count, adding up", 100, counts({{100, 2}, {50, -2}}), mismatch.c_str()},
        {"a count that overflows", 100, counts({{INT64_MAX, 2}}), mismatch.c_str()},
        {"counts of one value that overflow", 100, counts({{1, INT64_MAX}, {1, 1}}),
         mismatch.c_str()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(refusal(open(k.amount, k.lines)), k.refused);
    }
    EXPECT_EQ(ops(), 0);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM number_series"), 0);
}

TEST_F(Shifts, TheFirstOpenCreatesTheRegisterWhichThenHoldsTheFloat) {
    cash_testing::make_account(pc, money::AccountKind::Safe, "Safe");
    const auto opened = open(50000, counts({{10000, 2}, {5000, 4}, {10000, 1}}));
    ASSERT_TRUE(opened) << opened.error().message();
    EXPECT_EQ(opened->number, "S-A-0001");
    const auto shift = pos_shift::pos_find_open_shift(c, pc.engine->device_id()).value().value();
    EXPECT_EQ(shift.id, opened->shift_id);
    EXPECT_EQ(shift.opened_by_name, "Cara");
    EXPECT_EQ(shift.opening_float, types::Money(50000));
    EXPECT_EQ(rows_of(c,
                      "SELECT kind, name, currency, active, seeded FROM money_accounts\n"
                      "    WHERE kind = 'cash_register'"),
              std::vector<std::string>{"cash_register|Register A|LKR|1|0"});
    // The register did not exist when the safe was looked up: no source.
    EXPECT_EQ(balance(pc, till()), 50000);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM money_movements WHERE kind = 'float_source'"), 0);
    // The count as merged: one line per value.
    EXPECT_EQ(rows_of(c, "SELECT phase, denomination, count FROM pos_cash_counts ORDER BY 2"),
              (std::vector<std::string>{"open|5000|4", "open|10000|3"}));
    EXPECT_EQ(rows_of(c, "SELECT kind FROM oplog ORDER BY seq"),
              (std::vector<std::string>{"csh.account.created", "pos.shift.opened",
                                        "csh.register.float_counted"}));
    EXPECT_EQ(refusal(open(0)), "a shift is already open on this PC");
}

TEST_F(Shifts, ALaterFloatBooksTheDifferenceToTheRegisterFromTheSafe) {
    const types::Id safe = cash_testing::make_account(pc, money::AccountKind::Safe, "Safe");
    ASSERT_TRUE(open(150000));
    ASSERT_TRUE(close(150000));
    ASSERT_TRUE(open(0));
    EXPECT_EQ(balance(pc, till()), 0);
    EXPECT_EQ(rows_of(c,
                      "SELECT kind, amount FROM money_movements WHERE kind LIKE 'float%'\n"
                      "    ORDER BY hlc, kind"),
              (std::vector<std::string>{"float|150000", "float|-150000", "float_source|150000"}));
    EXPECT_EQ(balance(pc, safe), 150000);
    // An open whose float equals the register's balance books nothing; with the setting
    // false the float is booked on the register alone.
    ASSERT_TRUE(close(0));
    ASSERT_TRUE(open(0));
    ASSERT_TRUE(close(0));
    ASSERT_TRUE(
        c.exec("INSERT INTO settings(key, value_json, hlc) VALUES "
               "('csh.float_from_safe', 'false', zeroblob(44))"));
    ASSERT_TRUE(open(700));
    EXPECT_EQ(balance(pc, till()), 700);
    EXPECT_EQ(balance(pc, safe), 150000);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM oplog WHERE kind = 'csh.register.float_counted'"), 3);
}

TEST_F(Shifts, AShortCloseBooksTheDifferenceAndNeedsAReason) {
    ASSERT_TRUE(open(10000));
    const std::int64_t before = ops();
    EXPECT_EQ(refusal(close(-1)), "the counted cash cannot be negative");
    EXPECT_EQ(refusal(close(5000, "x", counts({{1000, 4}}))),
              "the counted notes and coins do not add up to the total");
    EXPECT_EQ(refusal(close(5000)), "enter a reason for the difference");
    EXPECT_EQ(refusal(close(5000, " \t ")), "enter a reason for the difference");
    EXPECT_EQ(ops(), before);
    // A negative count line is accepted at the close when the total matches.
    const auto report = close(5000, "  till short  ", counts({{1000, 6}, {500, -2}}));
    ASSERT_TRUE(report) << report.error().message();
    EXPECT_EQ(report->expected, types::Money(10000));
    EXPECT_EQ(report->difference, std::optional(types::Money(-5000)));
    EXPECT_EQ(report->reason, std::optional<std::string>("till short"));
    EXPECT_EQ(report->closed_at_ms, std::optional<std::uint64_t>(kStart + 60'000));
    EXPECT_EQ(rows_of(c,
                      "SELECT status, status_rank, expected_cash, counted_cash, difference,\n"
                      "    difference_reason, z_report_json IS NOT NULL FROM pos_shifts"),
              std::vector<std::string>{"closed|2|10000|5000|-5000|till short|1"});
    EXPECT_EQ(rows_of(c,
                      "SELECT kind, amount, hex(document_id) = hex((SELECT id FROM pos_shifts))\n"
                      "    FROM money_movements WHERE kind = 'over_short'"),
              std::vector<std::string>{"over_short|-5000|1"});
    EXPECT_EQ(balance(pc, till()), 5000);
    EXPECT_EQ(rows_of(c, "SELECT phase, denomination, count FROM pos_cash_counts ORDER BY 2"),
              (std::vector<std::string>{"close|500|-2", "close|1000|6"}));
    EXPECT_TRUE(close(0).error().is<engine::CoreError::NoOpenShift>());
}

TEST_F(Shifts, AppliesWaitForTheirShiftAndASecondCloseChangesNothing) {
    const ShiftProjection projection;
    const types::Id shift(4000);
    const records::ShiftOpened opened{shift,
                                      "S-B-0009",
                                      "",
                                      9,
                                      {},
                                      types::Id(4001),
                                      kCashier,
                                      types::Money(300),
                                      counts({{100, 3}})};
    const auto closing = [&](std::int64_t counted, std::uint64_t at) {
        return op_by(kShiftClosedOp,
                     records::ShiftClosed{shift, kCashier, types::Money(300), types::Money(counted),
                                          std::nullopt, types::Money(counted - 300), std::nullopt,
                                          "{}", types::Id(4100 + at)},
                     at, 6);
    };
    const std::string key = "shift:" + shift.text();
    EXPECT_EQ(admin_testing::apply_op(projection, c, closing(250, 3000)).value(),
              engine::ProjectionOutcome::wait(key));
    cash_testing::add_device(c, engine::testing::test_key(6).device_id(), "B");
    EXPECT_EQ(
        admin_testing::apply_op(projection, c, op_by(kShiftOpenedOp, opened, 1000, 6)).value(),
        engine::ProjectionOutcome::release(key));
    ASSERT_TRUE(admin_testing::apply_op(projection, c, closing(250, 3000)));
    ASSERT_TRUE(admin_testing::apply_op(projection, c, closing(400, 4000)));
    EXPECT_EQ(rows_of(c, "SELECT counted_cash, difference FROM pos_shifts"),
              std::vector<std::string>{"250|-50"});
    EXPECT_EQ(rows_of(c, "SELECT name FROM money_accounts WHERE kind = 'cash_register'"),
              std::vector<std::string>{"Register B"});
    EXPECT_EQ(rows_of(c, "SELECT kind, amount FROM money_movements"),
              std::vector<std::string>{"over_short|-50"});
    EXPECT_EQ(rows_of(c, "SELECT next_seq FROM number_series WHERE series_key = 'pos_shift'"),
              std::vector<std::string>{"10"});
}

TEST_F(Shifts, ReadsFindTheNewestOpenShiftAndTheLookupsDifferOnAMissingShift) {
    const auto insert = [&](std::uint64_t id, std::uint64_t opened_ms, const types::Id& by) {
        ASSERT_TRUE(c.execute(
            "INSERT INTO pos_shifts(id, number, device_id, register_account_id, opened_by,\n"
            "    opened_hlc, opening_float, status, status_rank)\n"
            "    VALUES (?1, 'S', ?2, ?3, ?4, ?5, 0, 'open', 1)",
            types::Id(id), pc.engine->device_id(), types::Id(99), by,
            types::Hlc{opened_ms, 0, types::DeviceId{}}));
    };
    insert(1, 500, kCashier);
    insert(2, 900, types::Id(4242));
    const auto open_shift = pos_shift::find_open_shift(c, pc.engine->device_id()).value();
    EXPECT_EQ(open_shift.id, types::Id(2));
    EXPECT_EQ(open_shift.opened_by_name, "");
    EXPECT_EQ(open_shift.closed_hlc, std::nullopt);
    EXPECT_EQ(open_shift.difference, std::nullopt);
    EXPECT_TRUE(pos_shift::find_open_shift(c, engine::testing::test_key(3).device_id())
                    .error()
                    .is<engine::CoreError::NoOpenShift>());
    EXPECT_EQ(pos_shift::shift_register_account(c, types::Id(7)).value(), std::nullopt);
    EXPECT_TRUE(pos_shift::shift_register_account_lookup(c, types::Id(7))
                    .error()
                    .is<engine::CoreError::Sqlite>());
    EXPECT_EQ(pos_shift::shift_register_account_lookup(c, types::Id(1)).value(),
              std::optional(types::Id(99)));
    ASSERT_TRUE(c.exec("UPDATE company SET fy_start_month = 4"));
    EXPECT_EQ(pos_shift::company_fy_start_month(c).value(), 4);
    EXPECT_EQ(pos_shift::pos_user_display_name(c, kCashier).value(), "Cara");
    EXPECT_EQ(pos_shift::pos_user_display_name(c, types::Id(4242)).value(), "");
}

}  // namespace
}  // namespace vilo::core::pos
