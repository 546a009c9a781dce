// The wipe's steps.

#include "vilo-services/setup/database_wipe.h"

#include <optional>
#include <vector>

#include "vilo-services/lib/query_rows.h"

namespace vilo::services::setup {

std::string quote_identifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
    return out;
}

std::expected<void, ServiceError> wipe_database(store::Connection& connection) {
    const auto views = schema_object_names(connection, "view");
    if (!views) {
        return std::unexpected(views.error());
    }
    const auto tables = schema_object_names(connection, "table");
    if (!tables) {
        return std::unexpected(tables.error());
    }
    if (auto off = connection.exec("PRAGMA foreign_keys = OFF"); !off) {
        return std::unexpected(ServiceError(off.error()));
    }
    const auto steps = [&]() -> std::expected<void, store::SqliteError> {
        VILO_TRY(connection.exec("BEGIN IMMEDIATE"));
        for (const std::string& view : *views) {
            VILO_TRY(connection.exec("DROP VIEW IF EXISTS " + quote_identifier(view)));
        }
        for (const std::string& table : *tables) {
            VILO_TRY(connection.exec("DROP TABLE IF EXISTS " + quote_identifier(table)));
        }
        return connection.exec("COMMIT");
    };
    const auto dropped = steps();
    if (connection.in_transaction()) {
        (void)connection.exec("ROLLBACK");
    }
    if (auto on = connection.exec("PRAGMA foreign_keys = ON"); !on) {
        return std::unexpected(ServiceError(on.error()));
    }
    if (!dropped) {
        return std::unexpected(ServiceError(dropped.error()));
    }
    return {};
}

}  // namespace vilo::services::setup
