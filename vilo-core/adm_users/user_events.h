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
#include "vilo-core/records/user_created.h"
#include "vilo-types/id.h"

namespace vilo::core::adm_users {

using records::UserCreated;
using records::UserCreatedV1;

extern const engine::OpKind kUserCreatedKind;

// The entity key "user:<id>" that operations about a user wait on until the user exists.
std::string user_entity_key(const types::Id& user);

// Reads an `adm.user.created` payload of any version this program knows.
std::expected<UserCreated, engine::CoreError> read_user_created(std::uint16_t schema_ver,
                                                                engine::PayloadView payload);

class UsersProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    std::expected<void, engine::CoreError> reset(engine::WriteContext& ctx) const override;
};

// The user kinds, the users projection and the "users" migration.
void register_users_component(engine::ComponentRegistry& registry);

}  // namespace vilo::core::adm_users
