// Start-up migration, clock seeding and the rebuild of every projection from the log.

#include "vilo-core/engine/engine_startup.h"

#include <gtest/gtest.h>

#include <string>

#include "vilo-core/tests/engine_test_support.h"
#include "vilo-oplog/oplog_store.h"

namespace vilo::core::engine {
namespace {

using namespace testing;

constexpr std::uint64_t kDayMs = 86'400'000;

class EngineStartup : public CleanSwitches {};

TEST_F(EngineStartup, EmptyDatabaseGetsTheSchemaAndAZeroClock) {
    TestPc pc = make_pc(1, 5000);
    EXPECT_EQ(pc.engine->clock_state().wall_ms, 0u);
    EXPECT_EQ(pc.engine->clock_state().counter, 0u);
    EXPECT_EQ(rows_of(pc.connection,
                      "SELECT component || ' ' || version FROM schema_migrations ORDER BY rowid"),
              (std::vector<std::string>{"oplog 1", "oplog 2", "oplog 3", "core 1", "test 1"}));
    for (const char* table : {"pending_apply", "engine_flags", "oplog_forks", "local_settings",
                              "audit_log", "oplog", "oplog_heads"}) {
        EXPECT_EQ(count(pc.connection, std::string("SELECT COUNT(*) FROM ") + table), 0) << table;
    }
    // Running it again changes nothing.
    ASSERT_TRUE(migrate_engine(*pc.engine, pc.connection));
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM schema_migrations"), 5);
}

TEST_F(EngineStartup, ClockIsSeededPastOwnOperationsButNotToFarFutureOnes) {
    TestPc a = make_pc(1, 10 * kDayMs);
    a.write({note(tid(1), "a"), note(tid(2), "b")});  // (10 days, 0) and (10 days, 1)

    TestPc far = make_pc(2, 12 * kDayMs);  // two days ahead of A
    ASSERT_TRUE(apply_remote_ops(*a.engine, a.connection, far.write({note(tid(3), "far")})));

    // A restarts with its wall clock set back one hour.
    a.clock->set(10 * kDayMs - 3'600'000);
    Engine restarted(test_registry(), a.clock, test_key(1));
    ASSERT_TRUE(migrate_engine(restarted, a.connection));
    EXPECT_EQ(restarted.clock_state().wall_ms, 10 * kDayMs);
    EXPECT_GE(restarted.clock_state().counter, 1u);

    auto next = engine_write(restarted, a.connection, std::nullopt,
                             [](WriteContext&) -> CommandResult<std::monostate> {
                                 Drafts drafts;
                                 drafts.push_back(note(tid(4), "after restart"));
                                 return std::pair{std::monostate{}, std::move(drafts)};
                             });
    ASSERT_TRUE(next);
    const types::Hlc newest_own = types::Hlc{10 * kDayMs, 1, restarted.device_id()};
    EXPECT_GT(next->envelopes.at(0).hlc, newest_own);
    EXPECT_LT(next->envelopes.at(0).hlc.wall_ms, 12 * kDayMs);
}

TEST_F(EngineStartup, RebuildGivesTheSameTablesAndAuditsOnlyAppliedOperations) {
    TestPc a = make_pc(1, 1000, test_registry_kinds_only());
    TestPc b = make_pc(2, 1000);
    const auto ops = a.write({created(tid(1), "a", 1), updated(tid(1), "b", 2), note(tid(2), "x"),
                              broken(), note(tid(3), "y"), logged(tid(7), std::nullopt, "waits")});
    ASSERT_TRUE(apply_remote_ops(*b.engine, b.connection, ops));
    b.write({note(tid(4), "local"), updated(tid(1), std::nullopt, 3)});

    const auto before =
        std::vector{items(b.connection), notes(b.connection), audit_rows(b.connection),
                    rows_of(b.connection, "SELECT * FROM pending_apply"),
                    rows_of(b.connection, "SELECT * FROM items_lww ORDER BY 1, 2")};
    ASSERT_TRUE(rebuild_projections(*b.engine, b.connection));
    const auto after =
        std::vector{items(b.connection), notes(b.connection), audit_rows(b.connection),
                    rows_of(b.connection, "SELECT * FROM pending_apply"),
                    rows_of(b.connection, "SELECT * FROM items_lww ORDER BY 1, 2")};
    EXPECT_EQ(after, before);
    // The rejected "broken" operation has no audit row: three audited notes remain.
    EXPECT_EQ(count(b.connection, "SELECT COUNT(*) FROM audit_log"), 3);
    EXPECT_EQ(rows_of(b.connection, "SELECT entity_key FROM pending_apply"),
              (std::vector<std::string>{"item:" + tid(7).text()}));
}

// An operation that committed once is never dropped by a rebuild: one that fails to replay
// (a projection fault of a newer program, say) is kept as "replay_failed", counted for the
// attention list, and replayed again by the next rebuild, which brings its data back.
TEST_F(EngineStartup, AnOperationThatFailsToReplayIsKeptAndReplayedByTheNextRebuild) {
    TestPc pc = make_pc(1, 1000);
    pc.write({note(tid(1), "fine"), note(tid(2), "poison"), note(tid(3), "also fine")});
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    pc.engine->set_rebuild_progress(
        [&](std::uint64_t done, std::uint64_t total) { progress.emplace_back(done, total); });
    switches().poison_notes = true;
    ASSERT_TRUE(rebuild_projections(*pc.engine, pc.connection));
    EXPECT_EQ(rows_of(pc.connection, "SELECT text FROM test_notes ORDER BY id"),
              (std::vector<std::string>{"fine", "also fine"}));
    EXPECT_EQ(rows_of(pc.connection, "SELECT seq, status FROM oplog ORDER BY seq"),
              (std::vector<std::string>{"1|applied", "2|replay_failed", "3|applied"}));
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM audit_log"), 2);
    EXPECT_EQ(oplog::count_ops_with_status(pc.connection, oplog::OpStatus::ReplayFailed).value(),
              1u);
    EXPECT_EQ(progress, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 3}, {3, 3}}));

    // The program is mended: the next rebuild replays it and it is applied again.
    switches().poison_notes = false;
    ASSERT_TRUE(rebuild_projections(*pc.engine, pc.connection));
    EXPECT_EQ(rows_of(pc.connection, "SELECT text FROM test_notes ORDER BY id"),
              (std::vector<std::string>{"fine", "poison", "also fine"}));
    EXPECT_EQ(rows_of(pc.connection, "SELECT seq, status FROM oplog ORDER BY seq"),
              (std::vector<std::string>{"1|applied", "2|applied", "3|applied"}));
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM audit_log"), 3);
}

TEST_F(EngineStartup, AFailedRebuildChangesNothingAndKeepsTheFlag) {
    TestPc pc = make_pc(1, 1000);
    pc.write({created(tid(1), "a", 1), note(tid(2), "x")});
    ASSERT_TRUE(set_rebuild_flag(pc.connection));
    const auto before =
        std::vector{items(pc.connection), notes(pc.connection), audit_rows(pc.connection)};
    switches().fail_reset = true;
    auto rebuilt = rebuild_if_flagged(*pc.engine, pc.connection);
    ASSERT_FALSE(rebuilt);
    EXPECT_EQ(rebuilt.error(), CoreError::validation("test-err-reset"));
    EXPECT_EQ((std::vector{items(pc.connection), notes(pc.connection), audit_rows(pc.connection)}),
              before);
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM engine_flags"), 1);
    EXPECT_FALSE(pc.connection.in_transaction());
}

TEST_F(EngineStartup, ReplayingAnOperationThatAsksForARebuildDoesNotRebuildAgain) {
    TestPc pc = make_pc(1, 1000);
    pc.write({note(tid(1), "x"), raw_draft(kRebuildAsked, {})});
    const int resets = switches().resets;
    ASSERT_TRUE(rebuild_projections(*pc.engine, pc.connection));
    ASSERT_TRUE(rebuild_if_flagged(*pc.engine, pc.connection));
    EXPECT_EQ(switches().resets, resets + 1);
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM engine_flags"), 0);
}

TEST_F(EngineStartup, StartUpTriesAFailedRebuildAgain) {
    TestPc pc = make_pc(1, 1000);
    pc.write({created(tid(1), "a", 1), note(tid(2), "x")});
    ASSERT_TRUE(pc.connection.execute("DELETE FROM test_notes"));
    ASSERT_TRUE(set_rebuild_flag(pc.connection));

    // The rebuild fails again at this start: the start still succeeds and the flag stays.
    switches().fail_reset = true;
    Engine first(test_registry(), pc.clock, test_key(1));
    ASSERT_TRUE(migrate_engine(first, pc.connection));
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM engine_flags"), 1);
    EXPECT_TRUE(notes(pc.connection).empty());

    // The next start rebuilds and clears the flag.
    switches().fail_reset = false;
    Engine second(test_registry(), pc.clock, test_key(1));
    ASSERT_TRUE(migrate_engine(second, pc.connection));
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM engine_flags"), 0);
    EXPECT_EQ(notes(pc.connection).size(), 1u);
    EXPECT_EQ(items(pc.connection).size(), 1u);
}

TEST_F(EngineStartup, RebuildReplaysEveryOperationOfALongLogWithEqualClocks) {
    // More operations than the replay holds at once, many sharing one clock value (an
    // author whose clock misbehaved): none may be skipped at a page boundary.
    TestPc pc = make_pc(1, 1000);
    TestPc other = make_pc(2, 1000);
    const oplog::SigningKey key = test_key(1);
    constexpr int kOps = 700;
    {
        store::Transaction tx = *store::Transaction::begin(pc.connection);
        for (int i = 0; i < kOps; ++i) {
            const types::Hlc hlc{2000 + static_cast<std::uint64_t>(i / 300), 0, key.device_id()};
            auto payload = make_draft(kNoteLogged, TestNote{tid(100 + i), std::to_string(i), ""});
            ASSERT_TRUE(payload);
            ASSERT_TRUE(oplog::append_op(pc.connection, key, hlc, 1, kNoteLogged.kind, std::nullopt,
                                         payload->payload, 1000));
        }
        ASSERT_TRUE(tx.commit());
    }
    pc.write({note(tid(1), "engine")});
    ASSERT_TRUE(apply_remote_ops(*pc.engine, pc.connection, other.write({note(tid(2), "b")})));

    ASSERT_TRUE(rebuild_projections(*pc.engine, pc.connection));
    EXPECT_EQ(notes(pc.connection).size(), static_cast<std::size_t>(kOps + 2));
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM audit_log"), kOps + 2);
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM oplog WHERE status = 'applied'"),
              kOps + 2);
}

}  // namespace
}  // namespace vilo::core::engine
