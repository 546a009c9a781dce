// The engine write path: step order, clock ticks, all-or-nothing, and the rebuild after COMMIT.

#include "vilo-core/engine/engine_write.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "vilo-core/engine/engine_startup.h"
#include "vilo-core/tests/engine_test_support.h"
#include "vilo-oplog/oplog_store.h"

namespace vilo::core::engine {
namespace {

using namespace testing;

class EngineWrite : public CleanSwitches {};

TEST_F(EngineWrite, RestorePendingRefusesBeforeTheCommandRuns) {
    TestPc pc = make_pc(1, 1000);
    pc.engine->set_restore_pending(true);
    bool ran = false;
    auto written = engine_write(*pc.engine, pc.connection, std::nullopt,
                                [&](WriteContext&) -> CommandResult<int> {
                                    ran = true;
                                    return std::pair{1, Drafts{}};
                                });
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), CoreError::validation("adm-err-restore-pending"));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(pc.connection.in_transaction());
}

TEST_F(EngineWrite, OperationsGetConsecutiveSeqAndRisingClockValues) {
    TestPc pc = make_pc(1, 1000);
    const auto first = pc.write({note(tid(1), "a"), note(tid(2), "b")});
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].seq, 1u);
    EXPECT_EQ(first[1].seq, 2u);
    EXPECT_EQ(first[1].prev_hash, first[0].hash);
    EXPECT_EQ(first[0].hlc.wall_ms, 1000u);
    EXPECT_EQ(first[0].hlc.counter, 0u);
    EXPECT_EQ(first[1].hlc.wall_ms, 1000u);
    EXPECT_EQ(first[1].hlc.counter, 1u);
    EXPECT_EQ(first[0].hlc.device, pc.engine->device_id());

    // The wall clock goes back: new operations keep the last wall time and count up.
    pc.clock->set(900);
    const auto behind = pc.write({note(tid(3), "c")});
    ASSERT_EQ(behind.size(), 1u);
    EXPECT_EQ(behind[0].hlc.wall_ms, 1000u);
    EXPECT_EQ(behind[0].hlc.counter, 2u);

    pc.clock->set(2000);
    const auto ahead = pc.write({note(tid(4), "d")});
    ASSERT_EQ(ahead.size(), 1u);
    EXPECT_EQ(ahead[0].hlc.wall_ms, 2000u);
    EXPECT_EQ(ahead[0].hlc.counter, 0u);
    EXPECT_EQ(ahead[0].seq, 4u);
}

TEST_F(EngineWrite, CommandValueAndEmptyDraftListCommit) {
    TestPc pc = make_pc(1, 1000);
    auto written =
        engine_write(*pc.engine, pc.connection, std::nullopt,
                     [&](WriteContext& ctx) -> CommandResult<std::string> {
                         VILO_TRY(ctx.connection().execute(
                             "INSERT INTO test_items(id, name) VALUES (?1, 'direct')", tid(7)));
                         return std::pair{std::string("done"), Drafts{}};
                     });
    ASSERT_TRUE(written) << written.error().message();
    EXPECT_EQ(written->value, "done");
    EXPECT_TRUE(written->envelopes.empty());
    EXPECT_EQ(items(pc.connection).size(), 1u);
}

// A failure anywhere before COMMIT leaves nothing behind: no operation (so no clock value
// in the log), no audit row, no projection row, and the command's own writes are undone.
TEST_F(EngineWrite, AnyFailureLeavesNothingBehind) {
    struct Case {
        std::string name;
        std::function<void(TestPc&)> arrange;
        bool command_fails;
        std::vector<std::function<OpDraft()>> drafts;
        CoreError expected;
    };
    const std::vector<Case> cases = {
        {"command",
         [](TestPc&) {},
         true,
         {[] { return note(tid(1), "n"); }},
         CoreError::validation("test-err-command")},
        {"projection of the last operation",
         [](TestPc&) {},
         false,
         {[] { return created(tid(1), "a", 5); }, [] { return note(tid(2), "n"); }, broken},
         CoreError::validation("test-err-broken")},
        {"audit row of the last operation",
         [](TestPc& pc) {
             ASSERT_TRUE(
                 pc.connection.exec("CREATE TRIGGER no_audit BEFORE INSERT ON audit_log "
                                    "BEGIN SELECT RAISE(ABORT, 'audit refused'); END;"));
         },
         false,
         {[] { return created(tid(1), "a", 5); }, [] { return note(tid(2), "n"); }},
         CoreError(store::SqliteError::of(store::DbFailure::Constraint, "audit refused"))},
        {"derive hook",
         [](TestPc&) { switches().fail_derive = true; },
         false,
         {[] { return created(tid(1), "a", 5); }, [] { return note(tid(2), "n"); }},
         CoreError::validation("test-err-derive")},
        {"commit check",
         [](TestPc&) { switches().fail_commit_check = true; },
         false,
         {[] { return created(tid(1), "a", 5); }, [] { return note(tid(2), "n"); }},
         CoreError(CoreError::PeriodClosed{"2024-01"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TestPc pc = make_pc(1, 1000);
        c.arrange(pc);
        auto written = engine_write(
            *pc.engine, pc.connection, types::Id(tid(99)),
            [&](WriteContext& ctx) -> CommandResult<std::monostate> {
                VILO_TRY(ctx.connection().execute(
                    "INSERT INTO test_items(id, name) VALUES (?1, 'by command')", tid(50)));
                if (c.command_fails) {
                    return std::unexpected(CoreError::validation("test-err-command"));
                }
                Drafts drafts;
                for (const auto& make : c.drafts) {
                    drafts.push_back(make());
                }
                return std::pair{std::monostate{}, std::move(drafts)};
            });
        ASSERT_FALSE(written);
        if (const auto* sqlite = c.expected.get_if<CoreError::Sqlite>()) {
            ASSERT_TRUE(written.error().is<CoreError::Sqlite>()) << written.error().debug();
            const store::SqliteError& got = written.error().get_if<CoreError::Sqlite>()->error;
            EXPECT_EQ(got.message, sqlite->error.message);
            EXPECT_EQ(got.failure(), sqlite->error.failure());
        } else {
            EXPECT_EQ(written.error(), c.expected) << written.error().debug();
        }
        EXPECT_FALSE(pc.connection.in_transaction());
        EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM oplog"), 0);
        EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM oplog_heads"), 0);
        EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM audit_log"), 0);
        EXPECT_TRUE(items(pc.connection).empty());
        EXPECT_TRUE(notes(pc.connection).empty());
        auto newest = oplog::max_oplog_hlc(pc.connection, std::nullopt);
        ASSERT_TRUE(newest);
        EXPECT_FALSE(newest->has_value());

        // The chain continues from nothing: the next write is the PC's first operation.
        SetUp();
        ASSERT_TRUE(pc.connection.exec("DROP TRIGGER IF EXISTS no_audit"));
        const auto next = pc.write({note(tid(3), "after")});
        ASSERT_EQ(next.size(), 1u);
        EXPECT_EQ(next[0].seq, 1u);
    }
}

TEST_F(EngineWrite, AuditRowsOnlyForRegisteredAuditedKinds) {
    static const OpKind kLogOnly{std::nullopt, "test.log_only", 1, true,
                                 &describe_record<TestNote>};
    static const OpKind kUnregistered{std::nullopt, "test.unregistered", 1, true, nullptr};
    TestPc pc = make_pc(
        1, 1000, test_registry_with([](ComponentRegistry& r) { r.register_op_kind(kLogOnly); }));
    auto log_only = make_draft(kLogOnly, TestNote{tid(1), "logged", "x"});
    ASSERT_TRUE(log_only);
    const auto ops = pc.write({std::move(*log_only), raw_draft(kUnregistered, {1, 2, 3}),
                               created(tid(2), "not audited", 1)});
    ASSERT_EQ(ops.size(), 3u);
    // The registered, audited kind without a projection is logged and audited only.
    EXPECT_EQ(rows_of(pc.connection, "SELECT action FROM audit_log ORDER BY seq"),
              (std::vector<std::string>{"test.log_only"}));
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM oplog WHERE status = 'applied'"), 3);
    EXPECT_TRUE(notes(pc.connection).empty());
    EXPECT_EQ(items(pc.connection).size(), 1u);
}

TEST_F(EngineWrite, FlaggedRebuildRunsAfterCommit) {
    TestPc pc = make_pc(1, 1000);
    pc.write({created(tid(1), "a", 5), updated(tid(1), "b", std::nullopt)});
    const auto before = items(pc.connection);
    const int resets = switches().resets;
    const auto ops = pc.write({raw_draft(kRebuildAsked, {})});
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(switches().resets, resets + 1);
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM engine_flags"), 0);
    EXPECT_EQ(items(pc.connection), before);
}

// A committed write is reported as committed even when the rebuild after it fails; the
// flag stays, and the next write rebuilds.
TEST_F(EngineWrite, FailedRebuildAfterCommitStillReportsTheWrite) {
    TestPc pc = make_pc(1, 1000);
    switches().fail_reset = true;
    const auto ops = pc.write({note(tid(1), "kept"), raw_draft(kRebuildAsked, {})});
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM oplog"), 2);
    EXPECT_EQ(notes(pc.connection).size(), 1u);
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM engine_flags WHERE key = 'needs_rebuild'"),
              1);

    switches().fail_reset = false;
    const int resets = switches().resets;
    pc.write({note(tid(2), "next")});
    EXPECT_EQ(switches().resets, resets + 1);
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM engine_flags"), 0);
    EXPECT_EQ(notes(pc.connection).size(), 2u);
}

}  // namespace
}  // namespace vilo::core::engine
