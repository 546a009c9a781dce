// Goal: appending a page of 100 rows to a list table of 100,000 rows costs at most twice what
// it costs at 1,000 (the table keeps an index of its row ids and never rescans its rows).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "vilo-ui/table.h"
#include "vilo-ui/theme.h"

namespace vilo::ui {
namespace {

void ensure_application() {
    static int argc = 1;
    static char name[] = "vilo-ui-bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* made = new QApplication(argc, argv);
        init_ui_globals();
        return made;
    }();
    (void)app;
}

std::vector<TableRow> rows_from(std::int64_t first, std::int64_t count) {
    std::vector<TableRow> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (auto n = first; n < first + count; ++n) {
        rows.push_back({types::Id(static_cast<types::Uint128>(n) * 7919 + 1),
                        {{CellKind::Mono, 0, QString("INV-%1").arg(n)},
                         {CellKind::Chip, static_cast<std::uint8_t>(n % 5), "Posted"},
                         {CellKind::Text, 0, "Lanka Foods (Pvt) Ltd"},
                         {CellKind::Strong, 1, "12,450.00"}}});
    }
    return rows;
}

// A screen appends the pages its store job returns as the user scrolls: the table is filled
// page by page to the size measured, then each timed iteration appends one more page. Each
// repetition starts from a fresh table, so the table stays near its size (at most 2,000 rows
// above it).
void BM_TableAppendPage(benchmark::State& state) {
    ensure_application();
    const auto loaded = state.range(0);
    auto rows = new_table_rows("bench",
                               {{"number", "Number", 150, SortDirection::Unsorted, false, true},
                                {"status", "Status", 120},
                                {"party", "Customer", 240},
                                {"total", "Total", 120, SortDirection::Unsorted, true}},
                               "None");
    rows.selectable = true;
    RowsTable table(std::move(rows));
    table.resize(900, 600);
    table.show();
    constexpr std::uint64_t total = 1u << 30;
    table.set_rows(rows_from(0, 100), total);
    for (std::int64_t at = 100; at < loaded; at += 100) {
        table.append_rows(static_cast<std::size_t>(at), rows_from(at, 100), total);
    }
    QCoreApplication::processEvents();
    auto at = static_cast<std::size_t>(loaded);
    for (auto _ : state) {
        state.PauseTiming();
        auto page = rows_from(static_cast<std::int64_t>(at), 100);
        state.ResumeTiming();
        benchmark::DoNotOptimize(table.append_rows(at, std::move(page), total));
        at += 100;
    }
}
BENCHMARK(BM_TableAppendPage)
    ->Arg(1000)
    ->Arg(100000)
    ->Iterations(20)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vilo::ui
