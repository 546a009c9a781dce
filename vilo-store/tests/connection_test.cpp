// Opening the writer, reader and in-memory connections, and what each allows.

#include "vilo-store/connection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "vilo-types/tests/test_tools.h"

namespace vilo::store {
namespace {

using vilo::test_tools::TempDir;

Connection must(std::expected<Connection, StoreError> opened) {
    if (!opened) {
        ADD_FAILURE() << opened.error().message();
        std::abort();
    }
    return std::move(*opened);
}

std::string text_pragma(Connection& c, const std::string& pragma) {
    auto value = c.query_value<std::string>("PRAGMA " + pragma);
    EXPECT_TRUE(value.has_value()) << pragma;
    return value && *value ? **value : std::string("<none>");
}

std::int64_t int_pragma(Connection& c, const std::string& pragma) {
    auto value = c.query_value<std::int64_t>("PRAGMA " + pragma);
    EXPECT_TRUE(value.has_value()) << pragma;
    return value && *value ? **value : -999;
}

TEST(Connection, EachKindOpensWithItsSettings) {
    TempDir dir;
    const auto file = dir / "vilo.db";
    Connection writer = must(open_writer_connection(file));
    ASSERT_TRUE(writer.exec("CREATE TABLE t(x)").has_value());

    struct Case {
        const char* name;
        std::function<std::expected<Connection, StoreError>()> open;
        const char* journal_mode;
        int query_only;
        std::optional<int> synchronous;  // not set on the reader, which never writes
    };
    const Case cases[] = {
        {"writer", [&] { return open_writer_connection(file); }, "wal", 0, 2},
        {"reader", [&] { return open_reader_connection(file); }, "wal", 1, std::nullopt},
        {"memory", [] { return open_in_memory_store(); }, "memory", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Connection conn = must(c.open());
        EXPECT_EQ(text_pragma(conn, "journal_mode"), c.journal_mode);
        EXPECT_EQ(int_pragma(conn, "query_only"), c.query_only);
        if (c.synchronous) {
            EXPECT_EQ(int_pragma(conn, "synchronous"), *c.synchronous);
        }
        EXPECT_EQ(int_pragma(conn, "foreign_keys"), 1);
        EXPECT_EQ(int_pragma(conn, "busy_timeout"), 5000);
        EXPECT_EQ(int_pragma(conn, "recursive_triggers"), 0);
        EXPECT_EQ(int_pragma(conn, "cache_size"), -2000);
        EXPECT_EQ(int_pragma(conn, "page_size"), 4096);
        EXPECT_FALSE(conn.in_transaction());
    }
}

// SQLite keeps a database out of WAL mode without an error when the file cannot use it; the
// writer must not go on as if it had WAL.
TEST(Connection, AJournalModeOtherThanWalIsRefused) {
    TempDir dir;
    const std::string uri = "file:" + (dir / "nowal.db").native() + "?vfs=unix-none";
    sqlite3* raw = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(uri.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr),
        SQLITE_OK);
    Connection without_shared_memory(raw);
    struct Case {
        const char* name;
        Connection* connection;
        const char* mode;
    };
    Connection memory = must(open_in_memory_store());
    const Case cases[] = {{"no shared memory", &without_shared_memory, "delete"},
                          {"in memory", &memory, "memory"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto switched = switch_to_wal(*c.connection);
        ASSERT_FALSE(switched);
        EXPECT_EQ(switched.error().message,
                  std::string("the database could not be put in WAL journal mode (it stays in \"") +
                      c.mode + "\" mode)");
    }
    TempDir good;
    Connection file = must(open_writer_connection(good / "vilo.db"));
    EXPECT_TRUE(switch_to_wal(file));
}

TEST(Connection, WriterCreatesEveryMissingFolder) {
    TempDir dir;
    const auto file = dir.path() / "a" / "b" / "c" / "vilo.db";
    Connection writer = must(open_writer_connection(file));
    EXPECT_TRUE(writer.exec("CREATE TABLE t(x)").has_value());
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

TEST(Connection, WriterReportsAFolderThatCannotBeMadeAsIo) {
    TempDir dir;
    std::ofstream(dir / "plain-file") << "not a folder";
    auto opened = open_writer_connection(dir.path() / "plain-file" / "sub" / "vilo.db");
    ASSERT_FALSE(opened.has_value());
    const auto* io = opened.error().get_if<IoError>();
    ASSERT_NE(io, nullptr) << opened.error().message();
    EXPECT_NE(io->os_code, 0);
    EXPECT_EQ(opened.error().message(),
              std::error_code(io->os_code, std::generic_category()).message());
}

TEST(Connection, PathsSqliteCannotTakeAreRefused) {
    TempDir dir;
    using std::string_literals::operator""s;
    const std::filesystem::path nul_path = (dir.path() / "bad").string() + "\0x.db"s;
    struct Case {
        const char* name;
        std::function<std::expected<Connection, StoreError>()> open;
        int code;
    };
    const Case cases[] = {
        {"writer NUL", [&] { return open_writer_connection(nul_path); }, SQLITE_CANTOPEN},
        {"reader NUL", [&] { return open_reader_connection(nul_path); }, SQLITE_CANTOPEN},
        {"writer empty", [] { return open_writer_connection(""); }, SQLITE_CANTOPEN},
        {"reader missing file", [&] { return open_reader_connection(dir / "missing.db"); },
         SQLITE_CANTOPEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto opened = c.open();
        ASSERT_FALSE(opened.has_value());
        const auto* sqlite = opened.error().get_if<SqliteError>();
        ASSERT_NE(sqlite, nullptr) << opened.error().message();
        EXPECT_EQ(sqlite->code & 0xff, c.code);
        EXPECT_EQ(sqlite->failure(), DbFailure::CantOpen);
        EXPECT_FALSE(opened.error().message().empty());
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.db"));
}

TEST(Connection, ARelativeMemoryNameIsStillAFile) {
    // ":memory:" given as a path must not silently become a database that
    // vanishes when the program ends.
    TempDir dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    {
        Connection writer = must(open_writer_connection(":memory:"));
        EXPECT_TRUE(writer.exec("CREATE TABLE kept(x)").has_value());
    }
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / ":memory:"));
}

TEST(Connection, ReaderRefusesEveryChange) {
    TempDir dir;
    const auto file = dir / "vilo.db";
    Connection writer = must(open_writer_connection(file));
    ASSERT_TRUE(writer.exec("CREATE TABLE t(x)").has_value());
    Connection reader = must(open_reader_connection(file));
    for (const char* sql : {"INSERT INTO t VALUES (1)", "CREATE TABLE u(y)", "DELETE FROM t"}) {
        SCOPED_TRACE(sql);
        auto done = reader.exec(sql);
        ASSERT_FALSE(done.has_value());
        EXPECT_EQ(done.error().failure(), DbFailure::ReadOnly);
        EXPECT_EQ(done.error().message, "attempt to write a readonly database");
    }
    EXPECT_EQ(writer.query_value<std::int64_t>("SELECT count(*) FROM t").value(), 0);
}

TEST(Connection, ReaderSeesOnlyCommittedWrites) {
    TempDir dir;
    const auto file = dir / "vilo.db";
    Connection writer = must(open_writer_connection(file));
    ASSERT_TRUE(writer.exec("CREATE TABLE t(x)").has_value());
    Connection reader = must(open_reader_connection(file));
    auto count = [&] { return reader.query_value<std::int64_t>("SELECT count(*) FROM t").value(); };

    ASSERT_TRUE(writer.exec("BEGIN; INSERT INTO t VALUES (1); INSERT INTO t VALUES (2);"));
    EXPECT_EQ(count(), 0);
    ASSERT_TRUE(writer.exec("COMMIT"));
    EXPECT_EQ(count(), 2);
}

TEST(Connection, InMemoryDatabasesArePrivate) {
    Connection a = must(open_in_memory_store());
    Connection b = must(open_in_memory_store());
    ASSERT_TRUE(a.exec("CREATE TABLE t(x)").has_value());
    auto seen = b.exec("SELECT * FROM t");
    ASSERT_FALSE(seen.has_value());
    EXPECT_EQ(seen.error().message, "no such table: t");
}

TEST(Connection, ExecReportsTheFailingStatementsError) {
    Connection c = must(open_in_memory_store());
    auto done = c.exec("CREATE TABLE t(x); INSERT INTO nope VALUES (1);");
    ASSERT_FALSE(done.has_value());
    EXPECT_EQ(done.error().code, SQLITE_ERROR);
    EXPECT_EQ(done.error().message, "no such table: nope");
}

TEST(Connection, ForeignKeysAreEnforced) {
    Connection c = must(open_in_memory_store());
    ASSERT_TRUE(
        c.exec("CREATE TABLE p(id INTEGER PRIMARY KEY);"
               "CREATE TABLE k(p INTEGER REFERENCES p(id));"));
    auto done = c.exec("INSERT INTO k VALUES (7)");
    ASSERT_FALSE(done.has_value());
    EXPECT_EQ(done.error().code, SQLITE_CONSTRAINT_FOREIGNKEY);
    EXPECT_EQ(done.error().message, "FOREIGN KEY constraint failed");
}

}  // namespace
}  // namespace vilo::store
