// Database failures met while applying: a damaged or unreadable database must fail the
// whole batch or rebuild, never turn good operations into "rejected" ones.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>

#include "vilo-core/engine/apply_op.h"
#include "vilo-core/engine/engine_startup.h"
#include "vilo-core/engine/projection.h"
#include "vilo-core/engine/remote_apply.h"
#include "vilo-core/tests/engine_test_support.h"

namespace vilo::core::engine {
namespace {

using namespace testing;

const OpKind kFaulty{std::nullopt, "test.faulty", 1, false, nullptr};

// The database failure the faulty kind's apply fails with; none applies it.
std::atomic<std::optional<store::DbFailure>>& fault() {
    static std::atomic<std::optional<store::DbFailure>> failure{std::nullopt};
    return failure;
}

class FaultyProjection : public Projection {
  public:
    std::vector<std::string_view> kinds() const override { return {kFaulty.kind}; }
    std::expected<ProjectionOutcome, CoreError> apply(WriteContext&,
                                                      const oplog::Envelope&) const override {
        if (const auto failure = fault().load()) {
            return std::unexpected(CoreError(store::SqliteError::of(*failure, "injected")));
        }
        return ProjectionOutcome::applied();
    }
    std::expected<void, CoreError> reset(WriteContext&) const override { return {}; }
};

std::shared_ptr<const ComponentRegistry> faulty_registry() {
    return test_registry_with([](ComponentRegistry& r) {
        r.register_op_kind(kFaulty);
        r.add_projection(std::make_shared<FaultyProjection>());
    });
}

class DatabaseFault : public ::testing::Test {
  protected:
    void SetUp() override { fault() = std::nullopt; }
    void TearDown() override { fault() = std::nullopt; }
};

struct FaultCase {
    store::DbFailure failure;
    bool fatal;
};

// A damaged file and a lock another connection holds are the database's failures; a
// constraint is the operation's.
const FaultCase kCases[] = {
    {store::DbFailure::Damaged, true},
    {store::DbFailure::Busy, true},
    {store::DbFailure::Constraint, false},
};

TEST_F(DatabaseFault, ReceivedBatchFailsWholeOnADatabaseFaultAndRejectsOnAnOperationFault) {
    for (const FaultCase& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.failure));
        fault() = std::nullopt;
        TestPc a = make_pc(1, 1000, faulty_registry());
        TestPc b = make_pc(2, 1000, faulty_registry());
        const auto ops = a.write({note(tid(1), "before"), raw_draft(kFaulty, {})});

        fault() = c.failure;
        auto report = apply_remote_ops(*b.engine, b.connection, ops);
        if (c.fatal) {
            ASSERT_FALSE(report);
            EXPECT_TRUE(is_fatal_error(report.error()));
            EXPECT_FALSE(b.connection.in_transaction());
            // Nothing stays, so the batch can be received again whole once it applies.
            EXPECT_EQ(count(b.connection, "SELECT COUNT(*) FROM oplog"), 0);
            EXPECT_TRUE(notes(b.connection).empty());

            fault() = std::nullopt;
            auto again = apply_remote_ops(*b.engine, b.connection, ops);
            ASSERT_TRUE(again) << again.error().message();
            EXPECT_EQ(again->applied, 2u);
        } else {
            ASSERT_TRUE(report) << report.error().message();
            EXPECT_EQ(report->applied, 1u);
            EXPECT_EQ(report->rejected, 1u);
            EXPECT_EQ(rows_of(b.connection, "SELECT seq, status FROM oplog ORDER BY seq"),
                      (std::vector<std::string>{"1|applied", "2|rejected"}));
        }
    }
}

TEST_F(DatabaseFault, RebuildFailsWholeOnADatabaseFaultAndKeepsOwnOperationsApplied) {
    for (const FaultCase& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.failure));
        fault() = std::nullopt;
        TestPc pc = make_pc(1, 1000, faulty_registry());
        pc.write({note(tid(1), "kept"), raw_draft(kFaulty, {})});
        ASSERT_TRUE(set_rebuild_flag(pc.connection));

        fault() = c.failure;
        auto rebuilt = rebuild_if_flagged(*pc.engine, pc.connection);
        if (c.fatal) {
            ASSERT_FALSE(rebuilt);
            EXPECT_TRUE(is_fatal_error(rebuilt.error()));
            EXPECT_EQ(rows_of(pc.connection, "SELECT seq, status FROM oplog ORDER BY seq"),
                      (std::vector<std::string>{"1|applied", "2|applied"}));
            EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM engine_flags"), 1);
            EXPECT_EQ(notes(pc.connection).size(), 1u);
        } else {
            // An ordinary failure is no reason to lose a committed operation: it is kept for
            // the next rebuild.
            ASSERT_TRUE(rebuilt) << rebuilt.error().message();
            EXPECT_EQ(rows_of(pc.connection, "SELECT seq, status FROM oplog ORDER BY seq"),
                      (std::vector<std::string>{"1|applied", "2|replay_failed"}));
            EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM engine_flags"), 0);
        }
    }
}

}  // namespace
}  // namespace vilo::core::engine
