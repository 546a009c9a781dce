// Applying user events.

#include "vilo-core/adm_users/user_events.h"

#include "vilo-core/adm_users/no_owner_attention.h"

#include <nlohmann/json.hpp>

#include "vilo-core/adm_users/users_schema.h"
#include "vilo-types/encoding/codec.h"
#include "vilo-types/try.h"

namespace vilo::core::adm_users {

namespace {

using engine::CoreError;
using engine::ProjectionOutcome;

constexpr std::string_view kUserCreated = records::kUserCreatedKind;

}  // namespace

const engine::OpKind kUserCreatedKind{
    "adm.user.manage", kUserCreated, 2, true,
    &engine::describe_versioned_record<UserCreated, UserCreatedV1, &records::upgrade_user_created>};

std::expected<UserCreated, CoreError> read_user_created(std::uint16_t schema_ver,
                                                        engine::PayloadView payload) {
    return VILO_TRY(types::encoding::read_payload_v2<UserCreated, UserCreatedV1>(
        kUserCreated, schema_ver, payload, records::upgrade_user_created));
}

std::string user_entity_key(const types::Id& user) {
    return "user:" + user.text();
}

std::vector<std::string_view> UsersProjection::kinds() const {
    return {kUserCreated};
}

std::expected<ProjectionOutcome, CoreError> UsersProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    if (op.kind != kUserCreated) {
        return std::unexpected(CoreError::not_found("users projector cannot apply " + op.kind));
    }
    const UserCreated user = VILO_TRY(read_user_created(op.schema_ver, op.payload));
    VILO_TRY(ctx.connection().execute(
        "INSERT OR IGNORE INTO users(id, username, username_norm, display_name, initials, "
        "role_id, pin_hash, password_hash, pin_must_change, language, active, created_hlc, "
        "created_by, auto_lock_min) "
        "VALUES (?1, ?2, lower(?2), ?3, ?4, ?5, ?6, ?7, ?8, ?9, 1, ?10, ?11, ?12)",
        user.user_id, user.username, user.display_name, user.initials, user.role_id, user.pin_hash,
        user.password_hash, user.pin_must_change, user.language, op.hlc, op.actor_user_id,
        user.auto_lock_min));
    return ProjectionOutcome::release(user_entity_key(user.user_id));
}

std::expected<void, CoreError> UsersProjection::reset(engine::WriteContext& ctx) const {
    VILO_TRY(ctx.connection().exec(
        "DELETE FROM users; DELETE FROM users_lww; DELETE FROM root_escrows;"));
    return {};
}

void register_users_component(engine::ComponentRegistry& registry) {
    registry.register_op_kind(kUserCreatedKind);
    registry.add_projection(std::make_shared<UsersProjection>());
    registry.add_migrations(users_migrations());
    registry.add_lww_table("users_lww");
    register_users_attention(registry);
}

}  // namespace vilo::core::adm_users
