// Rates of Money text entry and display: every amount a screen, an import or
// a report shows or reads goes through these two.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "vilo-types/money.h"

namespace {

using vilo::types::Currency;
using vilo::types::Money;

const Currency& two_digit() {
    static const Currency c = *vilo::types::parse_currency_code("LKR");
    return c;
}

const std::vector<std::string>& texts() {
    static const std::vector<std::string> t = {
        "0", "12.5", "1250.00", "-0.05", "  99999.99 ", "123456789.01", "7", "-4500.1",
    };
    return t;
}

void BM_MoneyParse(benchmark::State& state) {
    const auto& t = texts();
    std::size_t i = 0;
    for (auto _ : state) {
        auto m = vilo::types::parse_money(t[i], two_digit());
        benchmark::DoNotOptimize(m);
        i = (i + 1) % t.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MoneyParse);

void BM_MoneyFormat(benchmark::State& state) {
    const std::vector<Money> amounts = {Money(0),   Money(1250),    Money(125000),
                                        Money(-5),  Money(9999999), Money(12345678901),
                                        Money(700), Money(-450010)};
    std::size_t i = 0;
    for (auto _ : state) {
        std::string s = vilo::types::fmt_money(amounts[i], two_digit());
        benchmark::DoNotOptimize(s);
        i = (i + 1) % amounts.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MoneyFormat);

}  // namespace
