// The permission check: may this user do this, alone or with an approval?
//
// A user holds a permission through their role: a flag permission when the
// role's grant is 1, a limit permission when the role has a limit at all (the
// amount is compared by the limit check). A user who is missing, deactivated or
// without a role holds nothing, and an approval by such a user is worth
// nothing. A key that is not in the catalogue is an error (`Validation`
// "unknown permission <key>"), never a silent refusal, so a misspelt key in code
// shows up at once.
//
// A refusal is not an error of the check: `check_permission` answers false and
// the caller raises `Forbidden` or asks for an approval; the list variants
// answer `NeedsOverride` naming the key (and, for limits, the acting user's own
// limit) so the screens know what to ask another user for.
//
// The checks run on the calling job's connection (inside the engine
// transaction for commands) and see its uncommitted writes; they take no lock.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/perm/actor.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"

namespace vilo::core::perm {

using engine::CoreError;

// The role of an existing, active user with a role; none otherwise. A stored
// role id that is not 16 bytes is `Types`(InvalidId "<n> bytes").
std::expected<std::optional<types::Id>, CoreError> load_user_role(store::Connection& connection,
                                                                  const types::Id& user);

// Whether the role holds the permission (for a limit: has any limit).
std::expected<bool, CoreError> role_permission_value(store::Connection& connection,
                                                     const types::Id& role, std::string_view key);

// The role's limit for a limit permission; none when it has no limit row value.
std::expected<std::optional<std::int64_t>, CoreError> role_limit_value(
    store::Connection& connection, const types::Id& role, std::string_view key);

// True when the actor, or the approver of the actor's approval for exactly this
// key, holds the permission.
std::expected<bool, CoreError> check_permission(store::Connection& connection, const Actor& actor,
                                                std::string_view key);

// Nothing when `check_permission` grants the key, else `Forbidden` naming the key.
std::expected<void, CoreError> require_permission(store::Connection& connection, const Actor& actor,
                                                  std::string_view key);

// None when the actor holds the permission; else the first approver in the list
// who approved exactly this key, is not the actor and holds it; else
// `NeedsOverride` { key, no limit }.
std::expected<std::optional<types::Id>, CoreError> check_permission_with_approvals(
    store::Connection& connection, const Actor& actor, std::string_view key,
    std::span<const OverrideProof> approvals);

// As above for a limit: a role's limit covers `amount` when it is at least the
// amount, or when it is 0 and `zero_means_unlimited`. The refusal carries the
// acting user's limit when their role has one.
std::expected<std::optional<types::Id>, CoreError> check_limit_with_approvals(
    store::Connection& connection, const Actor& actor, std::string_view key, std::int64_t amount,
    bool zero_means_unlimited, std::span<const OverrideProof> approvals);

}  // namespace vilo::core::perm
