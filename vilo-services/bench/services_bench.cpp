// Costs the service layer promises to keep low.
//
// Logging: a log call only formats the line and hands it to the queue; the writer thread
// does the disk work. Its cost is set against writing the same line to a file on the calling
// thread, as a logger without a queue would, both with the queue taking lines and with the
// queue full (every line dropped).
//
// Row readers: a list read through a row reader (prepare, typed and checked getters, one
// record per row) against a bare SQLite step loop building the same records, over 100,000
// rows of one fixed query.

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "vilo-oplog/bench/bench_support.h"
#include "vilo-services/lib/logging.h"
#include "vilo-services/lib/query_rows.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"

namespace vilo::services {
namespace {

using oplog::bench::BenchDir;

// A line of ordinary length with three arguments.
void log_one(std::uint64_t i) {
    spdlog::info("sale {} completed: {} lines, total {}", i, 12, "1,250.00");
}

// The queue takes every line: it is drained (outside the timing) long before it fills.
void BM_LogCall(benchmark::State& state) {
    BenchDir dir("vilo-services-bench");
    auto writer = std::make_shared<LogWriter>(dir / "logs");
    LogGuard guard = install_log_writer(writer);
    std::uint64_t i = 0;
    for (auto _ : state) {
        log_one(i);
        if (++i % 10'000 == 0) {
            state.PauseTiming();
            writer->flush();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_LogCall);

// A queue with no room drops every line, as a full one does.
void BM_LogCallQueueFull(benchmark::State& state) {
    BenchDir dir("vilo-services-bench");
    LogGuard guard = install_log_writer(std::make_shared<LogWriter>(dir / "logs", 0));
    std::uint64_t i = 0;
    for (auto _ : state) {
        log_one(i++);
    }
}
BENCHMARK(BM_LogCallQueueFull);

// The same line formatted as the log file holds it and appended with one write per line.
void BM_LineWrittenToFile(benchmark::State& state) {
    BenchDir dir("vilo-services-bench");
    const int fd =
        ::open((dir / "direct.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw std::runtime_error("cannot open the bench log");
    }
    std::uint64_t i = 0;
    for (auto _ : state) {
        const std::string text = LogWriter::format_line(
            LogLine{std::chrono::system_clock::now(), "info", "vilo",
                    fmt::format("sale {} completed: {} lines, total {}", i++, 12, "1,250.00")});
        if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            throw std::runtime_error("short write");
        }
    }
    ::close(fd);
}
BENCHMARK(BM_LineWrittenToFile);

constexpr int kRows = 100'000;
constexpr const char* kBrandsQuery =
    "SELECT id, name FROM brands WHERE active = 1 ORDER BY name COLLATE NOCASE";

// 100,000 active brands in a database file, with an index that holds the listed order and
// both columns, so neither side sorts or looks rows up and the figures show the reading alone.
class BrandsDb {
  public:
    BrandsDb() : dir_("vilo-services-bench") {
        auto db = store::open_writer_connection(path());
        if (!db) {
            throw std::runtime_error(db.error().message());
        }
        auto run = [&](const std::string& sql) {
            if (!db->exec(sql)) {
                throw std::runtime_error("cannot fill the bench database");
            }
        };
        run("CREATE TABLE brands (id BLOB PRIMARY KEY, name TEXT NOT NULL, active INTEGER);"
            "CREATE INDEX brands_list ON brands(active, name COLLATE NOCASE, id)");
        run("BEGIN");
        for (int i = 0; i < kRows; ++i) {
            // Names out of id order, as real ones are.
            const int n = (i * 7919) % kRows;
            run(fmt::format("INSERT INTO brands VALUES (x'{:032x}', 'Brand {:06}', 1)", i + 1, n));
        }
        run("COMMIT");
    }
    std::filesystem::path path() const { return dir_ / "brands.db"; }

  private:
    BenchDir dir_;
};

void BM_RowReader(benchmark::State& state) {
    BrandsDb data;
    auto connection = store::open_writer_connection(data.path());
    if (!connection) {
        throw std::runtime_error(connection.error().message());
    }
    for (auto _ : state) {
        auto rows = list_active_brands(*connection);
        if (!rows || rows->size() != kRows) {
            throw std::runtime_error("the reader failed");
        }
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RowReader)->Unit(benchmark::kMillisecond);

void BM_BareStepLoop(benchmark::State& state) {
    BrandsDb data;
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    // Without SQLite's own locking, as the store opens its connections.
    if (sqlite3_open_v2(data.path().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, kBrandsQuery, -1, &statement, nullptr) != SQLITE_OK) {
        throw std::runtime_error("cannot open the bench database");
    }
    for (auto _ : state) {
        std::vector<NamedRow> rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* id = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, 0));
            const auto id_size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 0));
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            const auto name_size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 1));
            rows.push_back(NamedRow{types::id_from_blob(std::span(id, id_size)).value(),
                                    std::string(name, name_size)});
        }
        sqlite3_reset(statement);
        if (rows.size() != kRows) {
            throw std::runtime_error("the loop failed");
        }
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BareStepLoop)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vilo::services
