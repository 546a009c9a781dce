// Received batches: placing, storing, parking, rejecting and the savepoint per operation.

#include "vilo-core/engine/remote_apply.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "vilo-core/engine/apply_op.h"
#include "vilo-core/engine/engine_startup.h"
#include "vilo-core/engine/local_settings.h"
#include "vilo-core/tests/engine_test_support.h"
#include "vilo-oplog/oplog_store.h"

namespace vilo::core::engine {
namespace {

using namespace testing;

class RemoteApply : public CleanSwitches {};

ApplyReport counts(std::uint64_t applied, std::uint64_t duplicates, std::uint64_t parked,
                   std::uint64_t rejected, std::uint64_t forks) {
    ApplyReport report;
    report.applied = applied;
    report.duplicates = duplicates;
    report.parked = parked;
    report.rejected = rejected;
    report.forks = forks;
    return report;
}

std::vector<oplog::Envelope> concat(std::initializer_list<std::vector<oplog::Envelope>> parts) {
    std::vector<oplog::Envelope> out;
    for (const auto& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

TEST_F(RemoteApply, BatchInReverseOrderIsAppliedInClockOrderAndOnlyOnce) {
    TestPc a = make_pc(1, 1000);
    TestPc b = make_pc(2, 1000);
    auto ops = concat({a.write({created(tid(1), "first", 5)}),
                       a.write({updated(tid(1), "second", std::nullopt)}),
                       a.write({updated(tid(1), std::nullopt, 9), note(tid(2), "n")})});
    std::reverse(ops.begin(), ops.end());

    EXPECT_EQ(b.receive(ops), counts(4, 0, 0, 0, 0));
    EXPECT_EQ(items(b.connection), items(a.connection));
    EXPECT_EQ(notes(b.connection), notes(a.connection));
    EXPECT_EQ(audit_rows(b.connection), audit_rows(a.connection));
    EXPECT_EQ(oplog_rows(b.connection), oplog_rows(a.connection));

    // The same batch again: every operation is a duplicate and nothing changes.
    const auto before = items(b.connection);
    EXPECT_EQ(b.receive(ops), counts(0, 4, 0, 0, 0));
    EXPECT_EQ(items(b.connection), before);
    EXPECT_EQ(count(b.connection, "SELECT COUNT(*) FROM oplog"), 4);
}

TEST_F(RemoteApply, EnvelopesThatFailVerificationAreCountedAndNotStored) {
    TestPc a = make_pc(1, 1000);
    TestPc b = make_pc(2, 1000);
    auto ops = a.write({note(tid(1), "a"), note(tid(2), "b")});
    ops[0].sig[5] ^= 0x01;        // signature no longer matches
    ops[1].payload.push_back(0);  // contents no longer match the hash
    EXPECT_EQ(b.receive(ops), counts(0, 0, 0, 2, 0));
    EXPECT_EQ(count(b.connection, "SELECT COUNT(*) FROM oplog"), 0);
}

// A batch large enough to be checked on the pool and placed in several chunks: bad envelopes,
// a failing operation and a duplicate spread over the chunks end exactly as if each operation
// had been placed alone.
TEST_F(RemoteApply, ALargeBatchEndsAsIfEachOperationWerePlacedAlone) {
    TestPc a = make_pc(1, 1000, test_registry_kinds_only());
    TestPc b = make_pc(2, 1000);
    TestPc c = make_pc(3, 1000);
    std::vector<OpDraft> drafts;
    for (std::uint64_t n = 1; n <= 300; ++n) {
        drafts.push_back(n % 97 == 0 ? broken() : note(tid(n), "n" + std::to_string(n)));
    }
    const auto ops = a.write(std::move(drafts));
    ASSERT_EQ(ops.size(), 300u);
    // The same operations one batch each: the reference.
    for (const oplog::Envelope& op : ops) {
        c.receive({op});
    }

    auto batch = ops;
    batch[10].sig[0] ^= 0x01;  // refused by the check, and every later one of the
    batch.push_back(ops[5]);   // author then follows a gap; a duplicate at the end
    std::reverse(batch.begin(), batch.end());
    const ApplyReport report = b.receive(batch);
    EXPECT_EQ(report.applied, 10u);  // seq 1 to 10; seq 11 failed its check
    EXPECT_EQ(report.rejected, 1u);
    EXPECT_EQ(report.duplicates, 1u);
    ASSERT_EQ(report.gaps.size(), 1u);
    EXPECT_EQ(report.gaps[0].second, 10u);

    // The rest arrives: the failing operations (97, 194, 291) are rejected, the others applied.
    const ApplyReport rest = b.receive(ops);
    EXPECT_EQ(rest.duplicates, 10u);
    EXPECT_EQ(rest.applied, 287u);
    EXPECT_EQ(rest.rejected, 3u);
    EXPECT_EQ(oplog_rows(b.connection), oplog_rows(c.connection));
    EXPECT_EQ(notes(b.connection), notes(c.connection));
    EXPECT_EQ(audit_rows(b.connection), audit_rows(c.connection));
}

TEST_F(RemoteApply, UnknownKindsAndNewerLayoutsAreParkedUntilTheProgramKnowsThem) {
    auto newer = test_registry_newer();
    TestPc a = make_pc(1, 1000, newer);
    TestPc b = make_pc(2, 1000);
    auto future = make_draft(kFutureKind, TestNote{tid(1), "f", ""});
    auto v2 = make_draft(kNoteLoggedV2, TestNote{tid(2), "v2", ""});
    ASSERT_TRUE(future && v2);
    const auto ops = a.write({std::move(*future), std::move(*v2)});

    EXPECT_EQ(b.receive(ops), counts(0, 0, 2, 0, 0));
    EXPECT_EQ(rows_of(b.connection, "SELECT status FROM oplog ORDER BY seq"),
              (std::vector<std::string>{"parked", "parked"}));
    EXPECT_TRUE(notes(b.connection).empty());
    EXPECT_EQ(count(b.connection, "SELECT COUNT(*) FROM audit_log"), 0);

    // The program is updated: an engine that knows both kinds applies them.
    Engine updated_engine(newer, b.clock, test_key(2));
    auto report = retry_parked_transaction(updated_engine, b.connection);
    ASSERT_TRUE(report) << report.error().message();
    EXPECT_EQ(*report, counts(2, 0, 0, 0, 0));
    EXPECT_EQ(rows_of(b.connection, "SELECT status FROM oplog ORDER BY seq"),
              (std::vector<std::string>{"applied", "applied"}));
    EXPECT_EQ(notes(b.connection).size(), 1u);
    EXPECT_EQ(count(b.connection, "SELECT COUNT(*) FROM audit_log"), 2);
}

TEST_F(RemoteApply, ForksAreRecordedOnceAndGapsReportedPerAuthor) {
    TestPc a = make_pc(1, 1000);
    TestPc b = make_pc(2, 1000);
    std::vector<oplog::Envelope> ops;
    for (int i = 1; i <= 6; ++i) {
        auto written = a.write({note(tid(i), "n" + std::to_string(i))});
        ops.push_back(written.at(0));
    }
    EXPECT_EQ(b.receive({ops[0], ops[1], ops[2]}), counts(3, 0, 0, 0, 0));

    ApplyReport gap = b.receive({ops[4], ops[5]});
    ASSERT_EQ(gap.gaps.size(), 1u);
    EXPECT_EQ(gap.gaps[0].first, a.engine->device_id());
    EXPECT_EQ(gap.gaps[0].second, 3u);
    EXPECT_EQ(gap.applied + gap.parked + gap.rejected, 0u);
    EXPECT_EQ(count(b.connection, "SELECT COUNT(*) FROM oplog"), 3);

    // A second operation 2 signed by the same author.
    const oplog::Envelope conflicting =
        oplog::sign_envelope(a.engine->device_key(), 2, ops[0].hash, ops[1].hlc, 1,
                             std::string(kNoteLogged.kind), std::nullopt, {1, 2, 3});
    EXPECT_EQ(b.receive({conflicting}), counts(0, 0, 0, 0, 1));
    EXPECT_EQ(b.receive({conflicting}), counts(0, 0, 0, 0, 1));
    EXPECT_EQ(count(b.connection, "SELECT COUNT(*) FROM oplog_forks"), 1);
    EXPECT_EQ(notes(b.connection).size(), 3u);
}

TEST_F(RemoteApply, OneFailingOperationIsRejectedAndTheOthersApply) {
    TestPc a = make_pc(1, 1000, test_registry_kinds_only());
    TestPc b = make_pc(2, 1000);
    const auto ops = a.write({created(tid(1), "a", 1), broken(), note(tid(2), "n")});
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(b.receive(ops), counts(2, 0, 0, 1, 0));
    EXPECT_EQ(rows_of(b.connection, "SELECT seq, status FROM oplog ORDER BY seq"),
              (std::vector<std::string>{"1|applied", "2|rejected", "3|applied"}));
    EXPECT_EQ(items(b.connection).size(), 1u);
    EXPECT_EQ(notes(b.connection).size(), 1u);
    // The rejected operation's audit row went with its savepoint.
    EXPECT_EQ(rows_of(b.connection, "SELECT seq FROM audit_log ORDER BY seq"),
              (std::vector<std::string>{"3"}));
}

TEST_F(RemoteApply, ADatabaseFailureAbortsTheWholeBatch) {
    TestPc a = make_pc(1, 1000, test_registry_kinds_only());
    TestPc b = make_pc(2, 1000);
    const auto ops = a.write({created(tid(1), "a", 1), raw_draft(kDiskFull, {})});
    auto report = apply_remote_ops(*b.engine, b.connection, ops);
    ASSERT_FALSE(report);
    EXPECT_TRUE(is_fatal_error(report.error()));
    EXPECT_FALSE(b.connection.in_transaction());
    EXPECT_EQ(count(b.connection, "SELECT COUNT(*) FROM oplog"), 0);
    EXPECT_TRUE(items(b.connection).empty());
}

TEST_F(RemoteApply, FatalErrorsAreTheListedDatabaseFailures) {
    using store::DbFailure;
    using store::SqliteError;
    const auto failed = [](DbFailure failure) {
        return CoreError(SqliteError::of(failure, "injected"));
    };
    struct Case {
        CoreError error;
        bool fatal;
    };
    const std::vector<Case> cases = {
        {failed(DbFailure::Full), true},
        {failed(DbFailure::Busy), true},
        {failed(DbFailure::Locked), true},
        {failed(DbFailure::NoMemory), true},
        {failed(DbFailure::ReadOnly), true},
        {failed(DbFailure::Io), true},
        {failed(DbFailure::CantOpen), true},
        {failed(DbFailure::Damaged), true},
        {CoreError(oplog::OplogError(SqliteError::of(DbFailure::Damaged, "corrupt"))), true},
        {CoreError(oplog::OplogError(SqliteError::of(DbFailure::Full, "full"))), true},
        {CoreError::store("db writer thread stopped"), true},
        {failed(DbFailure::Constraint), false},
        {failed(DbFailure::Mismatch), false},
        {failed(DbFailure::Misuse), false},
        {failed(DbFailure::Other), false},
        {CoreError(oplog::OplogError(SqliteError::of(DbFailure::Constraint, "unique"))), false},
        {CoreError(oplog::OplogError::bad_signature()), false},
        {CoreError::validation("x"), false},
        {CoreError::encoding("x"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_fatal_error(c.error), c.fatal) << c.error.debug();
    }
}

TEST_F(RemoteApply, AdmissionVerdictParkedOnArrivalAppliedInALaterRetry) {
    auto admitting = test_registry_with([](ComponentRegistry& r) {
        r.set_admission_hook(
            [](WriteContext&, const oplog::Envelope&) -> std::expected<Admission, CoreError> {
                switch (switches().admission.load()) {
                    case 1:
                        return Admission::Park;
                    case 2:
                        return Admission::Reject;
                    default:
                        return Admission::Apply;
                }
            });
    });
    TestPc a = make_pc(1, 1000);
    TestPc b = make_pc(2, 1000, admitting);
    const auto ops = concat({a.write({note(tid(1), "first")}), a.write({note(tid(2), "second")})});

    switches().admission = 1;
    EXPECT_EQ(b.receive({ops[0]}), counts(0, 0, 1, 0, 0));
    switches().admission = 2;
    EXPECT_EQ(b.receive({ops[1]}), counts(0, 0, 0, 2, 0));  // the new one, and the parked one
    EXPECT_EQ(rows_of(b.connection, "SELECT status FROM oplog ORDER BY seq"),
              (std::vector<std::string>{"rejected", "rejected"}));

    TestPc c = make_pc(3, 1000, admitting);
    switches().admission = 1;
    EXPECT_EQ(c.receive(ops), counts(0, 0, 2, 0, 0));
    switches().admission = 0;
    auto report = retry_parked_transaction(*c.engine, c.connection);
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, counts(2, 0, 0, 0, 0));
    EXPECT_EQ(notes(c.connection), notes(a.connection));
}

TEST_F(RemoteApply, RemoteValidatorRefusalUndoesTheApply) {
    auto checking = test_registry_with([](ComponentRegistry& r) {
        r.add_remote_validator([](WriteContext&, const oplog::Envelope& op,
                                  const OpKind& kind) -> std::expected<void, CoreError> {
            if (kind.permission && op.actor_user_id != tid(100)) {
                return std::unexpected(CoreError::forbidden(std::string(*kind.permission)));
            }
            return {};
        });
    });
    TestPc a = make_pc(1, 1000);
    TestPc b = make_pc(2, 1000, checking);
    const auto ops = concat({a.write({created(tid(1), "a", 1)}, tid(7)),
                             a.write({updated(tid(1), "by stranger", std::nullopt)}, tid(7)),
                             a.write({updated(tid(1), "by owner", std::nullopt)}, tid(100))});
    EXPECT_EQ(b.receive(ops), counts(2, 0, 0, 1, 0));
    EXPECT_EQ(rows_of(b.connection, "SELECT name FROM test_items"),
              (std::vector<std::string>{"by owner"}));
    EXPECT_EQ(rows_of(b.connection, "SELECT seq, status FROM oplog ORDER BY seq"),
              (std::vector<std::string>{"1|applied", "2|rejected", "3|applied"}));
}

TEST_F(RemoteApply, ReceivedClockMovesTheLocalClockAndTheRemoteWallSetting) {
    TestPc a = make_pc(1, 50'000);
    TestPc b = make_pc(2, 1'000);
    const auto ops = concat({a.write({note(tid(1), "x")}), a.write({note(tid(2), "y")})});
    a.clock->set(40'000);
    b.receive(ops);
    EXPECT_EQ(b.engine->clock_state().wall_ms, 50'000u);
    EXPECT_EQ(b.engine->clock_state().counter, 2u);
    auto wall = engine::read_local_setting<std::uint64_t>(b.connection, "time.max_remote_wall");
    ASSERT_TRUE(wall);
    EXPECT_EQ(*wall, std::optional<std::uint64_t>(50'000));

    const auto mine = b.write({note(tid(3), "z")});
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_GT(mine[0].hlc, ops[1].hlc);
}

TEST_F(RemoteApply, RemoteWallSettingKeepsOnlyTheOperationsThatWereKept) {
    TestPc a = make_pc(1, 5'000, test_registry_kinds_only());
    TestPc b = make_pc(2, 1'000);
    auto ops = a.write({note(tid(1), "kept")});
    a.clock->set(9'000);
    const auto refused = a.write({broken()});
    ops.insert(ops.end(), refused.begin(), refused.end());

    EXPECT_EQ(b.receive(ops), counts(1, 0, 0, 1, 0));
    // The clock state is memory and moved past both; the setting went with the rejected
    // operation's savepoint.
    EXPECT_EQ(b.engine->clock_state().wall_ms, 9'000u);
    auto wall = engine::read_local_setting<std::uint64_t>(b.connection, "time.max_remote_wall");
    ASSERT_TRUE(wall);
    EXPECT_EQ(*wall, std::optional<std::uint64_t>(5'000));

    // A later batch with an earlier wall time leaves the greatest one kept.
    TestPc c = make_pc(3, 2'000);
    EXPECT_EQ(b.receive(c.write({note(tid(2), "older")})), counts(1, 0, 0, 0, 0));
    wall = engine::read_local_setting<std::uint64_t>(b.connection, "time.max_remote_wall");
    ASSERT_TRUE(wall);
    EXPECT_EQ(*wall, std::optional<std::uint64_t>(5'000));
}

}  // namespace
}  // namespace vilo::core::engine
