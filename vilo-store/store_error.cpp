// StoreError display texts, and the classification of SQLite's result codes.

#include "vilo-store/store_error.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include "vilo-types/debug_text.h"

namespace vilo::store {

static_assert(StoreError::kind_of<CallFailed>() == StoreError::Kind::Call);

SqliteError SqliteError::mismatch(std::string message) {
    return SqliteError{SQLITE_MISMATCH, std::move(message)};
}

SqliteError SqliteError::no_row(std::string message) {
    return SqliteError{SQLITE_NOTFOUND, std::move(message)};
}

SqliteError SqliteError::of(DbFailure failure, std::string message) {
    int code = SQLITE_ERROR;
    switch (failure) {
        case DbFailure::Busy:
            code = SQLITE_BUSY;
            break;
        case DbFailure::Locked:
            code = SQLITE_LOCKED;
            break;
        case DbFailure::Full:
            code = SQLITE_FULL;
            break;
        case DbFailure::Damaged:
            code = SQLITE_CORRUPT;
            break;
        case DbFailure::Constraint:
            code = SQLITE_CONSTRAINT;
            break;
        case DbFailure::ReadOnly:
            code = SQLITE_READONLY;
            break;
        case DbFailure::Io:
            code = SQLITE_IOERR;
            break;
        case DbFailure::NoMemory:
            code = SQLITE_NOMEM;
            break;
        case DbFailure::CantOpen:
            code = SQLITE_CANTOPEN;
            break;
        case DbFailure::Mismatch:
            code = SQLITE_MISMATCH;
            break;
        case DbFailure::Misuse:
            code = SQLITE_MISUSE;
            break;
        case DbFailure::Other:
            code = SQLITE_ERROR;
            break;
    }
    return SqliteError{code, std::move(message)};
}

DbFailure SqliteError::failure() const {
    // The primary code (the low byte) names the kind; the extended part only refines it.
    switch (code & 0xff) {
        case SQLITE_BUSY:
        // The WAL locks could not be taken after SQLite's own retries: another
        // connection is in the way, as with a busy database.
        case SQLITE_PROTOCOL:
            return DbFailure::Busy;
        case SQLITE_LOCKED:
            return DbFailure::Locked;
        case SQLITE_FULL:
            return DbFailure::Full;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return DbFailure::Damaged;
        case SQLITE_CONSTRAINT:
            return DbFailure::Constraint;
        case SQLITE_READONLY:
            return DbFailure::ReadOnly;
        case SQLITE_IOERR:
            return DbFailure::Io;
        case SQLITE_NOMEM:
            return DbFailure::NoMemory;
        case SQLITE_CANTOPEN:
            return DbFailure::CantOpen;
        case SQLITE_MISMATCH:
            return DbFailure::Mismatch;
        case SQLITE_MISUSE:
        case SQLITE_RANGE:
            return DbFailure::Misuse;
        default:
            return DbFailure::Other;
    }
}

void SqliteError::debug(types::DebugForm& out) const {
    out.field("code", std::to_string(code)).field("message", types::debug_quoted(message));
}

ColumnError ColumnError::wrong_class(int column, std::string_view expected,
                                     std::string_view found) {
    return ColumnError(column, fmt::format("expected {}, found {}", expected, found), nullptr);
}

ColumnError ColumnError::out_of_range(int column, std::int64_t value, std::string_view range) {
    return ColumnError(column, fmt::format("integer {} out of range for {}", value, range),
                       nullptr);
}

ColumnError ColumnError::wrong_length(int column, std::size_t expected, std::size_t got) {
    return ColumnError(column, fmt::format("expected {} bytes, got {}", expected, got), nullptr);
}

ColumnError ColumnError::not_utf8(int column) {
    return ColumnError(column, "text is not valid UTF-8", nullptr);
}

ColumnError ColumnError::refused(int column, types::ValueError error) {
    return ColumnError(column, {}, std::make_shared<const types::ValueError>(std::move(error)));
}

std::string ColumnError::message() const {
    return fmt::format("column {}: {}", column_, refused_ ? refused_->message() : problem_);
}

void IoError::debug(types::DebugForm& out) const {
    out.field("os_code", std::to_string(os_code)).field("message", types::debug_quoted(message));
}

void MigrationError::debug(types::DebugForm& out) const {
    out.field("component", types::debug_quoted(component))
        .field("version", std::to_string(version))
        .field("cause", types::debug_form(cause));
}

std::string_view call_failure_text(CallFailure failure) {
    switch (failure) {
        case CallFailure::WriterStopped:
            return "db writer thread stopped";
        case CallFailure::ReaderStopped:
            return "db reader thread stopped";
        case CallFailure::JobPanicked:
            return "db job panicked";
    }
    return "db job panicked";
}

void CallFailed::debug(types::DebugForm& out) const {
    out.item(types::debug_quoted(call_failure_text(failure)));
}

std::string StoreError::message() const {
    return std::visit(
        types::Overloaded{
            [](const SqliteError& e) { return e.message; },
            [](const IoError& e) { return e.message; },
            [](const MigrationError& e) {
                return fmt::format("migration {} v{} failed: {}", e.component, e.version,
                                   e.cause.message);
            },
            [](const CallFailed& e) { return std::string(call_failure_text(e.failure)); },
        },
        value());
}

}  // namespace vilo::store
