// Goals: build_localizer at least 200 per second; fmt_currency_amount at least 5,000,000.
#include <benchmark/benchmark.h>

#include "vilo-i18n/format.h"
#include "vilo-i18n/localizer.h"

namespace vilo::i18n {
namespace {

void BM_BuildLocalizer(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(build_localizer());
    }
}
BENCHMARK(BM_BuildLocalizer);

// What the first build in a process pays: both bundles parsed from the embedded catalogue.
void BM_ParseCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(detail::parse_catalogue());
    }
}
BENCHMARK(BM_ParseCatalogue);

void BM_FmtCurrencyAmount(benchmark::State& state) {
    const CurrencyAmount amount{.amount = -123456789, .code = {'L', 'K', 'R'}, .digits = 2};
    for (auto _ : state) {
        benchmark::DoNotOptimize(fmt_currency_amount(amount, "en"));
    }
}
BENCHMARK(BM_FmtCurrencyAmount);

void BM_LocalizeExpiring(benchmark::State& state) {
    const auto localizer = build_localizer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(localize_message(localizer, "cat-att-expiring",
                                                  {{"days", 3}, {"number", "C-7"}, {"count", 12}}));
    }
}
BENCHMARK(BM_LocalizeExpiring);

}  // namespace
}  // namespace vilo::i18n
