// Binding, stepping and reading statements, and the statement cache.

#include "vilo-store/statement.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "vilo-store/connection.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::store {
namespace {

using std::string_literals::operator""s;

Connection memory() {
    auto opened = open_in_memory_store();
    if (!opened) {
        std::abort();
    }
    return std::move(*opened);
}

// Binds one value to ?1 of "SELECT ?1, typeof(?1)" and hands the row to `check`.
template <class T>
void round_trip(Connection& c, const T& value, const char* sql_type,
                const std::function<void(const Statement&)>& check) {
    auto statement = c.prepare("SELECT ?1, typeof(?1)");
    ASSERT_TRUE(statement.has_value()) << statement.error().message;
    ASSERT_TRUE(statement->bind_all(value).has_value());
    ASSERT_EQ(statement->step().value_or(false), true);
    EXPECT_EQ(statement->column_text(1), sql_type);
    check(*statement);
}

TEST(Statement, BindsEachKindOfValueAndReadsItBack) {
    Connection c = memory();
    const std::int64_t min = std::numeric_limits<std::int64_t>::min();
    round_trip(c, min, "integer", [&](const Statement& s) { EXPECT_EQ(s.column_int64(0), min); });
    round_trip(c, std::uint64_t{9'223'372'036'854'775'807ULL}, "integer", [](const Statement& s) {
        EXPECT_EQ(s.column_int64(0), std::numeric_limits<std::int64_t>::max());
    });
    round_trip(c, 42, "integer",
               [](const Statement& s) { EXPECT_EQ(s.column_value<std::int64_t>(0).value(), 42); });
    round_trip(c, true, "integer",
               [](const Statement& s) { EXPECT_TRUE(s.column_value<bool>(0).value()); });
    round_trip(c, 0.125, "real",
               [](const Statement& s) { EXPECT_EQ(s.column_value<double>(0).value(), 0.125); });

    const std::string with_nul = "a\0b \xC3\xA9"s;
    round_trip(c, with_nul, "text", [&](const Statement& s) {
        EXPECT_EQ(s.column_value<std::string>(0).value(), with_nul);
    });
    round_trip(c, std::string_view(), "text", [](const Statement& s) {
        EXPECT_FALSE(s.column_is_null(0));
        EXPECT_EQ(s.column_text(0), "");
    });
    round_trip(c, "plain", "text",
               [](const Statement& s) { EXPECT_EQ(s.column_text(0), "plain"); });

    const std::vector<std::uint8_t> bytes{0x00, 0xff, 0x10};
    round_trip(c, bytes, "blob", [&](const Statement& s) {
        EXPECT_EQ(s.column_type(0), SqlType::Blob);
        EXPECT_EQ(s.column_value<std::vector<std::uint8_t>>(0).value(), bytes);
    });
    const std::array<std::byte, 2> raw{std::byte{1}, std::byte{2}};
    round_trip(c, std::span<const std::byte>(raw), "blob", [](const Statement& s) {
        EXPECT_EQ(s.column_blob(0), (std::vector<std::uint8_t>{1, 2}));
    });
    // An empty BLOB is a value, not NULL.
    round_trip(c, std::vector<std::uint8_t>{}, "blob", [](const Statement& s) {
        EXPECT_FALSE(s.column_is_null(0));
        EXPECT_TRUE(s.column_blob(0).empty());
    });

    round_trip(c, std::optional<std::int64_t>(), "null", [](const Statement& s) {
        EXPECT_EQ(s.column_value<std::optional<std::int64_t>>(0).value(), std::nullopt);
        EXPECT_EQ(s.column_type(0), SqlType::Null);
    });
    round_trip(c, std::optional<std::string>("x"), "text", [](const Statement& s) {
        EXPECT_EQ(s.column_value<std::optional<std::string>>(0).value(), "x");
    });
    round_trip(c, nullptr, "null", [](const Statement& s) { EXPECT_TRUE(s.column_is_null(0)); });
}

TEST(Statement, BindsAndReadsValueTypesThroughTheirColumnForms) {
    Connection c = memory();
    const auto id = types::parse_id("01ARZ3NDEKTSV4RRFFQ69G5FAV").value();
    round_trip(c, id, "blob", [&](const Statement& s) {
        EXPECT_EQ(s.column_blob(0).size(), 16u);
        EXPECT_EQ(s.column_value<types::Id>(0), id);
    });
    round_trip(c, types::Money(-1234), "integer", [](const Statement& s) {
        EXPECT_EQ(s.column_value<types::Money>(0).value().raw(), -1234);
    });
    round_trip(c, std::optional<types::Id>(), "null", [](const Statement& s) {
        EXPECT_EQ(s.column_value<std::optional<types::Id>>(0).value(), std::nullopt);
    });
    // A BLOB of the wrong length is input like any other: refused, not guessed.
    round_trip(c, std::vector<std::uint8_t>(15, 0), "blob", [](const Statement& s) {
        auto read = s.column_value<types::Id>(0);
        ASSERT_FALSE(read.has_value());
        ASSERT_NE(read.error().value_error(), nullptr);
        EXPECT_EQ(read.error().value_error()->kind(), types::ValueError::Kind::InvalidId);
    });
}

TEST(Statement, RefusesBindingsThatWouldChangeTheValueOrMissAParameter) {
    Connection c = memory();
    auto statement = c.prepare("SELECT ?1, ?2");
    ASSERT_TRUE(statement.has_value());

    auto too_big = statement->bind(1, std::uint64_t{1} << 63);
    ASSERT_FALSE(too_big.has_value());
    EXPECT_EQ(too_big.error().code, SQLITE_MISMATCH);
    EXPECT_EQ(too_big.error().failure(), DbFailure::Mismatch);

    auto too_few = statement->bind_all(1);
    ASSERT_FALSE(too_few.has_value());
    EXPECT_EQ(too_few.error().message, "statement takes 2 parameters, 1 given");

    auto out_of_range = statement->bind(3, 1);
    ASSERT_FALSE(out_of_range.has_value());
    EXPECT_EQ(out_of_range.error().code, SQLITE_RANGE);
}

TEST(Statement, ParamListsBindInOrderAndMustMatchTheCount) {
    Connection c = memory();
    auto statement = c.prepare("SELECT ?1, typeof(?2), hex(?3)");
    ASSERT_TRUE(statement.has_value());
    const SqlParams params{std::int64_t{-7}, std::string("x"), std::vector<std::uint8_t>{0xAB, 1}};
    for (int pass = 0; pass < 2; ++pass) {  // binding again rewinds the statement
        ASSERT_TRUE(statement->bind_params(params).has_value());
        ASSERT_EQ(statement->step().value_or(false), true) << pass;
        EXPECT_EQ(statement->column_int64(0), -7);
        EXPECT_EQ(statement->column_text(1), "text");
        EXPECT_EQ(statement->column_text(2), "AB01");
    }
    auto too_many = statement->bind_params(SqlParams(4, SqlParam(std::int64_t{0})));
    ASSERT_FALSE(too_many.has_value());
    EXPECT_EQ(too_many.error().message, "statement takes 3 parameters, 4 given");
    EXPECT_FALSE(statement->bind_params({}).has_value());
}

TEST(Statement, PrepareTakesExactlyOneStatement) {
    Connection c = memory();
    struct Case {
        const char* sql;
        bool ok;
        int code;
    };
    const Case cases[] = {
        {"SELECT 1", true, SQLITE_OK},
        {"SELECT 1;", true, SQLITE_OK},
        {"SELECT 1; -- trailing comment\n", true, SQLITE_OK},
        {"SELECT 1; SELECT 2", false, SQLITE_MISUSE},
        {"   ", false, SQLITE_MISUSE},
        {"SELEKT 1", false, SQLITE_ERROR},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sql);
        auto statement = c.prepare(k.sql);
        ASSERT_EQ(statement.has_value(), k.ok);
        if (!k.ok) {
            EXPECT_EQ(statement.error().code, k.code);
            EXPECT_FALSE(statement.error().message.empty());
        }
    }
    EXPECT_EQ(c.prepare("SELEKT 1").error().message, "near \"SELEKT\": syntax error");
}

TEST(Statement, StepReportsSqlitesExtendedCodeAndMessage) {
    Connection c = memory();
    ASSERT_TRUE(c.exec("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT UNIQUE NOT NULL)"));
    ASSERT_TRUE(c.execute("INSERT INTO t(name) VALUES (?1)", "a"));
    struct Case {
        const char* what;
        std::optional<std::string> name;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"duplicate", "a", SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: t.name"},
        {"null", std::nullopt, SQLITE_CONSTRAINT_NOTNULL, "NOT NULL constraint failed: t.name"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto done = c.execute("INSERT INTO t(name) VALUES (?1)", k.name);
        ASSERT_FALSE(done.has_value());
        EXPECT_EQ(done.error().code, k.code);
        EXPECT_EQ(done.error().failure(), DbFailure::Constraint);
        EXPECT_EQ(done.error().message, k.message);
    }
}

TEST(Statement, ReportsRowidAndChanges) {
    Connection c = memory();
    ASSERT_TRUE(c.exec("CREATE TABLE t(id INTEGER PRIMARY KEY, x INTEGER)"));
    ASSERT_TRUE(c.execute("INSERT INTO t(id, x) VALUES (?1, ?2)", 41, 0));
    ASSERT_TRUE(c.execute("INSERT INTO t(x) VALUES (?1)", 0));
    EXPECT_EQ(c.last_insert_rowid(), 42);
    ASSERT_TRUE(c.execute("UPDATE t SET x = ?1", 5));
    EXPECT_EQ(c.changes(), 2);
}

TEST(Statement, CachedStatementsComeBackClean) {
    Connection c = memory();
    ASSERT_TRUE(c.exec("CREATE TABLE t(x); INSERT INTO t VALUES (1), (2), (3);"));
    const char* sql = "SELECT x FROM t WHERE x >= ?1 ORDER BY x";
    {
        auto first = c.prepare(sql).value();
        ASSERT_TRUE(first.bind_all(2));
        ASSERT_EQ(first.step().value(), true);
        EXPECT_EQ(first.column_int64(0), 2);
        // Dropped mid-way, with a binding in place.
    }
    auto again = c.prepare(sql).value();
    // The binding was cleared: x >= NULL matches nothing.
    EXPECT_EQ(again.step().value(), false);

    // Two live statements of the same text do not share state.
    ASSERT_TRUE(again.bind_all(1));
    auto nested = c.prepare(sql).value();
    ASSERT_TRUE(nested.bind_all(3));
    ASSERT_EQ(again.step().value(), true);
    ASSERT_EQ(nested.step().value(), true);
    EXPECT_EQ(again.column_int64(0), 1);
    EXPECT_EQ(nested.column_int64(0), 3);
    EXPECT_NE(again.handle(), nested.handle());
}

TEST(Statement, CachedStatementsFollowSchemaChanges) {
    Connection c = memory();
    ASSERT_TRUE(c.exec("CREATE TABLE t(a); INSERT INTO t VALUES (1);"));
    const char* sql = "SELECT * FROM t";
    EXPECT_EQ(c.prepare(sql).value().column_count(), 1);
    ASSERT_TRUE(c.exec("ALTER TABLE t ADD COLUMN b"));
    auto statement = c.prepare(sql).value();
    ASSERT_EQ(statement.step().value(), true);
    EXPECT_EQ(statement.column_count(), 2);
    EXPECT_EQ(statement.column_name(1), "b");
}

TEST(Statement, RowLoopStopsAtTheFirstFailure) {
    Connection c = memory();
    ASSERT_TRUE(c.exec("CREATE TABLE t(x); INSERT INTO t VALUES (1), (2), (3);"));
    auto statement = c.prepare("SELECT x FROM t ORDER BY x").value();

    std::vector<std::int64_t> seen;
    ASSERT_TRUE(
        statement.for_each_row([&](const Statement& row) { seen.push_back(row.column_int64(0)); }));
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2, 3}));

    seen.clear();
    ASSERT_TRUE(statement.bind_all());
    auto stopped =
        statement.for_each_row([&](const Statement& row) -> std::expected<void, StoreError> {
            seen.push_back(row.column_int64(0));
            if (row.column_int64(0) == 2) {
                return std::unexpected(IoError{5, "stop here"});
            }
            return {};
        });
    ASSERT_FALSE(stopped.has_value());
    EXPECT_EQ(stopped.error().message(), "stop here");
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2}));

    // A failing step ends the loop with SQLite's error.
    auto failing = c.prepare("SELECT json_extract(x, '$') FROM (SELECT 'not json' AS x)").value();
    auto broken = failing.for_each_row([](const Statement&) {});
    ASSERT_FALSE(broken.has_value());
    EXPECT_EQ(broken.error().message, "malformed JSON");
}

}  // namespace
}  // namespace vilo::store
