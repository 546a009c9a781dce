// An in-memory database with the engine, permission and users tables, for the
// permission and sign-in tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vilo-core/adm_users/users_schema.h"
#include "vilo-core/engine/engine_schema.h"
#include "vilo-core/perm/perm_schema.h"
#include "vilo-store/connection.h"
#include "vilo-store/migrations.h"
#include "vilo-types/id.h"

namespace vilo::core::testing {

inline store::Connection open_perm_db() {
    auto connection = store::open_in_memory_store();
    if (!connection) {
        ADD_FAILURE() << connection.error().message();
        std::abort();
    }
    std::vector<store::Migration> migrations = engine::core_migrations();
    for (auto& m : perm::perm_migrations())
        migrations.push_back(std::move(m));
    for (auto& m : adm_users::users_migrations())
        migrations.push_back(std::move(m));
    auto applied = store::run_component_migrations(*connection, migrations);
    if (!applied) {
        ADD_FAILURE() << applied.error().message();
        std::abort();
    }
    return std::move(*connection);
}

struct TestUser {
    types::Id id;
    types::Id role;
    std::string display_name;
    bool active = true;
    std::string pin_hash = "not a hash";
    std::optional<std::string> password_hash;
    std::optional<std::int64_t> auto_lock_min;
};

inline void insert_user(store::Connection& connection, const TestUser& user) {
    auto done = connection.execute(
        "INSERT INTO users(id, username, username_norm, display_name, initials, role_id, "
        "pin_hash, password_hash, pin_must_change, language, auto_lock_min, active, created_hlc) "
        "VALUES (?1, ?2, lower(?2), ?2, 'XX', ?3, ?4, ?5, 0, 'en', ?6, ?7, zeroblob(44))",
        user.id, user.display_name, user.role, user.pin_hash, user.password_hash,
        user.auto_lock_min, user.active);
    ASSERT_TRUE(done) << done.error().message;
}

}  // namespace vilo::core::testing
