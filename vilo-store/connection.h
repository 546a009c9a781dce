// Connection: one open SQLite database, and the three ways the store opens one.
//
// The writer connection is the only one that changes data; it puts the file
// into WAL mode, so the reader connection (read-only and query-only) always
// sees the state of the last commit and never a half-applied write. An
// in-memory connection is a private database that lives as long as the
// connection. Every connection waits up to 5000 ms for a busy database, has
// foreign keys on and recursive triggers off, and is opened without SQLite's
// per-connection mutex: it belongs to one thread at a time (its store thread).
//
// Prepared statements are cached per connection by their SQL text, so the same
// fixed SQL is compiled once. SQL text must never be built from data: values go
// through bound parameters only.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "vilo-store/statement.h"
#include "vilo-store/store_error.h"
#include "vilo-types/try.h"

struct sqlite3;

namespace vilo::store {

class Connection {
  public:
    // Takes ownership of an open database handle.
    explicit Connection(sqlite3* db);
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    // Runs a batch of SQL statements with no parameters and no result rows.
    std::expected<void, SqliteError> exec(std::string_view sql);

    // Prepares one statement (text after it other than white space is refused),
    // taking it from the cache when an idle one with the same text is there.
    std::expected<Statement, SqliteError> prepare(std::string_view sql);

    // Prepares `sql`, binds `args` to ?1..?n and steps it to the end.
    template <class... Args>
    std::expected<void, SqliteError> execute(std::string_view sql, const Args&... args);

    // The first column of the first row, or an empty optional when there is no
    // row, read as Statement::column_value<T> reads it: ask for std::optional<T>
    // where the value may be NULL. A value that does not read is a type mismatch
    // naming the column.
    template <class T, class... Args>
    std::expected<std::optional<T>, SqliteError> query_value(std::string_view sql,
                                                             const Args&... args);

    std::int64_t last_insert_rowid() const;
    // Rows changed by the most recent INSERT, UPDATE or DELETE.
    std::int64_t changes() const;
    // True while a transaction is open on this connection.
    bool in_transaction() const;

    sqlite3* handle() const { return db_; }

  private:
    void close() noexcept;

    sqlite3* db_ = nullptr;
    std::shared_ptr<detail::StatementCache> cache_;
};

// Opens (creating it, and every missing folder above it) the database file
// for writing: busy timeout 5000 ms, page size 4096, WAL journal,
// synchronous FULL, foreign keys on.
std::expected<Connection, StoreError> open_writer_connection(const std::filesystem::path& path);

// "PRAGMA journal_mode=WAL", refusing with a clear error when the database stays in another
// journal mode (SQLite reports that as success).
std::expected<void, SqliteError> switch_to_wal(Connection& connection);

// Opens an existing database file read-only and query-only. The writer opens
// the file first (it sets WAL mode).
std::expected<Connection, StoreError> open_reader_connection(const std::filesystem::path& path);

// Opens a private in-memory database (no WAL, synchronous FULL, foreign keys on).
std::expected<Connection, StoreError> open_in_memory_store();

template <class... Args>
std::expected<void, SqliteError> Connection::execute(std::string_view sql, const Args&... args) {
    Statement statement = VILO_TRY(prepare(sql));
    VILO_TRY(statement.bind_all(args...));
    return statement.run();
}

template <class T, class... Args>
std::expected<std::optional<T>, SqliteError> Connection::query_value(std::string_view sql,
                                                                     const Args&... args) {
    Statement statement = VILO_TRY(prepare(sql));
    VILO_TRY(statement.bind_all(args...));
    const bool row = VILO_TRY(statement.step());
    if (!row) {
        return std::optional<T>();
    }
    return std::optional<T>(VILO_TRY(statement.column_value<T>(0)));
}

}  // namespace vilo::store
