// The tables of the session component: migration step "session" 1.
//
// `sessions` holds this PC's work sessions (times in milliseconds since 1970) and
// `pin_attempts` the consecutive failed sign-in attempts of each user on this PC with the
// end of a running lockout. Both are this PC's own: no operation's apply writes them, so
// failure counts and lockouts are kept per PC.
#pragma once

#include <string_view>
#include <vector>

#include "vilo-store/migrations.h"

namespace vilo::core::session {

inline constexpr std::string_view kSessionComponent = "session";

std::vector<store::Migration> session_migrations();

}  // namespace vilo::core::session
