// Cost of the operation log: appending one operation per durable transaction
// against a bare SQLite transaction writing the same row, and checking
// received envelopes.
//
// Both write paths use the same file, schema and durability (WAL, synchronous
// FULL); the difference is what the log adds: reading the chain's end,
// hashing and signing, and binding through our statement layer.

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "vilo-oplog/bench/bench_support.h"
#include "vilo-oplog/envelope.h"
#include "vilo-oplog/oplog_store.h"
#include "vilo-oplog/signing_key.h"
#include "vilo-store/connection.h"
#include "vilo-store/migrations.h"
#include "vilo-store/transaction.h"

namespace vilo::oplog {
namespace {

namespace fs = std::filesystem;

using bench::BenchDir;
using bench::key_from_fill;

store::Connection open_log(const fs::path& path) {
    auto db = store::open_writer_connection(path);
    if (!db) {
        throw std::runtime_error(db.error().message());
    }
    const auto steps = oplog_migrations();
    if (!store::run_component_migrations(*db, steps)) {
        throw std::runtime_error("migration failed");
    }
    return std::move(*db);
}

const std::vector<std::uint8_t> kPayload(120, 0x5A);

// One append_op per BEGIN IMMEDIATE ... COMMIT.
void append_one(store::Connection& db, const SigningKey& key, std::uint64_t i) {
    auto tx = store::Transaction::begin(db, store::TransactionKind::Immediate);
    auto op = append_op(db, key, types::Hlc{1'700'000'000'000 + i, 0, key.device_id()}, 1,
                        "pos.sale.completed", std::nullopt, kPayload, i);
    if (!tx || !op || !tx->commit()) {
        throw std::runtime_error("append failed");
    }
}

// The same row through the bare C interface, already signed beforehand.
class BareInsert {
  public:
    explicit BareInsert(sqlite3* db) : db_(db) {
        const char* sql =
            "INSERT INTO oplog (device_id, seq, prev_hash, hlc, schema_ver, kind, actor_user_id, "
            "payload, hash, sig, status, received_at) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)";
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
    }
    ~BareInsert() { sqlite3_finalize(stmt_); }

    void insert(const Envelope& e, std::uint64_t i) {
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        const auto hlc = types::encode_hlc(e.hlc);
        sqlite3_bind_blob(stmt_, 1, e.device_id.bytes().data(), 32, SQLITE_STATIC);
        sqlite3_bind_int64(stmt_, 2, static_cast<sqlite3_int64>(e.seq));
        sqlite3_bind_blob(stmt_, 3, e.prev_hash.data(), 32, SQLITE_STATIC);
        sqlite3_bind_blob(stmt_, 4, hlc.data(), static_cast<int>(hlc.size()), SQLITE_STATIC);
        sqlite3_bind_int(stmt_, 5, e.schema_ver);
        sqlite3_bind_text(stmt_, 6, e.kind.data(), static_cast<int>(e.kind.size()), SQLITE_STATIC);
        sqlite3_bind_null(stmt_, 7);
        sqlite3_bind_blob(stmt_, 8, e.payload.data(), static_cast<int>(e.payload.size()),
                          SQLITE_STATIC);
        sqlite3_bind_blob(stmt_, 9, e.hash.data(), 32, SQLITE_STATIC);
        sqlite3_bind_blob(stmt_, 10, e.sig.data(), 64, SQLITE_STATIC);
        sqlite3_bind_text(stmt_, 11, "applied", -1, SQLITE_STATIC);
        sqlite3_bind_int64(stmt_, 12, static_cast<sqlite3_int64>(i));
        const int rc = sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
        if (rc != SQLITE_DONE ||
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
    }

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Signs `count` more operations onto the end of the chain (from seq 1 when it is empty).
void extend_presigned(const SigningKey& key, std::vector<Envelope>& chain, std::size_t count) {
    chain.reserve(chain.size() + count);
    OpHash prev = chain.empty() ? OpHash{} : chain.back().hash;
    for (std::size_t n = 0; n < count; ++n) {
        const std::uint64_t seq = chain.size() + 1;
        chain.push_back(sign_envelope(key, seq, prev,
                                      types::Hlc{1'700'000'000'000 + seq, 0, key.device_id()}, 1,
                                      "pos.sale.completed", std::nullopt, kPayload));
        prev = chain.back().hash;
    }
}

// A pre-signed chain long enough for the bare inserts of one run.
std::vector<Envelope> presigned(const SigningKey& key, std::size_t count) {
    std::vector<Envelope> chain;
    extend_presigned(key, chain, count);
    return chain;
}

void BM_AppendOpDurable(benchmark::State& state) {
    BenchDir dir("vilo-oplog-bench");
    store::Connection db = open_log(dir / "append.db");
    const SigningKey key = key_from_fill(1);
    std::uint64_t i = 0;
    for (auto _ : state) {
        append_one(db, key, ++i);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(i));
}
BENCHMARK(BM_AppendOpDurable)->UseRealTime();

void BM_BareInsertDurable(benchmark::State& state) {
    BenchDir dir("vilo-oplog-bench");
    store::Connection db = open_log(dir / "bare.db");
    const SigningKey key = key_from_fill(1);
    BareInsert bare(db.handle());
    std::vector<Envelope> chain;
    std::uint64_t i = 0;
    for (auto _ : state) {
        if (i == chain.size()) {
            state.PauseTiming();
            extend_presigned(key, chain, 4096);
            state.ResumeTiming();
        }
        bare.insert(chain[i], i + 1);
        ++i;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(i));
}
BENCHMARK(BM_BareInsertDurable)->UseRealTime();

// Both paths alternately on the same disk, so drift in the disk's speed hits
// both alike; reports the time ratio append / bare.
void BM_AppendOverBareRatio(benchmark::State& state) {
    BenchDir dir("vilo-oplog-bench");
    store::Connection log_db = open_log(dir / "append.db");
    store::Connection bare_db = open_log(dir / "bare.db");
    const SigningKey key = key_from_fill(1);
    const SigningKey other = key_from_fill(2);
    BareInsert bare(bare_db.handle());
    const auto chain = presigned(other, 200'000);
    using Clock = std::chrono::steady_clock;
    Clock::duration append_time{}, bare_time{};
    std::uint64_t i = 0;
    for (auto _ : state) {
        if (i == chain.size()) {
            state.SkipWithError("chain exhausted");
            break;
        }
        ++i;
        const auto t0 = Clock::now();
        append_one(log_db, key, i);
        const auto t1 = Clock::now();
        bare.insert(chain[i - 1], i);
        const auto t2 = Clock::now();
        append_time += t1 - t0;
        bare_time += t2 - t1;
    }
    const auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(i);
    };
    state.counters["append_us"] = us(append_time);
    state.counters["bare_us"] = us(bare_time);
    state.counters["ratio"] = us(append_time) / us(bare_time);
}
BENCHMARK(BM_AppendOverBareRatio)->UseRealTime()->MinTime(3.0);

// What the receiving side does with each envelope before placing it.
void BM_DecodeAndVerifyEnvelope(benchmark::State& state) {
    const SigningKey key = key_from_fill(3);
    const auto chain = presigned(key, 256);
    std::vector<std::vector<std::uint8_t>> wire;
    for (const Envelope& e : chain) {
        wire.push_back(encode_envelope(e));
    }
    std::size_t n = 0;
    for (auto _ : state) {
        auto e = decode_envelope(wire[n++ % wire.size()]);
        if (!e || !verify_envelope(*e)) {
            state.SkipWithError("verification failed");
            break;
        }
        benchmark::DoNotOptimize(e);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(n));
}
BENCHMARK(BM_DecodeAndVerifyEnvelope);

}  // namespace
}  // namespace vilo::oplog
