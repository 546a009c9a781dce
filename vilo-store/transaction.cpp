// Transaction and Savepoint guards.

#include "vilo-store/transaction.h"

#include <sqlite3.h>

#include <spdlog/spdlog.h>

#include <utility>

namespace vilo::store {

namespace {

SqliteError finished_guard() {
    return SqliteError{SQLITE_MISUSE, "transaction already finished"};
}

bool valid_savepoint_name(std::string_view name) {
    if (name.empty() || name.size() > 64) {
        return false;
    }
    auto letter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!letter(name.front())) {
        return false;
    }
    for (char c : name) {
        if (!letter(c) && !digit(c)) {
            return false;
        }
    }
    return true;
}

// Rollback during clean-up: its own failure can only be logged.
void rollback_quietly(Connection& connection, const char* sql) {
    if (!connection.in_transaction()) {
        return;
    }
    if (auto done = connection.exec(sql); !done) {
        spdlog::error("rollback failed: {}", done.error().message);
    }
}

}  // namespace

std::expected<Transaction, SqliteError> Transaction::begin(Connection& connection,
                                                           TransactionKind kind) {
    const char* sql = "BEGIN DEFERRED";
    switch (kind) {
        case TransactionKind::Deferred:
            break;
        case TransactionKind::Immediate:
            sql = "BEGIN IMMEDIATE";
            break;
        case TransactionKind::Exclusive:
            sql = "BEGIN EXCLUSIVE";
            break;
    }
    if (auto begun = connection.exec(sql); !begun) {
        return std::unexpected(std::move(begun).error());
    }
    return Transaction(connection);
}

Transaction::Transaction(Transaction&& other) noexcept
    : connection_(other.connection_), active_(std::exchange(other.active_, false)) {}

Transaction::~Transaction() {
    if (active_) {
        rollback_quietly(*connection_, "ROLLBACK");
    }
}

std::expected<void, SqliteError> Transaction::commit() {
    if (!active_) {
        return std::unexpected(finished_guard());
    }
    active_ = false;
    if (auto committed = connection_->exec("COMMIT"); !committed) {
        rollback_quietly(*connection_, "ROLLBACK");
        return committed;
    }
    return {};
}

std::expected<void, SqliteError> Transaction::rollback() {
    if (!active_) {
        return std::unexpected(finished_guard());
    }
    active_ = false;
    // SQLite may have ended the transaction itself after an error (SQLITE_FULL,
    // SQLITE_IOERR ...); then there is nothing left to roll back.
    if (!connection_->in_transaction()) {
        return {};
    }
    return connection_->exec("ROLLBACK");
}

std::expected<Savepoint, SqliteError> Savepoint::begin(Connection& connection,
                                                       std::string_view name) {
    if (!valid_savepoint_name(name)) {
        return std::unexpected(SqliteError{SQLITE_MISUSE, "invalid savepoint name"});
    }
    std::string savepoint(name);
    // Savepoints are taken once per operation on the engine's busiest paths: prepared once
    // and kept in the connection's statement cache rather than parsed each time.
    if (auto begun = connection.execute("SAVEPOINT " + savepoint); !begun) {
        return std::unexpected(std::move(begun).error());
    }
    return Savepoint(connection, std::move(savepoint));
}

Savepoint::Savepoint(Savepoint&& other) noexcept
    : connection_(other.connection_),
      name_(std::move(other.name_)),
      active_(std::exchange(other.active_, false)) {}

Savepoint::~Savepoint() {
    if (active_) {
        if (auto undone = rollback(); !undone) {
            spdlog::error("savepoint {} rollback failed: {}", name_, undone.error().message);
        }
    }
}

std::expected<void, SqliteError> Savepoint::commit() {
    if (!active_) {
        return std::unexpected(finished_guard());
    }
    auto released = connection_->execute("RELEASE " + name_);
    if (!released) {
        // As the outermost savepoint RELEASE is a commit; a failed one must
        // not leave the work pending.
        (void)rollback();
        return released;
    }
    active_ = false;
    return {};
}

std::expected<void, SqliteError> Savepoint::rollback() {
    if (!active_) {
        return std::unexpected(finished_guard());
    }
    active_ = false;
    if (!connection_->in_transaction()) {
        return {};
    }
    if (auto undone = connection_->execute("ROLLBACK TO " + name_); !undone) {
        return undone;
    }
    return connection_->execute("RELEASE " + name_);
}

}  // namespace vilo::store
