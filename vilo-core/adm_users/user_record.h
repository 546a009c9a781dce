// The user row as the core reads it, and the queries that find users.
//
// Inactive users are returned by `load_user` too: callers test `active`. The hashes are
// Argon2 PHC strings; no PIN or password is ever stored or read in clear. A stored id or
// role id that is not 16 bytes is reported as the id conversion's error, never skipped.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"

namespace vilo::core::adm_users {

struct UserRecord {
    types::Id id;
    std::string username;
    std::string display_name;
    std::string initials;
    types::Id role_id;
    std::string pin_hash;
    std::optional<std::string> password_hash;
    bool pin_must_change = false;
    std::string language;
    std::optional<std::uint16_t> auto_lock_min;
    std::optional<std::string> theme;
    std::optional<std::uint16_t> font_scale;
    bool touch_layout = false;
    bool active = false;
};

// The user with that id, active or not; none when no row has it.
std::expected<std::optional<UserRecord>, engine::CoreError> load_user(store::Connection& connection,
                                                                      const types::Id& user);

// Every active user (every user with `include_inactive`), ordered by display name, then
// username.
std::expected<std::vector<UserRecord>, engine::CoreError> load_users(store::Connection& connection,
                                                                     bool include_inactive);

}  // namespace vilo::core::adm_users
