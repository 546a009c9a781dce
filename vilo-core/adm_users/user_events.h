// User events and the users projection.
//
// A user comes into being when `adm.user.created` is applied; the row is written once
// (a replay leaves it unchanged) and the user's entity key "user:<id>" is released, so
// operations that arrived before the user (a sign-in recorded on another PC, a change of
// the user) are applied as soon as it exists. The payload carries the Argon2 hashes of
// the PIN and password, never the secrets.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::adm_users {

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

extern const engine::OpKind kUserCreatedKind;

// Reads an `adm.user.created` payload of any version this program knows.
std::expected<UserCreated, engine::CoreError> read_user_created(std::uint16_t schema_ver,
                                                                engine::PayloadView payload);

class UsersProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        store::Transaction& tx, const oplog::Envelope& op) const override;
    std::expected<void, engine::CoreError> reset(store::Transaction& tx) const override;
};

// The user kinds, the users projection and the "users" migration.
void register_users_component(engine::ComponentRegistry& registry);

}  // namespace vilo::core::adm_users
