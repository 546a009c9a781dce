// Cost of the engine: one local write against a bare durable SQLite transaction doing the
// same inserts, applying a received batch (signature checks included), the same batch judged
// by everything the program registers for received operations (the gate, the permission check
// of their authors) against a receiver without any of it, and a rebuild.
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
#include "vilo-core/components/components.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/engine_startup.h"
#include "vilo-core/engine/engine_write.h"
#include "vilo-core/engine/rebuild.h"
#include "vilo-core/engine/remote_apply.h"
#include "vilo-core/perm/perm_schema.h"
#include "vilo-core/sys/device_commands.h"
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
// The same note under a permission its author must hold, for the received-permission check.
const OpKind kBenchSale{"pos.sale.create", "bench.sale.logged", 1, true,
                        &describe_record<BenchNote>};

class NoteProjection final : public Projection {
  public:
    explicit NoteProjection(const OpKind& kind) : kind_(kind) {}

    std::vector<std::string_view> kinds() const override { return {kind_.kind}; }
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

  private:
    const OpKind& kind_;
};

void add_bench_component(ComponentRegistry& registry, const OpKind& kind) {
    registry.add_migration(store::Migration{
        "bench", 1,
        std::string("CREATE TABLE bench_notes (id BLOB PRIMARY KEY, text TEXT NOT NULL, "
                    "amount INTEGER NOT NULL, hlc BLOB NOT NULL);")});
    registry.register_op_kind(kind);
    registry.add_projection(std::make_shared<NoteProjection>(kind));
}

std::shared_ptr<const ComponentRegistry> bench_registry(const OpKind& kind = kBenchNote) {
    auto registry = std::make_shared<ComponentRegistry>();
    add_bench_component(*registry, kind);
    return registry;
}

// Every component of the program, with the bench kind: the gate for received operations and
// every remote validator the program registers are in it.
std::shared_ptr<const ComponentRegistry> program_bench_registry() {
    auto registry = std::make_shared<ComponentRegistry>(components::build_component_registry());
    add_bench_component(*registry, kBenchSale);
    return registry;
}

using bench::must;

struct Pc {
    std::shared_ptr<types::SystemClock> clock = std::make_shared<types::SystemClock>();
    std::unique_ptr<Engine> engine;
    store::Connection connection;
};

Pc open_pc(const fs::path& file, std::uint8_t key_byte,
           std::shared_ptr<const ComponentRegistry> registry = bench_registry()) {
    Pc pc{std::make_shared<types::SystemClock>(), nullptr,
          must(store::open_writer_connection(file))};
    pc.engine = std::make_unique<Engine>(std::move(registry), pc.clock,
                                         oplog::bench::key_from_fill(key_byte));
    must(migrate_engine(*pc.engine, pc.connection));
    return pc;
}

Drafts note_drafts(std::uint64_t first, std::size_t n, const OpKind& kind = kBenchNote) {
    Drafts drafts;
    for (std::size_t i = 0; i < n; ++i) {
        const BenchNote note{types::Id(types::Uint128(0x0190) << 112 | (first + i)),
                             "sale of the day", static_cast<std::int64_t>(first + i)};
        drafts.push_back(must(make_draft(kind, note)));
    }
    return drafts;
}

std::vector<oplog::Envelope> write_notes(Pc& pc, std::uint64_t first, std::size_t n,
                                         const OpKind& kind = kBenchNote,
                                         std::optional<types::Id> actor = std::nullopt) {
    auto written = engine_write(*pc.engine, pc.connection, actor,
                                [&](WriteContext&) -> CommandResult<std::monostate> {
                                    return std::pair{std::monostate{}, note_drafts(first, n, kind)};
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

// The owner who makes the sales, as every PC of the business knows her.
const types::Id kOwner(types::Uint128(0x0190) << 112 | 0xFFFF);

void add_owner(store::Connection& connection) {
    if (!connection.execute(
            "INSERT INTO users(id, username, username_norm, display_name, initials, role_id, "
            "pin_hash, pin_must_change, language, created_hlc) VALUES (?1, 'olga', 'olga', "
            "'Olga', 'O', ?2, 'x', 0, 'en', zeroblob(44))",
            kOwner, perm::owner_role_id)) {
        throw std::runtime_error("owner not stored");
    }
}

// 500 operations of an admitted PC, applied by a receiver with everything the program
// registers for received operations and by one without (its registry knows the bench kind
// only), alternately and in alternating order so that drift in the disk's speed hits both
// alike. Reports each one's time per batch, their ratio and the gated receiver's rate.
void BM_ApplyReceivedBatchOf500WithTheGate(benchmark::State& state) {
    oplog::bench::BenchDir dir("vilo-engine-bench");
    Pc author = open_pc(dir / "author.db", 1, program_bench_registry());
    must(sys::found_business(*author.engine, author.connection, "Front till"));
    add_owner(author.connection);
    const std::vector<oplog::Envelope> founding =
        must(oplog::ops_after_seq(author.connection, author.engine->device_id(), 0, 10));
    std::vector<oplog::Envelope> batch;
    for (std::uint64_t first = 1; first <= 500; first += 50) {
        auto ops = write_notes(author, first, 50, kBenchSale, kOwner);
        batch.insert(batch.end(), ops.begin(), ops.end());
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration gated_time{}, plain_time{};
    std::uint64_t round = 0;
    for (auto _ : state) {
        // Both receivers hold the business's founding operations already (the plain one keeps
        // them parked: it does not know their kinds).
        const fs::path gated_file = dir / ("gated" + std::to_string(round) + ".db");
        const fs::path plain_file = dir / ("plain" + std::to_string(round) + ".db");
        auto gated = std::make_unique<Pc>(open_pc(gated_file, 2, program_bench_registry()));
        auto plain = std::make_unique<Pc>(open_pc(plain_file, 3, bench_registry(kBenchSale)));
        for (Pc* receiver : {gated.get(), plain.get()}) {
            must(apply_remote_ops(*receiver->engine, receiver->connection, founding));
        }
        add_owner(gated->connection);
        bool failed = false;
        const auto timed = [&](Pc& receiver, Clock::duration& total) {
            const auto t0 = Clock::now();
            auto report = apply_remote_ops(*receiver.engine, receiver.connection, batch);
            total += Clock::now() - t0;
            failed = failed || !report || report->applied != batch.size();
        };
        if (round % 2 == 0) {
            timed(*gated, gated_time);
            timed(*plain, plain_time);
        } else {
            timed(*plain, plain_time);
            timed(*gated, gated_time);
        }
        ++round;
        gated.reset();
        plain.reset();
        fs::remove(gated_file);
        fs::remove(plain_file);
        if (failed) {
            state.SkipWithError("batch not applied");
            break;
        }
    }
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(round);
    };
    state.counters["gated_ms"] = ms(gated_time);
    state.counters["plain_ms"] = ms(plain_time);
    state.counters["ratio"] = ms(gated_time) / ms(plain_time);
    state.counters["gated_ops_per_s"] = static_cast<double>(batch.size()) * 1000.0 / ms(gated_time);
}
BENCHMARK(BM_ApplyReceivedBatchOf500WithTheGate)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(30);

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
