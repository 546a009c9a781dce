// Transaction and savepoint guards: nothing stays half-written.

#include "vilo-store/transaction.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "vilo-types/tests/test_tools.h"

namespace vilo::store {
namespace {

Connection memory_with_table() {
    auto opened = open_in_memory_store();
    if (!opened || !opened->exec("CREATE TABLE t(x)")) {
        std::abort();
    }
    return std::move(*opened);
}

std::int64_t rows(Connection& c) {
    return c.query_value<std::int64_t>("SELECT count(*) FROM t").value().value();
}

TEST(Transaction, KeepsTheWorkOnlyWhenCommitted) {
    enum class End { Commit, Rollback, Drop, ThrowAway };
    struct Case {
        const char* name;
        End end;
        std::int64_t rows_after;
    };
    const Case cases[] = {
        {"commit", End::Commit, 1},
        {"rollback", End::Rollback, 0},
        {"dropped", End::Drop, 0},
        {"unwound by an exception", End::ThrowAway, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Connection c = memory_with_table();
        try {
            auto tx = Transaction::begin(c);
            ASSERT_TRUE(tx.has_value());
            EXPECT_TRUE(c.in_transaction());
            ASSERT_TRUE(c.execute("INSERT INTO t VALUES (?1)", 1));
            switch (k.end) {
                case End::Commit:
                    ASSERT_TRUE(tx->commit());
                    break;
                case End::Rollback:
                    ASSERT_TRUE(tx->rollback());
                    break;
                case End::Drop:
                    break;
                case End::ThrowAway:
                    throw std::runtime_error("job failed");
            }
        } catch (const std::runtime_error&) {
        }
        EXPECT_FALSE(c.in_transaction());
        EXPECT_EQ(rows(c), k.rows_after);
    }
}

TEST(Transaction, AFinishedGuardRefusesASecondEnd) {
    Connection c = memory_with_table();
    auto tx = Transaction::begin(c).value();
    ASSERT_TRUE(tx.commit());
    EXPECT_FALSE(tx.active());
    auto again = tx.commit();
    ASSERT_FALSE(again.has_value());
    EXPECT_EQ(again.error().message, "transaction already finished");
    EXPECT_FALSE(tx.rollback().has_value());
}

TEST(Transaction, TheKindDecidesWhenTheWriteLockIsTaken) {
    test_tools::TempDir dir;
    const auto file = dir / "vilo.db";
    auto first = open_writer_connection(file).value();
    auto second = open_writer_connection(file).value();
    ASSERT_TRUE(first.exec("CREATE TABLE t(x)"));
    sqlite3_busy_timeout(second.handle(), 0);

    struct Case {
        TransactionKind kind;
        bool second_can_write;
    };
    for (const Case k :
         {Case{TransactionKind::Deferred, true}, Case{TransactionKind::Immediate, false},
          Case{TransactionKind::Exclusive, false}}) {
        SCOPED_TRACE(static_cast<int>(k.kind));
        auto tx = Transaction::begin(first, k.kind).value();
        auto other = Transaction::begin(second, TransactionKind::Immediate);
        EXPECT_EQ(other.has_value(), k.second_can_write);
        if (!other) {
            EXPECT_EQ(other.error().failure(), DbFailure::Busy);
        }
    }
}

TEST(Transaction, AFailedCommitIsRolledBackAndReported) {
    Connection c = memory_with_table();
    ASSERT_TRUE(
        c.exec("CREATE TABLE p(id INTEGER PRIMARY KEY);"
               "CREATE TABLE k(p INTEGER REFERENCES p(id) DEFERRABLE INITIALLY DEFERRED);"));
    auto tx = Transaction::begin(c).value();
    ASSERT_TRUE(c.execute("INSERT INTO t VALUES (?1)", 1));
    ASSERT_TRUE(c.execute("INSERT INTO k VALUES (?1)", 9));  // checked only at COMMIT
    auto committed = tx.commit();
    ASSERT_FALSE(committed.has_value());
    EXPECT_EQ(committed.error().code, SQLITE_CONSTRAINT_FOREIGNKEY);
    EXPECT_FALSE(c.in_transaction());
    EXPECT_EQ(rows(c), 0);
}

TEST(Savepoint, UndoesOnlyItsOwnWork) {
    enum class End { Commit, Rollback, Drop };
    struct Case {
        const char* name;
        End end;
        std::int64_t rows_after;
    };
    const Case cases[] = {
        {"released", End::Commit, 2},
        {"rolled back", End::Rollback, 1},
        {"dropped", End::Drop, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Connection c = memory_with_table();
        auto tx = Transaction::begin(c, TransactionKind::Immediate).value();
        ASSERT_TRUE(c.execute("INSERT INTO t VALUES (?1)", 1));
        {
            auto sp = Savepoint::begin(c, "remote_op").value();
            ASSERT_TRUE(c.execute("INSERT INTO t VALUES (?1)", 2));
            if (k.end == End::Commit) {
                ASSERT_TRUE(sp.commit());
            } else if (k.end == End::Rollback) {
                ASSERT_TRUE(sp.rollback());
            }
        }
        EXPECT_TRUE(c.in_transaction());
        ASSERT_TRUE(tx.commit());
        EXPECT_EQ(rows(c), k.rows_after);
    }
}

TEST(Savepoint, OutsideATransactionItIsOne) {
    Connection c = memory_with_table();
    {
        auto sp = Savepoint::begin(c, "alone").value();
        EXPECT_TRUE(c.in_transaction());
        ASSERT_TRUE(c.execute("INSERT INTO t VALUES (?1)", 1));
    }
    EXPECT_FALSE(c.in_transaction());
    EXPECT_EQ(rows(c), 0);
}

TEST(Savepoint, RefusesNamesThatAreNotPlainIdentifiers) {
    Connection c = memory_with_table();
    for (const char* name : {"", "1st", "a b", "x; DROP TABLE t", "a\"b", "r\xC3\xA9"}) {
        SCOPED_TRACE(name);
        auto sp = Savepoint::begin(c, name);
        ASSERT_FALSE(sp.has_value());
        EXPECT_EQ(sp.error().code, SQLITE_MISUSE);
        EXPECT_FALSE(c.in_transaction());
    }
    EXPECT_EQ(rows(c), 0);
    EXPECT_TRUE(Savepoint::begin(c, "_op_2").has_value());
}

}  // namespace
}  // namespace vilo::store
