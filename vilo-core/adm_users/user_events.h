// User events and the users projection.
//
// Every change of a user travels as one of ten event kinds, applied by the same projection on
// the PC that made it and on every PC that receives it. A user comes into being when
// `adm.user.created` is applied; the row is written once (a replay leaves it unchanged) and the
// user's entity key "user:<id>" is released, so operations that arrived before the user are
// applied as soon as it exists. Every later change merges column by column on the clocks kept
// in `users_lww`: only a strictly later clock replaces a column, so every PC ends with the
// same row whatever order the operations arrive in. A change for a user not created yet waits
// for the user. The sealed root-secret escrows merge whole on their row's clock and never
// wait: an escrow may arrive before its user. Payloads carry the Argon2 hashes of PINs and
// passwords and sealed escrows, never a secret.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-core/records/id_text.h"
#include "vilo-core/records/session_payloads.h"
#include "vilo-core/records/user_created.h"
#include "vilo-core/records/user_records.h"
#include "vilo-types/id.h"

namespace vilo::core::adm_users {

using records::UserCreated;
using records::UserCreatedV1;

extern const engine::OpKind kUserCreatedKind;
extern const engine::OpKind kUserUpdatedKind;
extern const engine::OpKind kUserRoleAssignedKind;
extern const engine::OpKind kUserPinResetKind;
extern const engine::OpKind kUserPinChangedKind;
extern const engine::OpKind kUserPasswordSetKind;
extern const engine::OpKind kUserDeactivatedKind;
extern const engine::OpKind kUserReactivatedKind;
extern const engine::OpKind kUserPrefsSetKind;
extern const engine::OpKind kUserRootEscrowSetKind;

// The entity key "user:<id>" that operations about a user wait on until the user exists.
std::string user_entity_key(const types::Id& user);

// Reads an `adm.user.created` payload of any version this program knows.
std::expected<UserCreated, engine::CoreError> read_user_created(std::uint16_t schema_ver,
                                                                engine::PayloadView payload);

// The user an operation of a user kind is about: the payload's first field, `user_id`.
std::expected<types::Id, engine::CoreError> user_of_op(const oplog::Envelope& op);

class UsersProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    // Users, their clocks and the escrows; `permission_mismatches` stays.
    std::expected<void, engine::CoreError> reset(engine::WriteContext& ctx) const override;
};

// The ten user kinds, the users projection, the "users" migration, the check of received
// operations, the side table `users_lww` and the users' attention items.
void register_users_component(engine::ComponentRegistry& registry);

}  // namespace vilo::core::adm_users
