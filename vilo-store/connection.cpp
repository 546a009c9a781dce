// Connection: opening the writer, reader and in-memory databases, and running
// SQL on them.

#include "vilo-store/connection.h"

#include <sqlite3.h>

#include <climits>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include "vilo-store/statement_cache.h"

namespace vilo::store {

namespace {

constexpr int kBusyTimeoutMs = 5000;
constexpr std::size_t kStatementCacheCapacity = 128;

// Settings every connection has. SQLite's defaults already say so; stating
// them keeps a differently built library from changing our behaviour.
constexpr const char* kConnectionDefaults =
    "PRAGMA recursive_triggers=OFF; PRAGMA cache_size=-2000;";

// Every received or replayed operation runs in its own savepoint; keeping the savepoints'
// journal in memory rather than in a temporary file more than halves the cost of a received
// batch or a rebuild. It holds only the pages of one open savepoint.
constexpr const char* kWriterTempStore = "PRAGMA temp_store=MEMORY;";

SqliteError connection_error(sqlite3* db, int rc) {
    if (db != nullptr && sqlite3_extended_errcode(db) == rc) {
        return SqliteError{rc, sqlite3_errmsg(db)};
    }
    return SqliteError{rc, sqlite3_errstr(rc)};
}

SqliteError closed_connection() {
    return SqliteError{SQLITE_MISUSE, "connection is closed"};
}

// A usable file name for SQLite. The path is made absolute so that a relative
// name can never be read as ":memory:" or as a "file:" URI, and an empty path
// (which SQLite would turn into a throw-away temporary database) is refused.
std::expected<std::filesystem::path, StoreError> database_file_path(
    const std::filesystem::path& path) {
    if (path.native().find('\0') != std::string::npos) {
        return std::unexpected(SqliteError{SQLITE_CANTOPEN, "database path holds a NUL character"});
    }
    if (path.empty()) {
        return std::unexpected(SqliteError{SQLITE_CANTOPEN, "database path is empty"});
    }
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    if (ec) {
        return std::unexpected(IoError{ec.value(), ec.message()});
    }
    return absolute;
}

// SQLite keeps global memory statistics behind a mutex taken on every allocation; nothing here
// reads them, and the writer allocates on every statement. Switched off once, before SQLite
// initialises itself (the first open does that); a later call would be refused, harmlessly.
void configure_sqlite_once() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

std::expected<Connection, SqliteError> open_database(const std::string& name, int flags) {
    configure_sqlite_once();
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        SqliteError error = db != nullptr
                                ? SqliteError{sqlite3_extended_errcode(db), sqlite3_errmsg(db)}
                                : SqliteError{rc, sqlite3_errstr(rc)};
        sqlite3_close_v2(db);
        return std::unexpected(std::move(error));
    }
    sqlite3_extended_result_codes(db, 1);
    Connection connection(db);
    if (const int busy = sqlite3_busy_timeout(db, kBusyTimeoutMs); busy != SQLITE_OK) {
        return std::unexpected(connection_error(db, busy));
    }
    return connection;
}

}  // namespace

std::expected<void, SqliteError> switch_to_wal(Connection& connection) {
    Statement statement = VILO_TRY(connection.prepare("PRAGMA journal_mode=WAL"));
    const bool row = VILO_TRY(statement.step());
    // SQLite answers with the mode in force; a file that cannot use WAL (a file system
    // without shared memory, a database kept in memory) keeps its old mode without an error.
    const std::string mode = row ? statement.column_text(0) : std::string();
    if (mode != "wal") {
        return std::unexpected(SqliteError{
            SQLITE_CANTOPEN, "the database could not be put in WAL journal mode (it stays in \"" +
                                 mode + "\" mode)"});
    }
    return {};
}

Connection::Connection(sqlite3* db)
    : db_(db), cache_(std::make_shared<detail::StatementCache>(kStatementCacheCapacity)) {}

Connection::Connection(Connection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), cache_(std::move(other.cache_)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
        cache_ = std::move(other.cache_);
    }
    return *this;
}

Connection::~Connection() {
    close();
}

void Connection::close() noexcept {
    if (cache_) {
        cache_->clear();
        cache_.reset();
    }
    if (db_ != nullptr) {
        // close_v2 waits for statements still alive elsewhere to be finalized.
        sqlite3_close_v2(std::exchange(db_, nullptr));
    }
}

std::expected<void, SqliteError> Connection::exec(std::string_view sql) {
    if (db_ == nullptr) {
        return std::unexpected(closed_connection());
    }
    const std::string text(sql);
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        SqliteError error{rc, message != nullptr ? message : sqlite3_errstr(rc)};
        sqlite3_free(message);
        return std::unexpected(std::move(error));
    }
    return {};
}

std::expected<Statement, SqliteError> Connection::prepare(std::string_view sql) {
    if (db_ == nullptr) {
        return std::unexpected(closed_connection());
    }
    auto [slot, cached] = cache_->take(sql);
    if (cached != nullptr) {
        return Statement(cached, cache_, slot);
    }
    if (sql.size() > static_cast<std::size_t>(INT_MAX)) {
        return std::unexpected(SqliteError{SQLITE_TOOBIG, sqlite3_errstr(SQLITE_TOOBIG)});
    }
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &statement, &tail);
    if (rc != SQLITE_OK) {
        return std::unexpected(connection_error(db_, rc));
    }
    if (statement == nullptr) {
        return std::unexpected(SqliteError{SQLITE_MISUSE, "no SQL statement to prepare"});
    }
    // Whatever follows the first statement must be empty (white space, comments):
    // a second statement would silently never run.
    const auto rest = static_cast<int>(sql.data() + sql.size() - tail);
    if (rest > 0) {
        sqlite3_stmt* extra = nullptr;
        const int extra_rc = sqlite3_prepare_v2(db_, tail, rest, &extra, nullptr);
        sqlite3_finalize(extra);
        if (extra_rc != SQLITE_OK || extra != nullptr) {
            sqlite3_finalize(statement);
            return std::unexpected(SqliteError{
                SQLITE_MISUSE, "more than one SQL statement given to prepare; use exec"});
        }
    }
    return Statement(statement, cache_, cache_->slot_for(sql));
}

std::int64_t Connection::last_insert_rowid() const {
    return sqlite3_last_insert_rowid(db_);
}

std::int64_t Connection::changes() const {
    return sqlite3_changes64(db_);
}

bool Connection::in_transaction() const {
    return db_ != nullptr && sqlite3_get_autocommit(db_) == 0;
}

std::expected<Connection, StoreError> open_writer_connection(const std::filesystem::path& path) {
    const auto file = VILO_TRY(database_file_path(path));
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            return std::unexpected(IoError{ec.value(), ec.message()});
        }
    }
    Connection connection =
        VILO_TRY(open_database(file.native(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
    // The page size only takes effect while the file is still empty, so before WAL.
    VILO_TRY(connection.exec("PRAGMA page_size=4096;"));
    // The reader's view of the last commit and the writer's durability rest on WAL.
    VILO_TRY(switch_to_wal(connection));
    VILO_TRY(connection.exec("PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;"));
    VILO_TRY(connection.exec(kConnectionDefaults));
    VILO_TRY(connection.exec(kWriterTempStore));
    return connection;
}

std::expected<Connection, StoreError> open_reader_connection(const std::filesystem::path& path) {
    const auto file = VILO_TRY(database_file_path(path));
    Connection connection = VILO_TRY(open_database(file.native(), SQLITE_OPEN_READONLY));
    VILO_TRY(connection.exec("PRAGMA foreign_keys=ON; PRAGMA query_only=ON;"));
    VILO_TRY(connection.exec(kConnectionDefaults));
    return connection;
}

std::expected<Connection, StoreError> open_in_memory_store() {
    Connection connection =
        VILO_TRY(open_database(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
    VILO_TRY(connection.exec("PRAGMA page_size=4096;"));
    VILO_TRY(connection.exec("PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;"));
    VILO_TRY(connection.exec(kConnectionDefaults));
    VILO_TRY(connection.exec(kWriterTempStore));
    return connection;
}

}  // namespace vilo::store
