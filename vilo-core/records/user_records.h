// Payloads of the user events other than the creation of a user.
//
// Each carries the user's id first, so the audit row's entity is "user:" and that id. A
// change of details or preferences carries only what changes: an absent field keeps the
// stored value. The auto-lock time of a details change is three-state (unchanged, cleared or
// set); its JSON is null both when unchanged and when cleared, only the compact form tells
// them apart. PIN and password changes carry hash texts, never the secrets; the audit log
// masks them. The PIN reset by a manager and the user's own PIN change share one layout, as
// does a deactivation (`UserDeactivated`, with the reason asked for).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-core/records/id_text.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::records {

inline constexpr std::string_view kUserUpdatedKind = "adm.user.updated";
inline constexpr std::string_view kUserRoleAssignedKind = "adm.user.role_assigned";
inline constexpr std::string_view kUserPasswordSetKind = "adm.user.password_set";
inline constexpr std::string_view kUserReactivatedKind = "adm.user.reactivated";
inline constexpr std::string_view kUserPrefsSetKind = "adm.user.prefs_set";

// The changed details of a user.
struct UserFields {
    std::optional<std::string> display_name;
    std::optional<std::string> initials;
    std::optional<std::string> language;
    // Minutes of inactivity: unchanged (absent), cleared (present but empty) or set.
    std::optional<std::optional<std::uint16_t>> auto_lock_min;
    VILO_RECORD(UserFields, display_name, initials, language, auto_lock_min)
};

struct UserUpdated {
    types::Id user_id;
    UserFields fields;
    VILO_RECORD(UserUpdated, user_id, fields)
};

struct UserRoleAssigned {
    types::Id user_id;
    types::Id role_id;
    VILO_RECORD(UserRoleAssigned, user_id, role_id)
};

struct UserPasswordSet {
    types::Id user_id;
    std::optional<std::string> password_hash;  // absent when the password is removed
    VILO_RECORD(UserPasswordSet, user_id, password_hash)
};

struct UserReactivated {
    types::Id user_id;
    VILO_RECORD(UserReactivated, user_id)
};

// The changed appearance preferences of a user.
struct UserPrefs {
    std::optional<std::string> theme;
    std::optional<std::uint16_t> font_scale;
    std::optional<bool> touch_layout;
    std::optional<std::string> language;
    VILO_RECORD(UserPrefs, theme, font_scale, touch_layout, language)
};

struct UserPrefsSet {
    types::Id user_id;
    UserPrefs fields;
    VILO_RECORD(UserPrefsSet, user_id, fields)
};

}  // namespace vilo::core::records
