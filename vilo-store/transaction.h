// Transaction and Savepoint: scoped guards that roll back unless committed.
//
// An early return, an error value or an exception leaving the scope of a guard
// that was not committed rolls its work back, so no path can leave a
// transaction open or half of a change written. A commit that fails is rolled
// back as well and reported; the guard is finished either way.
//
// A guard refers to its connection and must not outlive it.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "vilo-store/connection.h"
#include "vilo-store/store_error.h"

namespace vilo::store {

enum class TransactionKind : unsigned char { Deferred, Immediate, Exclusive };

class Transaction {
  public:
    // "BEGIN DEFERRED" unless another kind is named; the engine's writes use
    // "BEGIN IMMEDIATE".
    [[nodiscard]] static std::expected<Transaction, SqliteError> begin(
        Connection& connection, TransactionKind kind = TransactionKind::Deferred);

    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    // "COMMIT". When it fails while the connection is still inside the
    // transaction, "ROLLBACK" is run and the commit's error is returned.
    std::expected<void, SqliteError> commit();
    std::expected<void, SqliteError> rollback();

    bool active() const { return active_; }
    Connection& connection() const { return *connection_; }

  private:
    explicit Transaction(Connection& connection) : connection_(&connection) {}

    Connection* connection_;
    bool active_ = true;
};

class Savepoint {
  public:
    // "SAVEPOINT <name>". The name is a fixed identifier of our code (letters,
    // digits and '_', not starting with a digit); anything else is refused.
    // Outside a transaction a savepoint opens one, as "BEGIN DEFERRED" would.
    [[nodiscard]] static std::expected<Savepoint, SqliteError> begin(Connection& connection,
                                                                     std::string_view name);

    Savepoint(Savepoint&& other) noexcept;
    Savepoint& operator=(Savepoint&&) = delete;
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    ~Savepoint();

    // "RELEASE <name>": keeps the work (committed only with the enclosing
    // transaction, if there is one).
    std::expected<void, SqliteError> commit();
    // "ROLLBACK TO <name>" then "RELEASE <name>": undoes the work since begin().
    std::expected<void, SqliteError> rollback();

    bool active() const { return active_; }
    const std::string& name() const { return name_; }
    Connection& connection() const { return *connection_; }

  private:
    Savepoint(Connection& connection, std::string name)
        : connection_(&connection), name_(std::move(name)) {}

    Connection* connection_;
    std::string name_;
    bool active_ = true;
};

}  // namespace vilo::store
