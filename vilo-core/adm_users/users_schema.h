// The tables of the users component: migration step "users" 1.
//
// `users` holds the people who may sign in, with their role and the Argon2 hashes of
// their PIN and password (never the secrets themselves); `users_lww` holds the
// per-field clocks by which replicated changes of a user merge; `root_escrows` the
// sealed root secret of each owner; `permission_mismatches` the received operations
// whose author's role lacked a permission they needed. Rows of `users` are never
// deleted: a deactivated user keeps the row with `active` 0.
#pragma once

#include <string_view>
#include <vector>

#include "vilo-store/migrations.h"

namespace vilo::core::adm_users {

inline constexpr std::string_view kUsersComponent = "users";

std::vector<store::Migration> users_migrations();

}  // namespace vilo::core::adm_users
