// The session component's migration.

#include "vilo-core/session/session_schema.h"

#include <string>

namespace vilo::core::session {

namespace {

constexpr std::string_view kSessionV1 =
    "CREATE TABLE sessions (\n"
    "    id BLOB PRIMARY KEY,\n"
    "    user_id BLOB NOT NULL,\n"
    "    started_at INTEGER NOT NULL,\n"
    "    last_activity_at INTEGER NOT NULL,\n"
    "    state TEXT NOT NULL CHECK (state IN ('active','locked','ended'))\n"
    ");\n"
    "CREATE TABLE pin_attempts (\n"
    "    user_id BLOB PRIMARY KEY,\n"
    "    failures INTEGER NOT NULL,\n"
    "    locked_until INTEGER\n"
    ");\n";

}  // namespace

std::vector<store::Migration> session_migrations() {
    return {{std::string(kSessionComponent), 1, std::string(kSessionV1)}};
}

}  // namespace vilo::core::session
