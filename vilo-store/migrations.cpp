// Schema migration runner.

#include "vilo-store/migrations.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include <limits>
#include <utility>

namespace vilo::store {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS schema_migrations ("
    "component TEXT NOT NULL, "
    "version INTEGER NOT NULL, "
    "applied_at INTEGER NOT NULL, "
    "PRIMARY KEY (component, version))";

std::expected<void, SqliteError> run_step(const Migration& migration, Transaction& transaction) {
    if (const auto* sql = std::get_if<std::string>(&migration.step)) {
        VILO_TRY(transaction.connection().exec(*sql));
    } else if (const auto& function = std::get<MigrationFunction>(migration.step)) {
        VILO_TRY(function(transaction));
    }
    // A step that ended the runner's transaction itself (COMMIT in its text)
    // cannot be applied atomically any more; it must not be recorded as applied.
    if (!transaction.connection().in_transaction()) {
        return std::unexpected(
            SqliteError{SQLITE_MISUSE, "migration step ended its own transaction"});
    }
    return {};
}

// One step in one transaction: the step, then its record, then COMMIT.
std::expected<void, StoreError> apply(Connection& writer, const Migration& migration) {
    Transaction transaction = VILO_TRY(Transaction::begin(writer, TransactionKind::Deferred));
    if (auto done = run_step(migration, transaction); !done) {
        return std::unexpected(
            MigrationError{migration.component, migration.version, std::move(done).error()});
    }
    VILO_TRY(
        writer.execute("INSERT INTO schema_migrations(component, version, applied_at) "
                       "VALUES (?1, ?2, strftime('%s','now'))",
                       migration.component, migration.version));
    VILO_TRY(transaction.commit());
    return {};
}

}  // namespace

std::expected<std::size_t, StoreError> run_component_migrations(
    Connection& writer, std::span<const Migration> migrations) {
    VILO_TRY(writer.exec(kCreateTable));
    std::size_t applied = 0;
    for (const Migration& migration : migrations) {
        const auto present = VILO_TRY(writer.query_value<std::int64_t>(
            "SELECT EXISTS(SELECT 1 FROM schema_migrations WHERE component=?1 AND version=?2)",
            migration.component, migration.version));
        if (present.value_or(0) == 1) {
            continue;
        }
        VILO_TRY(apply(writer, migration));
        ++applied;
    }
    return applied;
}

std::expected<std::map<std::string, std::uint32_t>, StoreError> store_schema_versions(
    Connection& connection) {
    Statement statement = VILO_TRY(connection.prepare(
        "SELECT component, MAX(version) FROM schema_migrations GROUP BY component"));
    std::map<std::string, std::uint32_t> versions;
    auto read =
        statement.for_each_row([&](const Statement& row) -> std::expected<void, StoreError> {
            const std::int64_t version = row.column_int64(1);
            if (version < 0 || version > std::numeric_limits<std::uint32_t>::max()) {
                return std::unexpected(SqliteError{
                    SQLITE_MISMATCH, fmt::format("schema_migrations holds version {} for {}",
                                                 version, row.column_text_view(0))});
            }
            versions.emplace(row.column_text(0), static_cast<std::uint32_t>(version));
            return {};
        });
    if (!read) {
        return std::unexpected(std::move(read).error());
    }
    return versions;
}

}  // namespace vilo::store
