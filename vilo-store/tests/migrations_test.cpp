// The schema migration runner: each step once, whole or not at all.

#include "vilo-store/migrations.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ctime>
#include <string>
#include <vector>

namespace vilo::store {
namespace {

Connection memory() {
    auto opened = open_in_memory_store();
    if (!opened) {
        std::abort();
    }
    return std::move(*opened);
}

bool table_exists(Connection& c, const std::string& name) {
    return c.query_value<std::int64_t>(
                "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ?1", name)
               .value()
               .value() == 1;
}

std::vector<std::string> recorded(Connection& c) {
    std::vector<std::string> out;
    auto statement =
        c.prepare("SELECT component || ' ' || version FROM schema_migrations ORDER BY rowid")
            .value();
    EXPECT_TRUE(
        statement.for_each_row([&](const Statement& row) { out.push_back(row.column_text(0)); }));
    return out;
}

Migration sql(std::string component, std::uint32_t version, std::string text) {
    return Migration{std::move(component), version, std::move(text)};
}

TEST(Migrations, ApplyEachStepOnceAndRecordItInSeconds) {
    Connection c = memory();
    int function_runs = 0;
    const std::vector<Migration> list = {
        sql("oplog", 1, "CREATE TABLE a(x); CREATE TABLE b(y);"),
        Migration{"oplog", 2,
                  MigrationFunction([&](Transaction& tx) -> std::expected<void, SqliteError> {
                      ++function_runs;
                      EXPECT_TRUE(tx.active());
                      EXPECT_TRUE(tx.connection().in_transaction());
                      return tx.connection().execute("INSERT INTO a VALUES (?1)", 7);
                  })},
        sql("core", 1, "CREATE TABLE c(z)"),
    };
    const auto before = static_cast<std::int64_t>(std::time(nullptr));
    EXPECT_EQ(run_component_migrations(c, list).value(), 3u);
    const auto after = static_cast<std::int64_t>(std::time(nullptr));

    EXPECT_EQ(recorded(c), (std::vector<std::string>{"oplog 1", "oplog 2", "core 1"}));
    EXPECT_EQ(function_runs, 1);
    auto stamps = c.prepare("SELECT typeof(applied_at), applied_at FROM schema_migrations").value();
    ASSERT_TRUE(stamps.for_each_row([&](const Statement& row) {
        EXPECT_EQ(row.column_text(0), "integer");
        // time() reads the coarse clock, which may still show the last second for a tick
        // after SQLite's precise one has moved on.
        EXPECT_GE(row.column_int64(1), before);
        EXPECT_LE(row.column_int64(1), after + 1);
    }));

    // The second run applies nothing, runs no step again, and leaves no
    // transaction behind.
    EXPECT_EQ(run_component_migrations(c, list).value(), 0u);
    EXPECT_EQ(function_runs, 1);
    EXPECT_EQ(c.query_value<std::int64_t>("SELECT count(*) FROM a").value(), 1);
    EXPECT_FALSE(c.in_transaction());
}

TEST(Migrations, MissingVersionsAreAppliedInListOrder) {
    Connection c = memory();
    const std::vector<Migration> first = {sql("a", 1, "CREATE TABLE a1(x)"),
                                          sql("a", 3, "CREATE TABLE a3(x)")};
    EXPECT_EQ(run_component_migrations(c, first).value(), 2u);

    const std::vector<Migration> later = {sql("a", 1, "CREATE TABLE a1(x)"),
                                          sql("a", 2, "CREATE TABLE a2(x)"),
                                          sql("a", 3, "CREATE TABLE a3(x)")};
    EXPECT_EQ(run_component_migrations(c, later).value(), 1u);
    EXPECT_TRUE(table_exists(c, "a2"));
    EXPECT_EQ(recorded(c), (std::vector<std::string>{"a 1", "a 3", "a 2"}));
}

TEST(Migrations, AFailingStepLeavesNoTraceAndStopsTheRun) {
    struct Case {
        const char* name;
        Migration failing;
        std::string error;
        // A step that commits on its own keeps what it wrote before its COMMIT.
        bool step_rolled_back = true;
    };
    const std::vector<Case> cases = {
        {"second statement of the batch fails",
         sql("a", 2, "CREATE TABLE half(x); INSERT INTO missing VALUES (1);"),
         "migration a v2 failed: no such table: missing"},
        {"function fails after writing",
         Migration{"a", 2,
                   MigrationFunction([](Transaction& tx) -> std::expected<void, SqliteError> {
                       VILO_TRY(tx.connection().exec("CREATE TABLE half(x)"));
                       return tx.connection().exec("CREATE TABLE half(x)");
                   })},
         "migration a v2 failed: table half already exists"},
        {"step commits on its own", sql("a", 2, "CREATE TABLE half(x); COMMIT;"),
         "migration a v2 failed: migration step ended its own transaction", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Connection c = memory();
        const std::vector<Migration> list = {sql("a", 1, "CREATE TABLE one(x)"), k.failing,
                                             sql("a", 3, "CREATE TABLE three(x)")};
        auto run = run_component_migrations(c, list);
        ASSERT_FALSE(run.has_value());
        EXPECT_EQ(run.error().message(), k.error);
        const auto* failed = run.error().get_if<MigrationError>();
        ASSERT_NE(failed, nullptr);
        EXPECT_EQ(failed->component, "a");
        EXPECT_EQ(failed->version, 2u);

        EXPECT_TRUE(table_exists(c, "one"));
        EXPECT_FALSE(table_exists(c, "three"));
        EXPECT_EQ(recorded(c), (std::vector<std::string>{"a 1"}));
        EXPECT_FALSE(c.in_transaction());
        if (k.step_rolled_back) {
            // The step's own first statement was rolled back with it.
            EXPECT_FALSE(table_exists(c, "half"));
        }
    }
}

TEST(Migrations, AFailedCommitIsASqliteErrorAndLeavesNoRecord) {
    Connection c = memory();
    const std::vector<Migration> list = {
        sql("a", 1,
            "CREATE TABLE p(id INTEGER PRIMARY KEY);"
            "CREATE TABLE k(p INTEGER REFERENCES p(id) DEFERRABLE INITIALLY DEFERRED);"),
        sql("a", 2, "INSERT INTO k VALUES (9)"),  // breaks the key only at COMMIT
    };
    auto run = run_component_migrations(c, list);
    ASSERT_FALSE(run.has_value());
    const auto* error = run.error().get_if<SqliteError>();
    ASSERT_NE(error, nullptr) << run.error().message();
    EXPECT_EQ(error->code, SQLITE_CONSTRAINT_FOREIGNKEY);
    EXPECT_FALSE(c.in_transaction());
    EXPECT_EQ(recorded(c), (std::vector<std::string>{"a 1"}));
    EXPECT_EQ(c.query_value<std::int64_t>("SELECT count(*) FROM k").value(), 0);
}

TEST(Migrations, SchemaVersionsAreTheHighestPerComponent) {
    Connection c = memory();
    ASSERT_TRUE(run_component_migrations(c, std::vector<Migration>{}).has_value());
    EXPECT_TRUE(store_schema_versions(c).value().empty());

    const std::vector<Migration> list = {sql("oplog", 1, ""), sql("oplog", 2, ""),
                                         sql("core", 7, ""), sql("core", 3, "")};
    ASSERT_TRUE(run_component_migrations(c, list).has_value());
    const std::map<std::string, std::uint32_t> expected = {{"core", 7}, {"oplog", 2}};
    EXPECT_EQ(store_schema_versions(c).value(), expected);
}

}  // namespace
}  // namespace vilo::store
