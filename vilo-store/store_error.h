// StoreError: the error of the database connection layer.
//
// Every failure of opening a database, running SQL, migrating a schema or
// reaching a store thread is reported as one of these values, never by an
// exception. Each variant has one fixed display text: a SQLite failure shows
// SQLite's own message, an operating-system failure the system's message, a
// failed migration step "migration {} v{} failed: {}", and a failed store call
// one of the three store-thread texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace vilo::store {

// A failure reported by SQLite: its extended result code and its own message.
struct SqliteError {
    int code = 1;  // SQLITE_ERROR
    std::string message;

    // The primary result code (SQLITE_CONSTRAINT for SQLITE_CONSTRAINT_UNIQUE, ...).
    int primary_code() const { return code & 0xff; }

    friend bool operator==(const SqliteError&, const SqliteError&) = default;
};

// A failure of the operating system (a folder that cannot be created, a thread
// that cannot be started): the errno value and the system's message for it.
struct IoError {
    int os_code = 0;
    std::string message;

    friend bool operator==(const IoError&, const IoError&) = default;
};

// A migration step that failed: which step, and the SQLite error that ended it.
struct MigrationError {
    std::string component;
    std::uint32_t version = 0;
    SqliteError cause;

    friend bool operator==(const MigrationError&, const MigrationError&) = default;
};

// A store call that could not deliver its job's own result.
enum class CallFailure : std::uint8_t {
    WriterStopped,  // "db writer thread stopped"
    ReaderStopped,  // "db reader thread stopped"
    JobPanicked,    // "db job panicked": the job ended without a result
};

std::string_view call_failure_text(CallFailure failure);

class StoreError {
  public:
    using Variant = std::variant<SqliteError, IoError, MigrationError, CallFailure>;

    // Implicit, so that VILO_TRY lifts a SqliteError into a StoreError.
    StoreError(SqliteError e) : value_(std::move(e)) {}
    StoreError(IoError e) : value_(std::move(e)) {}
    StoreError(MigrationError e) : value_(std::move(e)) {}
    StoreError(CallFailure f) : value_(f) {}

    const Variant& value() const { return value_; }

    template <class T>
    const T* get_if() const {
        return std::get_if<T>(&value_);
    }
    template <class T>
    bool is() const {
        return std::holds_alternative<T>(value_);
    }

    // The display text of the variant.
    std::string message() const;

    friend bool operator==(const StoreError&, const StoreError&) = default;

  private:
    Variant value_;
};

}  // namespace vilo::store
