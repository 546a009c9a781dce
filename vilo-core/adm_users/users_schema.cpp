// The users component's migration.

#include "vilo-core/adm_users/users_schema.h"

#include <string>

namespace vilo::core::adm_users {

namespace {

constexpr std::string_view kUsersV1 =
    "CREATE TABLE users (\n"
    "    id BLOB PRIMARY KEY,\n"
    "    username TEXT NOT NULL,\n"
    "    username_norm TEXT NOT NULL,\n"
    "    display_name TEXT NOT NULL,\n"
    "    initials TEXT NOT NULL,\n"
    "    role_id BLOB NOT NULL,\n"
    "    pin_hash TEXT NOT NULL,\n"
    "    password_hash TEXT,\n"
    "    pin_must_change INTEGER NOT NULL,\n"
    "    language TEXT NOT NULL,\n"
    "    auto_lock_min INTEGER,\n"
    "    theme TEXT,\n"
    "    font_scale INTEGER,\n"
    "    touch_layout INTEGER NOT NULL DEFAULT 0,\n"
    "    active INTEGER NOT NULL DEFAULT 1,\n"
    "    created_hlc BLOB NOT NULL,\n"
    "    created_by BLOB,\n"
    "    last_sign_in_hlc BLOB\n"
    ");\n"
    "CREATE INDEX users_username ON users(username_norm);\n"
    "CREATE TABLE users_lww (\n"
    "    entity_id BLOB NOT NULL,\n"
    "    field TEXT NOT NULL,\n"
    "    hlc BLOB NOT NULL,\n"
    "    PRIMARY KEY (entity_id, field)\n"
    ");\n"
    "CREATE TABLE root_escrows (\n"
    "    user_id BLOB PRIMARY KEY,\n"
    "    escrow BLOB NOT NULL,\n"
    "    hlc BLOB NOT NULL\n"
    ");\n"
    "CREATE TABLE permission_mismatches (\n"
    "    device_id BLOB NOT NULL,\n"
    "    seq INTEGER NOT NULL,\n"
    "    user_id BLOB NOT NULL,\n"
    "    permission TEXT NOT NULL,\n"
    "    hlc BLOB NOT NULL,\n"
    "    PRIMARY KEY (device_id, seq)\n"
    ");\n";

}  // namespace

std::vector<store::Migration> users_migrations() {
    return {{std::string(kUsersComponent), 1, std::string(kUsersV1)}};
}

}  // namespace vilo::core::adm_users
