// Database failures met while applying: a damaged or unreadable database must fail the
// whole batch or rebuild, never turn good operations into "rejected" ones.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <memory>

#include "vilo-core/engine/apply_op.h"
#include "vilo-core/engine/engine_startup.h"
#include "vilo-core/engine/projection.h"
#include "vilo-core/engine/remote_apply.h"
#include "vilo-core/tests/engine_test_support.h"

namespace vilo::core::engine {
namespace {

using namespace testing;

const OpKind kFaulty{std::nullopt, "test.faulty", 1, false, nullptr};

// The SQLite result code the faulty kind's apply fails with; 0 applies it.
std::atomic<int>& fault_code() {
    static std::atomic<int> code{0};
    return code;
}

class FaultyProjection : public Projection {
  public:
    std::vector<std::string_view> kinds() const override { return {kFaulty.kind}; }
    std::expected<ProjectionOutcome, CoreError> apply(WriteContext&,
                                                      const oplog::Envelope&) const override {
        if (const int code = fault_code(); code != 0) {
            return std::unexpected(CoreError(store::SqliteError{code, "injected"}));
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
    void SetUp() override { fault_code() = 0; }
    void TearDown() override { fault_code() = 0; }
};

struct FaultCase {
    int code;
    bool fatal;
};

// A damaged file, a file that is no database and a locking protocol failure are the
// database's failures; a constraint is the operation's.
const FaultCase kCases[] = {
    {SQLITE_CORRUPT, true},
    {SQLITE_NOTADB, true},
    {SQLITE_PROTOCOL, true},
    {SQLITE_CONSTRAINT, false},
};

TEST_F(DatabaseFault, ReceivedBatchFailsWholeOnADatabaseFaultAndRejectsOnAnOperationFault) {
    for (const FaultCase& c : kCases) {
        SCOPED_TRACE(c.code);
        fault_code() = 0;
        TestPc a = make_pc(1, 1000, faulty_registry());
        TestPc b = make_pc(2, 1000, faulty_registry());
        const auto ops = a.write({note(tid(1), "before"), raw_draft(kFaulty, {})});

        fault_code() = c.code;
        auto report = apply_remote_ops(*b.engine, b.connection, ops);
        if (c.fatal) {
            ASSERT_FALSE(report);
            EXPECT_TRUE(is_fatal_error(report.error()));
            EXPECT_FALSE(b.connection.in_transaction());
            // Nothing stays, so the batch can be received again whole once it applies.
            EXPECT_EQ(count(b.connection, "SELECT COUNT(*) FROM oplog"), 0);
            EXPECT_TRUE(notes(b.connection).empty());

            fault_code() = 0;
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
        SCOPED_TRACE(c.code);
        fault_code() = 0;
        TestPc pc = make_pc(1, 1000, faulty_registry());
        pc.write({note(tid(1), "kept"), raw_draft(kFaulty, {})});
        ASSERT_TRUE(set_rebuild_flag(pc.connection));

        fault_code() = c.code;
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
