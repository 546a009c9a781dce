// StoreError: the error of the database connection layer.
//
// Every failure of opening a database, running SQL, migrating a schema or
// reaching a store thread is reported as one of these values, never by an
// exception. Each variant has one fixed display text: a SQLite failure shows
// SQLite's own message, an operating-system failure the system's message, a
// failed migration step "migration {} v{} failed: {}", and a failed store call
// one of the three store-thread texts.
//
// SQLite's result codes stay inside this library: a SqliteError keeps SQLite's
// extended code and message (logs show both), and says what kind of failure it
// was through `failure()`, which is what callers decide on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "vilo-types/error_variant.h"
#include "vilo-types/value_error.h"

namespace vilo::store {

// What kind of failure a database error was.
enum class DbFailure : std::uint8_t {
    Busy,        // another connection held a lock past the busy timeout
    Locked,      // a lock conflict within this connection's own database use
    Full,        // the disk or the database is full
    Damaged,     // the file is corrupt or is not a database
    Constraint,  // a constraint (key, CHECK, NOT NULL, trigger) refused the change
    ReadOnly,    // the database or the connection cannot be written
    Io,          // the operating system failed a read, write or sync
    NoMemory,
    CantOpen,  // the file cannot be opened
    Mismatch,  // a stored value is not of the type its reader needs
    Misuse,    // the library was called wrongly (a programming error)
    Other,     // SQL errors and everything else: a failure of the statement, not the database
};

// A failure reported by SQLite: its extended result code and its own message.
struct SqliteError {
    static constexpr std::string_view name = "SqliteError";

    int code = 1;  // SQLite's extended result code
    std::string message;

    // A stored value of the wrong type or out of range for its reader.
    static SqliteError mismatch(std::string message);
    // A query that must find a row found none.
    static SqliteError no_row(std::string message);
    // A failure of the given kind, for code that stands in for the database
    // (step functions reporting their own errors, tests injecting faults).
    static SqliteError of(DbFailure failure, std::string message);

    DbFailure failure() const;

    // SqliteError { code: 19, message: "..." }
    void debug(types::DebugForm& out) const;

    friend bool operator==(const SqliteError&, const SqliteError&) = default;
};

// A column of the current row that does not hold what its reader asked for:
// a NULL or another storage class, an integer out of the reader's range, a
// BLOB of the wrong length, text that is not UTF-8, or a stored value that its
// value type refuses. It names the column by its position (from 0).
class ColumnError {
  public:
    static ColumnError wrong_class(int column, std::string_view expected, std::string_view found);
    static ColumnError out_of_range(int column, std::int64_t value, std::string_view range);
    static ColumnError wrong_length(int column, std::size_t expected, std::size_t got);
    static ColumnError not_utf8(int column);
    static ColumnError refused(int column, types::ValueError error);

    int column() const { return column_; }
    // The value error of a value type that refused the stored value; null otherwise.
    const types::ValueError* value_error() const { return refused_.get(); }

    // "column 2: expected text, found NULL", "column 9: expected 64 bytes, got 63",
    // "column 6: invalid id: 15 bytes".
    std::string message() const;

    // As the database's own type-mismatch error, carrying message(): where a
    // caller reports database errors only.
    operator SqliteError() const { return SqliteError::mismatch(message()); }

    friend bool operator==(const ColumnError& a, const ColumnError& b) {
        return a.column_ == b.column_ && a.problem_ == b.problem_ &&
               (a.refused_ && b.refused_ ? *a.refused_ == *b.refused_ : a.refused_ == b.refused_);
    }

  private:
    ColumnError(int column, std::string problem, std::shared_ptr<const types::ValueError> refused)
        : column_(column), problem_(std::move(problem)), refused_(std::move(refused)) {}

    int column_ = 0;
    // What is wrong with the stored value in words, or (empty) the value type's refusal.
    std::string problem_;
    // Behind a pointer rather than in a std::optional: GCC 12 reports reads of an
    // uninitialised string for an optional variant member here, wrongly, and a
    // warnings-clean build matters more than one allocation on a failing read.
    std::shared_ptr<const types::ValueError> refused_;
};

// A failure of the operating system (a folder that cannot be created, a thread
// that cannot be started): the errno value and the system's message for it.
struct IoError {
    static constexpr std::string_view name = "IoError";

    int os_code = 0;
    std::string message;

    void debug(types::DebugForm& out) const;
    friend bool operator==(const IoError&, const IoError&) = default;
};

// A migration step that failed: which step, and the SQLite error that ended it.
struct MigrationError {
    static constexpr std::string_view name = "MigrationError";

    std::string component;
    std::uint32_t version = 0;
    SqliteError cause;

    void debug(types::DebugForm& out) const;
    friend bool operator==(const MigrationError&, const MigrationError&) = default;
};

// A store call that could not deliver its job's own result.
enum class CallFailure : std::uint8_t {
    WriterStopped,  // "db writer thread stopped"
    ReaderStopped,  // "db reader thread stopped"
    JobPanicked,    // "db job panicked": the job ended without a result
};

std::string_view call_failure_text(CallFailure failure);

struct CallFailed {
    static constexpr std::string_view name = "CallFailed";

    CallFailure failure = CallFailure::JobPanicked;

    void debug(types::DebugForm& out) const;
    friend bool operator==(const CallFailed&, const CallFailed&) = default;
};

namespace detail {

struct StoreErrorAlternatives {
    enum class Kind : std::uint8_t { Sqlite, Io, Migration, Call };
    using Variant = std::variant<SqliteError, IoError, MigrationError, CallFailed>;
};

}  // namespace detail

class StoreError : public types::ErrorVariant<detail::StoreErrorAlternatives> {
  public:
    // Implicit, so that VILO_TRY lifts a SqliteError into a StoreError.
    using ErrorVariant::ErrorVariant;
    StoreError(CallFailure f) : ErrorVariant(CallFailed{f}) {}
    StoreError(const ColumnError& e) : ErrorVariant(SqliteError(e)) {}

    // The display text of the variant.
    std::string message() const;
};

}  // namespace vilo::store
