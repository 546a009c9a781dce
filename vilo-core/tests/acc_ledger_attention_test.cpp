// The chart-of-accounts attention items, listed once the chart's tables exist.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cash_test_support.h"
#include "vilo-core/acc/ledger_attention.h"
#include "vilo-core/attention/attention_registry.h"

namespace vilo::core::acc {
namespace {

std::vector<std::string> keys(const attention::Items& items) {
    std::vector<std::string> out;
    for (const auto& item : items) {
        std::string text = item.key;
        for (const auto& [name, value] : item.args) {
            text += " " + name + "=" + value;
        }
        out.push_back(text + " " + item.route + " " + std::to_string(item.level));
    }
    return out;
}

// The chart's tables as far as these checks read them.
constexpr const char* kChart = R"sql(
CREATE TABLE accounts (id BLOB PRIMARY KEY, code TEXT NOT NULL, code_wanted TEXT,
    active INTEGER NOT NULL DEFAULT 1);
CREATE TABLE account_balances_daily (account_id BLOB NOT NULL, day TEXT NOT NULL,
    debit INTEGER NOT NULL DEFAULT 0, credit INTEGER NOT NULL DEFAULT 0);
)sql";

TEST(LedgerAttention, ListedOnceTheChartExistsAndItemsInCodeOrder) {
    cash_testing::TestPc pc = cash_testing::cash_pc();
    auto& c = pc.connection;
    const auto accounting_sources = [&] {
        const auto sources =
            attention::attention_sources(pc.engine->registry(), c, pc.engine->device_id()).value();
        return std::count_if(sources.begin(), sources.end(),
                             [](const auto& s) { return s->area() == attention::kAreaAccounting; });
    };
    const auto before = accounting_sources();
    ASSERT_TRUE(c.exec(kChart));
    EXPECT_EQ(accounting_sources(), before + 2);

    ASSERT_TRUE(
        c.execute("INSERT INTO accounts(id, code, code_wanted, active) VALUES\n"
                  "    (?1, '1000', NULL, 1), (?2, '6100', '6000', 1), (?3, '6101', '6000', 0),\n"
                  "    (?4, '4100', '4000', 0), (?5, '3000', NULL, 0)",
                  types::Id(1), types::Id(2), types::Id(3), types::Id(4), types::Id(5)));
    EXPECT_EQ(keys(acc_code_clash_items(c).value()),
              (std::vector<std::string>{"acc-att-code-clash code=4000 vilo://acc/chart 1",
                                        "acc-att-code-clash code=6000 vilo://acc/chart 1"}));
    EXPECT_EQ(acc_inactive_balance_items(c).value(), attention::Items{});
    ASSERT_TRUE(c.execute(
        "INSERT INTO account_balances_daily(account_id, day, debit, credit) VALUES\n"
        "    (?1, 'a', 500, 0), (?1, 'b', 0, 500), (?2, 'a', 100, 350), (?3, 'a', 12345, 0),\n"
        "    (?4, 'a', 999, 0)",
        types::Id(3), types::Id(4), types::Id(5), types::Id(1)));
    EXPECT_EQ(keys(acc_inactive_balance_items(c).value()),
              (std::vector<std::string>{
                  "acc-att-inactive-balance code=3000 amount=123.45 vilo://acc/ledger/" +
                      types::Id(5).text() + " 1",
                  "acc-att-inactive-balance code=4100 amount=-2.50 vilo://acc/ledger/" +
                      types::Id(4).text() + " 1"}));
}

}  // namespace
}  // namespace vilo::core::acc
