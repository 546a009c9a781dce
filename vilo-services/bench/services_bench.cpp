// Costs the service layer promises to keep low, each set against its baseline in one run: the
// two sides take turns, so drift in the machine's speed hits both alike, and each benchmark
// reports both sides' times and their ratio.
//
// Logging: a log call only formats the line and hands it to the queue; the writer thread does
// the disk work. Its cost is set against writing the same line to a file on the calling
// thread, as a logger without a queue would, once with the queue taking every line and once
// with the queue full (every line dropped).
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
using Clock = std::chrono::steady_clock;

// Each side's mean time per unit and the ratio first / second, as the benchmark's counters.
void report(benchmark::State& state, const char* first, Clock::duration first_time,
            const char* second, Clock::duration second_time, double units, double scale) {
    const auto per_unit = [&](Clock::duration d) {
        return std::chrono::duration<double>(d).count() * scale / units;
    };
    state.counters[first] = per_unit(first_time);
    state.counters[second] = per_unit(second_time);
    state.counters["ratio"] = per_unit(first_time) / per_unit(second_time);
}

constexpr int kLinesPerTurn = 1'000;

// Appends the line formatted as the log file holds it, with one write per line.
class DirectFile {
  public:
    explicit DirectFile(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600)) {
        if (fd_ < 0) {
            throw std::runtime_error("cannot open the bench log");
        }
    }
    DirectFile(const DirectFile&) = delete;
    DirectFile& operator=(const DirectFile&) = delete;
    ~DirectFile() { ::close(fd_); }

    void write(std::uint64_t i) const {
        const std::string text = LogWriter::format_line(
            LogLine{std::chrono::system_clock::now(), "info", "vilo",
                    fmt::format("sale {} completed: {} lines, total {}", i, 12, "1,250.00")});
        if (::write(fd_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            throw std::runtime_error("short write");
        }
    }

  private:
    int fd_;
};

// Turns of 1,000 log calls (a line of ordinary length with three arguments) and 1,000 direct
// writes. With room, the queue is drained between turns, outside the timing.
void log_call_over_file_write(benchmark::State& state, std::size_t capacity) {
    BenchDir dir("vilo-services-bench");
    auto writer = std::make_shared<LogWriter>(dir / "logs", capacity);
    LogGuard guard = install_log_writer(writer);
    const DirectFile direct(dir / "direct.log");
    Clock::duration call_time{}, write_time{};
    std::uint64_t i = 0;
    std::uint64_t turns = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int n = 0; n < kLinesPerTurn; ++n) {
            spdlog::info("sale {} completed: {} lines, total {}", i + n, 12, "1,250.00");
        }
        const auto t1 = Clock::now();
        for (int n = 0; n < kLinesPerTurn; ++n) {
            direct.write(i + n);
        }
        const auto t2 = Clock::now();
        call_time += t1 - t0;
        write_time += t2 - t1;
        i += kLinesPerTurn;
        ++turns;
        writer->flush();
    }
    report(state, "call_ns", call_time, "write_ns", write_time,
           static_cast<double>(turns * kLinesPerTurn), 1e9);
}

void BM_LogCallOverFileWrite(benchmark::State& state) {
    log_call_over_file_write(state, kLogQueueLines);
}
BENCHMARK(BM_LogCallOverFileWrite)->UseRealTime()->MinTime(2.0);

// A queue with no room drops every line, as a full one does.
void BM_LogCallQueueFullOverFileWrite(benchmark::State& state) {
    log_call_over_file_write(state, 0);
}
BENCHMARK(BM_LogCallQueueFullOverFileWrite)->UseRealTime()->MinTime(2.0);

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

// The same read as a bare step loop, on a connection opened as the store opens its own
// (without SQLite's locking).
class BareBrands {
  public:
    explicit BareBrands(const std::filesystem::path& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db_, kBrandsQuery, -1, &statement_, nullptr) != SQLITE_OK) {
            throw std::runtime_error("cannot open the bench database");
        }
    }
    BareBrands(const BareBrands&) = delete;
    BareBrands& operator=(const BareBrands&) = delete;
    ~BareBrands() {
        sqlite3_finalize(statement_);
        sqlite3_close(db_);
    }

    std::vector<NamedRow> read() const {
        std::vector<NamedRow> rows;
        while (sqlite3_step(statement_) == SQLITE_ROW) {
            const auto* id = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, 0));
            const auto id_size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, 0));
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement_, 1));
            const auto name_size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, 1));
            rows.push_back(NamedRow{types::id_from_blob(std::span(id, id_size)).value(),
                                    std::string(name, name_size)});
        }
        sqlite3_reset(statement_);
        return rows;
    }

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

// The reader and the bare loop in turns, the first of each turn alternating.
void BM_RowReaderOverBareLoop(benchmark::State& state) {
    const BrandsDb data;
    auto connection = store::open_writer_connection(data.path());
    if (!connection) {
        throw std::runtime_error(connection.error().message());
    }
    const BareBrands bare(data.path());
    Clock::duration reader_time{}, bare_time{};
    std::uint64_t turns = 0;
    const auto timed = [](Clock::duration& total, auto&& read) {
        const auto t0 = Clock::now();
        const std::size_t rows = read();
        total += Clock::now() - t0;
        if (rows != kRows) {
            throw std::runtime_error("a read failed");
        }
    };
    const auto through_reader = [&] { return list_active_brands(*connection).value().size(); };
    const auto through_loop = [&] { return bare.read().size(); };
    for (auto _ : state) {
        if (turns % 2 == 0) {
            timed(reader_time, through_reader);
            timed(bare_time, through_loop);
        } else {
            timed(bare_time, through_loop);
            timed(reader_time, through_reader);
        }
        ++turns;
    }
    report(state, "reader_ms", reader_time, "bare_ms", bare_time, static_cast<double>(turns), 1e3);
}
BENCHMARK(BM_RowReaderOverBareLoop)->UseRealTime()->MinTime(3.0);

}  // namespace
}  // namespace vilo::services
