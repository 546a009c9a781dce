// Cost of the tax calculation of a 100-line document against the bare per-line tax.
//
// The document has three classes, one of them with two rates, the lines spread over them.
// `TaxPerRateOnly` calls only `tax_per_rate` for each line with its class's rates at hand;
// `TaxBreakdown` does the whole calculation (class lookup, line taxes, rate totals) rounding
// per line and per document. The goal: the whole calculation takes at most three times the
// bare loop.

#include <benchmark/benchmark.h>

#include <array>
#include <span>
#include <vector>

#include "vilo-core/tax/tax_calc.h"
#include "vilo-core/tax/tax_per_rate.h"

namespace vilo::core::tax {
namespace {

constexpr std::size_t kLines = 100;

struct Document {
    TaxTable table;
    std::vector<TaxLine> lines;
    // Each line's class rates, for the bare loop.
    std::vector<std::vector<types::Rate>> line_rates;
};

Document make_document() {
    const TaxRate vat{types::Id(1), "VAT 18%", types::Rate(180'000), TaxKind::Standard};
    const TaxRate levy{types::Id(2), "Levy 2.5%", types::Rate(25'000), TaxKind::Standard};
    const TaxRate zero{types::Id(3), "Zero rate", types::Rate(0), TaxKind::Zero};
    const std::array<types::Id, 3> classes = {types::Id(10), types::Id(11), types::Id(12)};
    Document doc;
    doc.table.emplace(classes[0], std::vector<TaxRate>{vat});
    doc.table.emplace(classes[1], std::vector<TaxRate>{vat, levy});
    doc.table.emplace(classes[2], std::vector<TaxRate>{zero});
    for (std::size_t i = 0; i < kLines; ++i) {
        const types::Id& klass = classes[i % classes.size()];
        doc.lines.push_back(TaxLine{klass, types::Money(12'345 + 1'001 * static_cast<int>(i))});
        std::vector<types::Rate> rates;
        for (const TaxRate& rate : doc.table.at(klass)) {
            rates.push_back(rate.rate);
        }
        doc.line_rates.push_back(std::move(rates));
    }
    return doc;
}

void TaxPerRateOnly(benchmark::State& state) {
    const Document doc = make_document();
    for (auto _ : state) {
        for (std::size_t i = 0; i < doc.lines.size(); ++i) {
            auto shares = tax_per_rate(doc.lines[i].amount, doc.line_rates[i], false);
            benchmark::DoNotOptimize(shares);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLines));
}
BENCHMARK(TaxPerRateOnly);

void TaxBreakdown(benchmark::State& state) {
    const Document doc = make_document();
    const TaxSettings settings{true, false, state.range(0) == 1};
    for (auto _ : state) {
        auto breakdown = compute_tax_breakdown(doc.lines, doc.table, settings);
        benchmark::DoNotOptimize(breakdown);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLines));
    state.SetLabel(state.range(0) == 1 ? "per document" : "per line");
}
BENCHMARK(TaxBreakdown)->Arg(0)->Arg(1);

}  // namespace
}  // namespace vilo::core::tax
