// Goals: ui_text of a plain message at least 2,000,000 per second; of "cat-att-expiring" with
// three arguments at least 500,000.
#include <benchmark/benchmark.h>

#include "vilo-ui/globals.h"
#include "vilo-ui/strings.h"

namespace vilo::ui {
namespace {

void install_strings() {
    if (!has_global<Strings>()) {
        install_global(Strings{i18n::build_localizer()});
    }
}

void BM_UiTextPlain(benchmark::State& state) {
    install_strings();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ui_text("form-save"));
    }
}
BENCHMARK(BM_UiTextPlain);

void BM_UiTextExpiring(benchmark::State& state) {
    install_strings();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ui_text_args("cat-att-expiring", {{"days", 3}, {"number", "C-7"}, {"count", 12}}));
    }
}
BENCHMARK(BM_UiTextExpiring);

}  // namespace
}  // namespace vilo::ui
