// Cost of the engine: one local write against a bare durable SQLite transaction doing the
// same inserts, applying a received batch (signature checks included), and a rebuild.
//
// Every figure uses a database file with the program's settings (WAL, synchronous FULL),
// so a write pays for a real commit. The bench component has one audited kind whose
// projection inserts one row, the smallest complete write: an operation row (with its
// heads trigger), an audit row and a projection row.

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "vilo-core/bench/bench_must.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/engine_startup.h"
#include "vilo-core/engine/engine_write.h"
#include "vilo-core/engine/rebuild.h"
#include "vilo-core/engine/remote_apply.h"
#include "vilo-oplog/bench/bench_support.h"
#include "vilo-oplog/oplog_store.h"
#include "vilo-store/connection.h"
#include "vilo-store/transaction.h"
#include "vilo-types/encoding/codec.h"
#include "vilo-types/id.h"

namespace vilo::core::engine {

struct BenchNote {
    types::Id id;
    std::string text;
    std::int64_t amount = 0;
    VILO_RECORD(BenchNote, id, text, amount)
};

}  // namespace vilo::core::engine

VILO_ENCODING_INSTANTIATE(vilo::core::engine::BenchNote)

namespace vilo::core::engine {
namespace {

namespace fs = std::filesystem;

const OpKind kBenchNote{std::nullopt, "bench.note.logged", 1, true, &describe_record<BenchNote>};

class NoteProjection final : public Projection {
  public:
    std::vector<std::string_view> kinds() const override { return {kBenchNote.kind}; }
    std::expected<ProjectionOutcome, CoreError> apply(WriteContext& ctx,
                                                      const oplog::Envelope& op) const override {
        auto note = types::encoding::read_payload<BenchNote>(op.kind, op.schema_ver, op.payload);
        if (!note) {
            return std::unexpected(CoreError(note.error()));
        }
        VILO_TRY(ctx.connection().execute(
            "INSERT OR IGNORE INTO bench_notes(id, text, amount, hlc) VALUES (?1, ?2, ?3, ?4)",
            note->id, note->text, note->amount, op.hlc));
        return ProjectionOutcome::applied();
    }
    std::expected<void, CoreError> reset(WriteContext& ctx) const override {
        VILO_TRY(ctx.connection().exec("DELETE FROM bench_notes;"));
        return {};
    }
};

std::shared_ptr<const ComponentRegistry> bench_registry() {
    auto registry = std::make_shared<ComponentRegistry>();
    registry->add_migration(store::Migration{
        "bench", 1,
        std::string("CREATE TABLE bench_notes (id BLOB PRIMARY KEY, text TEXT NOT NULL, "
                    "amount INTEGER NOT NULL, hlc BLOB NOT NULL);")});
    registry->register_op_kind(kBenchNote);
    registry->add_projection(std::make_shared<NoteProjection>());
    return registry;
}

using bench::must;

struct Pc {
    std::shared_ptr<types::SystemClock> clock = std::make_shared<types::SystemClock>();
    std::unique_ptr<Engine> engine;
    store::Connection connection;
};

Pc open_pc(const fs::path& file, std::uint8_t key_byte) {
    Pc pc{std::make_shared<types::SystemClock>(), nullptr,
          must(store::open_writer_connection(file))};
    pc.engine =
        std::make_unique<Engine>(bench_registry(), pc.clock, oplog::bench::key_from_fill(key_byte));
    must(migrate_engine(*pc.engine, pc.connection));
    return pc;
}

Drafts note_drafts(std::uint64_t first, std::size_t n) {
    Drafts drafts;
    for (std::size_t i = 0; i < n; ++i) {
        const BenchNote note{types::Id(types::Uint128(0x0190) << 112 | (first + i)),
                             "sale of the day", static_cast<std::int64_t>(first + i)};
        drafts.push_back(must(make_draft(kBenchNote, note)));
    }
    return drafts;
}

std::vector<oplog::Envelope> write_notes(Pc& pc, std::uint64_t first, std::size_t n) {
    auto written = engine_write(*pc.engine, pc.connection, std::nullopt,
                                [&](WriteContext&) -> CommandResult<std::monostate> {
                                    return std::pair{std::monostate{}, note_drafts(first, n)};
                                });
    return must(std::move(written)).envelopes;
}

// The same three rows written by hand in one durable transaction: an operation row with
// values prepared in advance (no clock, chain read, hashing or signing), an audit row with a
// fixed JSON text, and the projection row.
class BareWrite {
  public:
    BareWrite(store::Connection& connection, oplog::Envelope sample)
        : c_(connection), sample_(std::move(sample)) {}

    bool write(std::uint64_t seq) {
        auto tx = store::Transaction::begin(c_, store::TransactionKind::Immediate);
        if (!tx) {
            return false;
        }
        const types::Id id(types::Uint128(0x0191) << 112 | seq);
        const types::Hlc hlc{sample_.hlc.wall_ms + seq, 0, sample_.device_id};
        return c_.execute(
                   "INSERT INTO oplog (device_id, seq, prev_hash, hlc, schema_ver, kind, "
                   "actor_user_id, payload, hash, sig, status, received_at) VALUES (?1, "
                   "?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)",
                   sample_.device_id, seq, sample_.prev_hash, hlc, 1, sample_.kind, nullptr,
                   sample_.payload, sample_.hash, sample_.sig, "applied", seq) &&
               c_.execute(
                   "INSERT OR IGNORE INTO audit_log(device_id, seq, hlc, user_id, action, "
                   "entity, summary, details_json) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                   sample_.device_id, seq, hlc, nullptr, sample_.kind, nullptr, sample_.kind,
                   kDetails) &&
               c_.execute(
                   "INSERT OR IGNORE INTO bench_notes(id, text, amount, hlc) VALUES (?1, "
                   "?2, ?3, ?4)",
                   id, "sale of the day", static_cast<std::int64_t>(seq), hlc) &&
               tx->commit();
    }

  private:
    static constexpr const char* kDetails =
        R"({"id":"01J00000000000000000000000","text":"sale of the day","amount":1})";
    store::Connection& c_;
    oplog::Envelope sample_;
};

// One local write of one operation and the bare transaction, alternately on the same disk,
// so that drift in the disk's speed hits both alike; reports each one's time and the ratio
// write / bare.
void BM_LocalWriteOverBareRatio(benchmark::State& state) {
    oplog::bench::BenchDir dir("vilo-engine-bench");
    Pc pc = open_pc(dir / "write.db", 1);
    Pc bare_pc = open_pc(dir / "bare.db", 2);
    BareWrite bare(bare_pc.connection, write_notes(bare_pc, 1, 1).front());
    using Clock = std::chrono::steady_clock;
    Clock::duration write_time{}, bare_time{};
    std::uint64_t i = 0;
    for (auto _ : state) {
        ++i;
        const auto t0 = Clock::now();
        auto ops = write_notes(pc, i, 1);
        const auto t1 = Clock::now();
        if (!bare.write(i + 1)) {
            state.SkipWithError("bare transaction failed");
            break;
        }
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(ops);
        write_time += t1 - t0;
        bare_time += t2 - t1;
    }
    const auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(i);
    };
    state.counters["write_us"] = us(write_time);
    state.counters["bare_us"] = us(bare_time);
    state.counters["ratio"] = us(write_time) / us(bare_time);
}
BENCHMARK(BM_LocalWriteOverBareRatio)->UseRealTime()->MinTime(3.0);

void BM_ApplyReceivedBatchOf500(benchmark::State& state) {
    oplog::bench::BenchDir dir("vilo-engine-bench");
    Pc author = open_pc(dir / "author.db", 1);
    std::vector<oplog::Envelope> batch;
    for (std::uint64_t first = 1; first <= 500; first += 50) {
        auto ops = write_notes(author, first, 50);
        batch.insert(batch.end(), ops.begin(), ops.end());
    }
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path file = dir / ("receiver" + std::to_string(round++) + ".db");
        auto receiver = std::make_unique<Pc>(open_pc(file, 2));
        state.ResumeTiming();
        auto report = apply_remote_ops(*receiver->engine, receiver->connection, batch);
        if (!report || report->applied != batch.size()) {
            state.SkipWithError("batch not applied");
            break;
        }
        state.PauseTiming();
        receiver.reset();
        fs::remove(file);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * batch.size()));
}
BENCHMARK(BM_ApplyReceivedBatchOf500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Rebuild100000Operations(benchmark::State& state) {
    oplog::bench::BenchDir dir("vilo-engine-bench");
    Pc pc = open_pc(dir / "rebuild.db", 1);
    constexpr std::size_t kOps = 100'000;
    for (std::uint64_t first = 1; first <= kOps; first += 1000) {
        write_notes(pc, first, 1000);
    }
    for (auto _ : state) {
        must(rebuild_projections(*pc.engine, pc.connection));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kOps));
}
BENCHMARK(BM_Rebuild100000Operations)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace vilo::core::engine
