// What kind of failure a database error says it was, for failures the database really reports.

#include "vilo-store/store_error.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "vilo-store/connection.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::store {
namespace {

using test_tools::TempDir;

template <class T>
T must(std::expected<T, StoreError> opened) {
    if (!opened) {
        ADD_FAILURE() << opened.error().message();
        std::abort();
    }
    return std::move(*opened);
}

// A file database with table t holding enough rows to fill several pages.
std::filesystem::path filled_database(const TempDir& dir) {
    const auto file = dir / "vilo.db";
    Connection writer = must(open_writer_connection(file));
    EXPECT_TRUE(
        writer.exec("CREATE TABLE t(id INTEGER PRIMARY KEY, body TEXT UNIQUE NOT NULL);"
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                    "WHERE i < 400) INSERT INTO t(body) SELECT printf('%0200d', i) FROM n;"));
    return file;
}

// Overwrites every page after the first (the schema stays readable) with a pattern no page
// ever holds.
void scribble_after_first_page(const std::filesystem::path& file) {
    const auto size = std::filesystem::file_size(file);
    ASSERT_GT(size, 4096u);
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(4096);
    const std::string junk(size - 4096, '\x5a');
    out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

// The database's own error of the first failing call in `run`.
SqliteError error_of(const std::function<std::expected<void, StoreError>()>& run) {
    auto done = run();
    if (done) {
        ADD_FAILURE() << "no failure";
        return {};
    }
    const auto* sqlite = done.error().get_if<SqliteError>();
    if (sqlite == nullptr) {
        ADD_FAILURE() << done.error().debug();
        return {};
    }
    return *sqlite;
}

TEST(DbFailure, RealFailuresSayTheirKind) {
    struct Case {
        const char* what;
        std::function<std::expected<void, StoreError>(const TempDir&)> run;
        DbFailure failure;
    };
    const std::vector<Case> cases = {
        {"a second connection holds the write lock",
         [](const TempDir& dir) -> std::expected<void, StoreError> {
             const auto file = filled_database(dir);
             Connection first = must(open_writer_connection(file));
             Connection second = must(open_writer_connection(file));
             VILO_TRY(second.exec("PRAGMA busy_timeout = 0"));
             VILO_TRY(first.exec("BEGIN IMMEDIATE"));
             VILO_TRY(second.exec("BEGIN IMMEDIATE; INSERT INTO t(body) VALUES ('x');"));
             return {};
         },
         DbFailure::Busy},
        {"a unique key",
         [](const TempDir& dir) -> std::expected<void, StoreError> {
             Connection c = must(open_writer_connection(filled_database(dir)));
             VILO_TRY(c.execute("INSERT INTO t(body) SELECT body FROM t WHERE id = 7"));
             return {};
         },
         DbFailure::Constraint},
        {"pages overwritten with junk",
         [](const TempDir& dir) -> std::expected<void, StoreError> {
             const auto file = filled_database(dir);
             scribble_after_first_page(file);
             Connection c = must(open_writer_connection(file));
             VILO_TRY(c.query_value<std::int64_t>("SELECT count(*) FROM t WHERE body > ''"));
             return {};
         },
         DbFailure::Damaged},
        {"a file that is no database",
         [](const TempDir& dir) -> std::expected<void, StoreError> {
             const auto file = dir / "text.db";
             std::ofstream(file) << std::string(8192, 'x');
             VILO_TRY(open_writer_connection(file));
             return {};
         },
         DbFailure::Damaged},
        {"a change on the read-only connection",
         [](const TempDir& dir) -> std::expected<void, StoreError> {
             const auto file = filled_database(dir);
             Connection reader = must(open_reader_connection(file));
             VILO_TRY(reader.exec("DELETE FROM t"));
             return {};
         },
         DbFailure::ReadOnly},
        {"a database at its size limit",
         [](const TempDir& dir) -> std::expected<void, StoreError> {
             Connection c = must(open_writer_connection(filled_database(dir)));
             const auto pages = VILO_TRY(c.query_value<std::int64_t>("PRAGMA page_count"));
             VILO_TRY(c.exec("PRAGMA max_page_count = " + std::to_string(pages.value_or(0))));
             VILO_TRY(c.execute("INSERT INTO t(body) VALUES (?1)", std::string(20000, 'y')));
             return {};
         },
         DbFailure::Full},
        {"a missing file opened for reading",
         [](const TempDir& dir) -> std::expected<void, StoreError> {
             VILO_TRY(open_reader_connection(dir / "missing.db"));
             return {};
         },
         DbFailure::CantOpen},
        {"a value read as the wrong type",
         [](const TempDir& dir) -> std::expected<void, StoreError> {
             Connection c = must(open_writer_connection(filled_database(dir)));
             VILO_TRY(c.query_value<std::int64_t>("SELECT body FROM t WHERE id = 1"));
             return {};
         },
         DbFailure::Mismatch},
        {"two statements given as one",
         [](const TempDir& dir) -> std::expected<void, StoreError> {
             Connection c = must(open_writer_connection(filled_database(dir)));
             VILO_TRY(c.prepare("SELECT 1; SELECT 2"));
             return {};
         },
         DbFailure::Misuse},
        {"a table that does not exist",
         [](const TempDir& dir) -> std::expected<void, StoreError> {
             Connection c = must(open_writer_connection(filled_database(dir)));
             VILO_TRY(c.exec("DELETE FROM nowhere"));
             return {};
         },
         DbFailure::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const SqliteError error = error_of([&] { return c.run(dir); });
        EXPECT_EQ(error.failure(), c.failure) << error.code << " " << error.message;
        EXPECT_FALSE(error.message.empty());
    }
}

// The kind follows the primary code whatever the extended part says; the named errors that code
// outside the store makes keep their kind and text.
TEST(DbFailure, ExtendedCodesAndNamedErrorsSayTheirKind) {
    struct Case {
        SqliteError error;
        DbFailure failure;
    };
    const Case cases[] = {
        {SqliteError{SQLITE_IOERR_WRITE, "disk I/O error"}, DbFailure::Io},
        {SqliteError{SQLITE_CORRUPT_VTAB, "corrupt"}, DbFailure::Damaged},
        {SqliteError{SQLITE_NOTADB, "file is not a database"}, DbFailure::Damaged},
        {SqliteError{SQLITE_PROTOCOL, "locking protocol"}, DbFailure::Busy},
        {SqliteError{SQLITE_BUSY_SNAPSHOT, "database is locked"}, DbFailure::Busy},
        {SqliteError{SQLITE_LOCKED_SHAREDCACHE, "table is locked"}, DbFailure::Locked},
        {SqliteError{SQLITE_CONSTRAINT_TRIGGER, "refused"}, DbFailure::Constraint},
        {SqliteError{SQLITE_READONLY_DBMOVED, "readonly"}, DbFailure::ReadOnly},
        {SqliteError{SQLITE_CANTOPEN_ISDIR, "cannot open"}, DbFailure::CantOpen},
        {SqliteError{SQLITE_RANGE, "column index out of range"}, DbFailure::Misuse},
        {SqliteError{SQLITE_INTERRUPT, "interrupted"}, DbFailure::Other},
        {SqliteError::mismatch("column 0: expected text, found NULL"), DbFailure::Mismatch},
        {SqliteError::no_row("no company profile row"), DbFailure::Other},
        {SqliteError::of(DbFailure::Busy, "busy"), DbFailure::Busy},
        {SqliteError::of(DbFailure::Damaged, "damaged"), DbFailure::Damaged},
        {SqliteError::of(DbFailure::Io, "io"), DbFailure::Io},
        {SqliteError::of(DbFailure::NoMemory, "memory"), DbFailure::NoMemory},
        {SqliteError::of(DbFailure::Locked, "locked"), DbFailure::Locked},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.error.failure(), c.failure) << c.error.message;
        EXPECT_EQ(StoreError(c.error).message(), c.error.message);
    }
    EXPECT_EQ(StoreError(SqliteError::mismatch("m")).debug(),
              R"(SqliteError { code: 20, message: "m" })");
}

}  // namespace
}  // namespace vilo::store
