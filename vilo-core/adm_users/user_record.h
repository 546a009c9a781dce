// The user row as the core reads it, the queries that find users, and the owner checks.
//
// Inactive users are returned by `load_user` too: callers test `active`. The hashes are
// Argon2 PHC strings; no PIN or password is ever stored or read in clear. A stored id or
// role id that is not 16 bytes is reported as the id conversion's error, never skipped.
// A user is an owner exactly when its role is the Owner role (id 1), whatever its state.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/perm/actor.h"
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
std::expected<std::vector<UserRecord>, engine::CoreError> list_active_users(
    store::Connection& connection, bool include_inactive);

// The user's role, active or not; none when there is no such user.
std::expected<std::optional<types::Id>, engine::CoreError> read_user_role_id(
    store::Connection& connection, const types::Id& user);

// The active owners other than `user`.
std::expected<std::int64_t, engine::CoreError> count_other_active_owners(
    store::Connection& connection, const types::Id& user);

// `Validation` "adm-err-owner-only" unless the acting user's row names the Owner role.
std::expected<void, engine::CoreError> require_owner(store::Connection& connection,
                                                     const perm::Actor& actor);

// The actor for an active user, without approval: the device is always the engine's and the
// role is read from the user's row whenever a permission is checked. `NotFound` "active user"
// for a missing or deactivated user.
std::expected<perm::Actor, engine::CoreError> actor_for_active_user(store::Connection& connection,
                                                                    const types::Id& user);

}  // namespace vilo::core::adm_users
