// Applying role events.

#include "vilo-core/adm_users/role_events.h"

#include <nlohmann/json.hpp>

#include <variant>

#include "vilo-core/engine/lww.h"
#include "vilo-core/perm/perm_schema.h"
#include "vilo-types/encoding/codec.h"
#include "vilo-types/try.h"

namespace vilo::core::adm_users {

namespace {

using engine::CoreError;
using engine::ProjectionOutcome;
using records::PermFlag;
using records::PermLimit;

constexpr std::string_view kRoleCreated = records::kRoleCreatedKind;
constexpr std::string_view kRolePermissionSet = records::kRolePermissionSetKind;
constexpr std::string_view kRoleRenamed = records::kRoleRenamedKind;
constexpr std::string_view kRoleDeactivated = records::kRoleDeactivatedKind;

std::string role_key(const types::Id& role) {
    return "role:" + role.text();
}

enum class RoleState { Missing, Preset, Custom };

std::expected<RoleState, CoreError> custom_role_state(store::Connection& c, const types::Id& role) {
    store::Statement statement =
        VILO_TRY(c.prepare("SELECT preset, active FROM roles WHERE id = ?1"));
    VILO_TRY(statement.bind_all(role));
    if (!VILO_TRY(statement.step())) {
        return RoleState::Missing;
    }
    const auto preset = VILO_TRY(statement.column_value<std::optional<std::string>>(0));
    return preset ? RoleState::Preset : RoleState::Custom;
}

// `field` is "name" or "active": the SQL is chosen from fixed text, never built from input.
template <class V>
std::expected<ProjectionOutcome, CoreError> set_role_field(engine::WriteContext& ctx,
                                                           const oplog::Envelope& op,
                                                           const types::Id& role,
                                                           std::string_view field, const V& value) {
    store::Connection& c = ctx.connection();
    switch (VILO_TRY(custom_role_state(c, role))) {
        case RoleState::Missing:
            return ProjectionOutcome::wait(role_key(role));
        case RoleState::Preset:
            return ProjectionOutcome::applied();
        case RoleState::Custom:
            break;
    }
    if (VILO_TRY(engine::lww_accept(ctx, "roles_lww", role, field, op.hlc))) {
        const std::string_view sql = field == "name" ? "UPDATE roles SET name = ?2 WHERE id = ?1"
                                                     : "UPDATE roles SET active = ?2 WHERE id = ?1";
        VILO_TRY(c.execute(sql, role, value));
    }
    return ProjectionOutcome::applied();
}

std::expected<ProjectionOutcome, CoreError> apply_permission_set(store::Connection& c,
                                                                 const oplog::Envelope& op) {
    const auto grant = VILO_TRY(engine::read_op_payload<RolePermissionSet>(op));
    switch (VILO_TRY(custom_role_state(c, grant.role_id))) {
        case RoleState::Missing:
            return ProjectionOutcome::wait(role_key(grant.role_id));
        case RoleState::Preset:
            return ProjectionOutcome::applied();
        case RoleState::Custom:
            break;
    }
    const auto kind = VILO_TRY(c.query_value<std::string>(
        "SELECT kind FROM permissions WHERE key = ?1", grant.permission_key));
    if (!kind) {
        return ProjectionOutcome::wait(perm::perm_entity_key(grant.permission_key));
    }
    std::optional<std::int64_t> flag;
    std::optional<std::int64_t> limit_value;
    if (const auto* f = std::get_if<PermFlag>(&grant.value); f && *kind == "flag") {
        flag = f->allowed ? 1 : 0;
    } else if (const auto* l = std::get_if<PermLimit>(&grant.value); l && *kind == "limit") {
        limit_value = l->limit;
    } else {
        // A flag value for a limit permission, or the reverse: nothing sensible to store.
        return ProjectionOutcome::applied();
    }
    VILO_TRY(
        c.execute("INSERT INTO role_permissions(role_id, permission_key, flag, limit_value, hlc)\n"
                  "VALUES (?1, ?2, ?3, ?4, ?5)\n"
                  "ON CONFLICT(role_id, permission_key) DO UPDATE SET flag = excluded.flag,\n"
                  "limit_value = excluded.limit_value, hlc = excluded.hlc\n"
                  "WHERE excluded.hlc > role_permissions.hlc",
                  grant.role_id, grant.permission_key, flag, limit_value, op.hlc));
    return ProjectionOutcome::applied();
}

}  // namespace

const engine::OpKind kRoleCreatedKind{"adm.role.manage", kRoleCreated, 1, true,
                                      &engine::describe_record<RoleCreated>};
const engine::OpKind kRolePermissionSetKind{"adm.role.manage", kRolePermissionSet, 1, true,
                                            &engine::describe_record<RolePermissionSet>};
const engine::OpKind kRoleRenamedKind{"adm.role.manage", kRoleRenamed, 1, true,
                                      &engine::describe_record<RoleRenamed>};
const engine::OpKind kRoleDeactivatedKind{"adm.role.manage", kRoleDeactivated, 1, true,
                                          &engine::describe_record<RoleDeactivated>};

std::vector<std::string_view> RolesProjection::kinds() const {
    return {kRoleCreated, kRolePermissionSet, kRoleRenamed, kRoleDeactivated};
}

std::expected<ProjectionOutcome, CoreError> RolesProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    store::Connection& c = ctx.connection();
    if (op.kind == kRoleCreated) {
        const auto created = VILO_TRY(engine::read_op_payload<RoleCreated>(op));
        VILO_TRY(
            c.execute("INSERT OR IGNORE INTO roles(id, name, preset, active, cloned_from)\n"
                      "    VALUES (?1, ?2, NULL, 1, ?3)",
                      created.role_id, created.name, created.cloned_from));
        return ProjectionOutcome::release(role_key(created.role_id));
    }
    if (op.kind == kRolePermissionSet) {
        return apply_permission_set(c, op);
    }
    if (op.kind == kRoleRenamed) {
        const auto renamed = VILO_TRY(engine::read_op_payload<RoleRenamed>(op));
        return set_role_field(ctx, op, renamed.role_id, "name", renamed.name);
    }
    if (op.kind == kRoleDeactivated) {
        const auto deactivated = VILO_TRY(engine::read_op_payload<RoleDeactivated>(op));
        return set_role_field(ctx, op, deactivated.role_id, "active", std::int64_t{0});
    }
    return std::unexpected(CoreError::not_found("roles projector cannot apply " + op.kind));
}

std::expected<void, CoreError> RolesProjection::reset(engine::WriteContext& ctx) const {
    VILO_TRY(ctx.connection().exec(
        "DELETE FROM roles_lww;"
        "DELETE FROM role_permissions WHERE role_id IN (SELECT id FROM roles WHERE preset IS NULL);"
        "DELETE FROM roles WHERE preset IS NULL;"));
    return {};
}

void register_roles_component(engine::ComponentRegistry& registry) {
    for (const engine::OpKind* kind :
         {&kRoleCreatedKind, &kRolePermissionSetKind, &kRoleRenamedKind, &kRoleDeactivatedKind}) {
        registry.register_op_kind(*kind);
    }
    registry.add_projection(std::make_shared<RolesProjection>());
}

}  // namespace vilo::core::adm_users
