// The users list of the admin screens, and the rows the owner rescue page offers.
//
// Each row is read with the statement's typed columns; a row that does not read ends the list
// with its error, never with part of the list. Two active users whose normalised usernames
// are equal were made on two PCs before they exchanged operations: both rows stay and both
// carry `username_conflict`.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"

namespace vilo::core::adm_users {

struct UserListRow {
    types::Id id;
    std::string username;
    std::string display_name;
    std::string initials;
    types::Id role_id;
    std::string role_name;  // empty when the role row is missing
    std::optional<types::Hlc> last_sign_in;
    bool pin_must_change = false;
    bool active = false;
    // Active, and another active user has the same normalised username.
    bool username_conflict = false;

    friend bool operator==(const UserListRow&, const UserListRow&) = default;
};

// Active users first, then by display name ignoring case, then by id; inactive users only
// with `include_inactive`.
std::expected<std::vector<UserListRow>, engine::CoreError> list_users(store::Connection& connection,
                                                                      bool include_inactive);

// Empty while an active user holds the Owner role; otherwise every user, in the list's order.
std::expected<std::vector<UserListRow>, engine::CoreError> owner_rescue_users(
    store::Connection& connection);

}  // namespace vilo::core::adm_users
