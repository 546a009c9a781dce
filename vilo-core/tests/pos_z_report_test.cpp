// A shift's cash figures, its Z report with the JSON text the close stores, and the attention
// items of open shifts.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cash_test_support.h"
#include "vilo-core/pos/shift_attention.h"
#include "vilo-core/pos/shift_open_close.h"
#include "vilo-core/pos/z_report.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::core::pos {
namespace {

using cash_testing::as;
using cash_testing::book;
using cash_testing::kCashier;
using cash_testing::kManager;
using cash_testing::kOwner;
using cash_testing::kStart;
using cash_testing::rows_of;

class ZReports : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto opened =
            pos_open_shift(*pc.engine, c, as(kCashier), types::Money(40000), std::nullopt, 2024, 3);
        ASSERT_TRUE(opened) << opened.error().message();
        shift = opened->shift_id;
        till = money::csh_register_account_of_device(c, pc.engine->device_id()).value().value();
    }
    // A document of the shift with its cash (and other) payment rows.
    void document(std::uint64_t id, const char* type, const char* status, std::int64_t subtotal,
                  std::int64_t total, const char* extra,
                  std::vector<std::pair<const char*, std::int64_t>> payments = {},
                  std::optional<types::Id> cashier = kCashier) {
        ASSERT_TRUE(c.execute(
            "INSERT INTO documents(id, doc_type, device_id, status, status_rank, doc_date,\n"
            "    currency, subtotal, total, extra_json, cashier_id, shift_id, version_hlc)\n"
            "    VALUES (?1, ?2, x'', ?3, 2, ?8, 'LKR', ?4, ?5, ?6, ?7, ?9, x'')",
            types::Id(id), type, status, subtotal, total, extra, cashier,
            static_cast<std::int64_t>(id), shift));
        std::uint64_t n = 0;
        for (const auto& [method, amount] : payments) {
            ASSERT_TRUE(
                c.execute("INSERT INTO document_payments(id, document_id, method, amount, hlc)\n"
                          "    VALUES (?1, ?2, ?3, ?4, x'')",
                          types::Id(id * 100 + ++n), types::Id(id), method, amount));
        }
    }
    void line(std::uint64_t doc, std::uint64_t id, std::int64_t discount) {
        ASSERT_TRUE(
            c.execute("INSERT INTO document_lines(id, document_id, line_no, description, qty,\n"
                      "    discount_amount) VALUES (?1, ?2, ?3, 'x', 1000, ?4)",
                      types::Id(id), types::Id(doc), static_cast<std::int64_t>(id), discount));
    }
    ZReport report() {
        auto built = build_z_report(c, shift);
        EXPECT_TRUE(built) << built.error().message();
        return built.value_or(ZReport{});
    }

    cash_testing::TestPc pc = cash_testing::cash_pc();
    store::Connection& c = pc.connection;
    types::Id shift;
    types::Id till;
};

TEST_F(ZReports, AnEmptyShiftExpectsItsFloatAndWritesThirtyEightKeysInOrder) {
    const ZReport empty = report();
    EXPECT_EQ(empty.business_name, "Corner Shop");
    EXPECT_EQ(empty.device_code, "A");
    EXPECT_EQ(empty.cashiers, std::vector<std::string>{"Cara"});
    EXPECT_EQ(empty.expected, types::Money(40000));
    EXPECT_EQ(empty.opening_float, types::Money(40000));
    EXPECT_EQ(empty.bill_count, 0);
    EXPECT_EQ(empty.closed_at_ms, std::nullopt);

    const std::string text = z_report_json(empty);
    test_tools::TempDir dir;
    std::ofstream(dir / "z.json") << text;
    const auto keys = test_tools::run_command(
        "/usr/bin/python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); "
        "print(len(d)); print(\",\".join(d)); print(d[\"closed_at_ms\"], d[\"counted\"], "
        "d[\"receipt_voids\"], d[\"cashiers\"])' '" +
        (dir / "z.json").string() + "'");
    ASSERT_EQ(keys.exit_code, 0) << keys.output;
    EXPECT_EQ(keys.output,
              "38\nbusiness_name,device_code,shift_id,shift_number,cashiers,opened_at_ms,"
              "closed_at_ms,bill_count,gross_sales,line_discounts,bill_discounts,net_sales,"
              "tax_by_rate,by_method,return_count,return_amount,refunds_by_method,receipt_voids,"
              "line_voids,discounts_over_limit,no_sale_opens,cash_moves,opening_float,cash_sales,"
              "cash_refunds,cash_in,cash_out,payments_on_account,customer_refunds_cash,"
              "supplier_cash,supplier_refunds_cash,transfers_in,transfers_out,expected,counted,"
              "difference,reason,printed_at_ms\nNone None [0, 0] ['Cara']\n");
    EXPECT_EQ(text.find(' '), text.find("Corner Shop") + 6) << "compact: no spaces but the name's";
    EXPECT_EQ(z_report_from_json(text).value(), empty);
}

TEST_F(ZReports, FiguresOfSalesReturnsVoidsAndTheOtherCashDocuments) {
    const char* sale =
        R"({"bill_discount":1000,"tax_breakdown":{"per_line":[],"per_rate":[)"
        R"({"rate_id":"00000000000000000000000001","name":"VAT","rate":180000,"taxable":800,"tax":144},)"
        R"({"rate_id":"00000000000000000000000002","name":"Levy","rate":25000,"taxable":800,"tax":20}],"total":164},)"
        R"("overrides":[{"kind":"pos.discount.max_pct"}]})";
    document(10, "pos_receipt", "issued", 12000, 9000, sale, {{"cash", 6000}, {"card", 3000}});
    line(10, 1001, 1500);
    line(10, 1002, 1000);
    document(
        11, "pos_receipt", "issued", 2000, 2000,
        R"({"tax_breakdown":{"per_line":[],"per_rate":[{"rate_id":"00000000000000000000000003","name":"VAT","rate":180000,"taxable":100,"tax":18}],"total":18}})",
        {{"cash", 2000}}, kManager);
    document(12, "pos_receipt", "voided", 500, 500, nullptr, {{"cash", 500}});
    document(13, "pos_return", "issued", 700, 700, nullptr, {{"cash", 700}});
    document(14, "pos_return", "issued", 500, 500, R"({"void_of":"x"})", {{"cash", 500}});
    document(15, "customer_payment", "issued", 0, 900, nullptr, {{"card", 900}});
    document(16, "customer_payment", "issued", 0, 300, nullptr, {{"cash", 300}});
    document(17, "supplier_payment", "posted", 0, 250, nullptr, {{"cash", 250}});
    document(18, "money_transfer", "posted", 0, 1200, nullptr);
    book(c, types::Id(181), till, 1200, "transfer_in", 5, 5, types::Id(18));
    book(c, types::Id(182), types::Id(777), -1200, "transfer_out", 5, 5, types::Id(18));
    ASSERT_TRUE(c.execute("INSERT INTO pos_voids(id, shift_id, line_total) VALUES (?1, ?2, 80)",
                          types::Id(30), shift));

    const ZReport z = report();
    EXPECT_EQ(z.cashiers, (std::vector<std::string>{"Cara", "Mani"}));
    EXPECT_EQ(z.bill_count, 2);
    EXPECT_EQ(z.gross_sales, types::Money(14000));
    EXPECT_EQ(z.bill_discounts, types::Money(1000));
    EXPECT_EQ(z.line_discounts, types::Money(1500));
    EXPECT_EQ(z.net_sales, types::Money(11000 - 700));
    EXPECT_EQ(z.tax_by_rate,
              (std::vector<RateLine>{{"VAT", types::Money(900), types::Money(162)},
                                     {"Levy", types::Money(800), types::Money(20)}}));
    EXPECT_EQ(z.by_method, (std::vector<MethodLine>{{"card", 1, types::Money(3000)},
                                                    {"cash", 2, types::Money(8000)}}));
    EXPECT_EQ(z.return_count, 1);
    EXPECT_EQ(z.return_amount, types::Money(700));
    EXPECT_EQ(z.refunds_by_method, (std::vector<RefundLine>{{"cash", types::Money(700)}}));
    EXPECT_EQ(z.receipt_voids, (CountAmount{1, types::Money(500)}));
    EXPECT_EQ(z.line_voids, (CountAmount{1, types::Money(80)}));
    EXPECT_EQ(z.discounts_over_limit, 1);
    EXPECT_EQ(z.payments_on_account, (CountAmount{2, types::Money(300)}));
    EXPECT_EQ(z.cash_sales, types::Money(8500));  // the voided receipt's cash stays
    EXPECT_EQ(z.cash_refunds, types::Money(1200));
    EXPECT_EQ(z.supplier_cash, types::Money(250));
    EXPECT_EQ(z.transfers_in, types::Money(1200));
    EXPECT_EQ(z.transfers_out, types::Money(0));
    EXPECT_EQ(z.expected, types::Money(40000 + 8500 + 300 - 250 - 1200 + 1200));
    EXPECT_EQ(shift_expected_cash(c, shift).value().expected, z.expected);
    EXPECT_EQ(z_report_from_json(z_report_json(z)).value(), z);
    EXPECT_TRUE(build_z_report(c, types::Id(5)).error().is<engine::CoreError::NotFound>());

    // An unreadable tax breakdown fails the build.
    ASSERT_TRUE(
        c.exec("UPDATE documents SET extra_json = '{\"tax_breakdown\":{\"per_rate\":1}}'\n"
               "    WHERE doc_type = 'pos_receipt' AND status = 'issued'"));
    EXPECT_TRUE(build_z_report(c, shift).error().is<engine::CoreError::Encoding>());
}

TEST_F(ZReports, AClosedShiftReadsTheReportStoredAtItsCloseUnlessItDoesNotRead) {
    ASSERT_TRUE(pos_close_shift(*pc.engine, c, as(kCashier), types::Money(40000), std::nullopt,
                                std::nullopt, kStart + 99));
    // A receipt arriving after the close changes nothing in the stored report.
    document(20, "pos_receipt", "issued", 1000, 1000, nullptr, {{"cash", 1000}});
    const ZReport stored = load_z_report(c, shift).value();
    EXPECT_EQ(stored.bill_count, 0);
    EXPECT_EQ(stored.counted, std::optional(types::Money(40000)));
    EXPECT_EQ(stored.closed_at_ms, std::optional<std::uint64_t>(kStart + 99));
    for (const char* text : {"not json", "{\"business_name\":1}", "[]"}) {
        ASSERT_TRUE(c.execute("UPDATE pos_shifts SET z_report_json = ?1", text));
        EXPECT_FALSE(z_report_from_json(text));
        EXPECT_EQ(load_z_report(c, shift).value().bill_count, 1) << text;
    }
}

TEST(ShiftAttention, OpenShiftsOfThisPcUpTo14HoursAndAnyPcsLonger) {
    cash_testing::TestPc pc = cash_testing::cash_pc();
    auto& c = pc.connection;
    const types::DeviceId here = pc.engine->device_id();
    const types::DeviceId other = engine::testing::test_key(42).device_id();
    const std::int64_t now = 100'000'000;
    struct Shift {
        const char* number;
        types::DeviceId device;
        std::int64_t opened;
    };
    std::uint64_t n = 0;
    for (const Shift& s :
         {Shift{"S-A-1", here, now - kLongShiftMs}, Shift{"S-A-2", here, now - kLongShiftMs - 1},
          Shift{"S-B-1", other, now - 3 * 3'600'000}, Shift{"S-B-2", other, now - 15 * 3'600'000},
          Shift{"S-A-3", here, now + 5000}}) {
        ASSERT_TRUE(c.execute(
            "INSERT INTO pos_shifts(id, number, device_id, register_account_id, opened_by,\n"
            "    opened_hlc, opening_float, status, status_rank)\n"
            "    VALUES (?1, ?2, ?3, x'', ?4, ?5, 0, 'open', 1)",
            types::Id(++n), s.number, s.device, kOwner,
            types::Hlc{static_cast<std::uint64_t>(s.opened), 0, types::DeviceId{}}));
    }
    std::vector<std::string> items;
    const auto listed = pos_shift_attention(c, now, here);
    ASSERT_TRUE(listed);
    for (const auto& item : *listed) {
        items.push_back(item.key + " " + item.args.at(0).second + " " + item.args.at(1).second +
                        " " + item.args.at(2).second + " " + std::to_string(item.level));
    }
    EXPECT_EQ(items,
              (std::vector<std::string>{
                  "pos-att-shift-long S-B-2 15 Olive 1", "pos-att-shift-long S-A-2 14 Olive 1",
                  "pos-att-shift-open S-A-1 14 Olive 2", "pos-att-shift-open S-A-3 0 Olive 2"}));
}

}  // namespace
}  // namespace vilo::core::pos
