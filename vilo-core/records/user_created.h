// The payload of `adm.user.created`: a new user with the Argon2 hashes of the PIN and
// password, never the secrets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::records {

inline constexpr std::string_view kUserCreatedKind = "adm.user.created";

// The layout written by this program (schema version 2).
struct UserCreated {
    types::Id user_id;
    std::string username;
    std::string display_name;
    std::string initials;
    types::Id role_id;
    std::string pin_hash;
    std::optional<std::string> password_hash;
    bool pin_must_change = false;
    std::string language;
    std::optional<std::uint16_t> auto_lock_min;
    VILO_RECORD(UserCreated, user_id, username, display_name, initials, role_id, pin_hash,
                password_hash, pin_must_change, language, auto_lock_min)
};

// Schema version 1: the same without `auto_lock_min`.
struct UserCreatedV1 {
    types::Id user_id;
    std::string username;
    std::string display_name;
    std::string initials;
    types::Id role_id;
    std::string pin_hash;
    std::optional<std::string> password_hash;
    bool pin_must_change = false;
    std::string language;
    VILO_RECORD(UserCreatedV1, user_id, username, display_name, initials, role_id, pin_hash,
                password_hash, pin_must_change, language)
};

// A version-1 user as the current layout: no automatic lock of its own.
UserCreated upgrade_user_created(UserCreatedV1 v1);

}  // namespace vilo::core::records
