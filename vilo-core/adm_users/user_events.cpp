// Applying user events.

#include "vilo-core/adm_users/user_events.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <variant>
#include <vector>

#include "vilo-core/adm_users/received_permission.h"
#include "vilo-core/adm_users/users_attention.h"
#include "vilo-core/adm_users/users_schema.h"
#include "vilo-core/engine/lww.h"
#include "vilo-types/encoding/codec.h"
#include "vilo-types/try.h"

namespace vilo::core::adm_users {

namespace {

using engine::CoreError;
using engine::ProjectionOutcome;
using records::RootEscrowSet;
using records::UserDeactivated;
using records::UserPasswordSet;
using records::UserPinChanged;
using records::UserPinReset;
using records::UserPrefsSet;
using records::UserReactivated;
using records::UserRoleAssigned;
using records::UserUpdated;

// The columns of `users` that merge through `users_lww`, with their statements: SQL text is
// only ever taken from this list, never built from an operation.
enum class Column : std::uint8_t {
    DisplayName,
    Initials,
    Language,
    AutoLockMin,
    RoleId,
    PinHash,
    PinMustChange,
    PasswordHash,
    Active,
    Theme,
    FontScale,
    TouchLayout,
};

struct ColumnSql {
    std::string_view field;
    std::string_view update;
};

constexpr std::array<ColumnSql, 12> kColumns = {{
    {"display_name", "UPDATE users SET display_name = ?1 WHERE id = ?2"},
    {"initials", "UPDATE users SET initials = ?1 WHERE id = ?2"},
    {"language", "UPDATE users SET language = ?1 WHERE id = ?2"},
    {"auto_lock_min", "UPDATE users SET auto_lock_min = ?1 WHERE id = ?2"},
    {"role_id", "UPDATE users SET role_id = ?1 WHERE id = ?2"},
    {"pin_hash", "UPDATE users SET pin_hash = ?1 WHERE id = ?2"},
    {"pin_must_change", "UPDATE users SET pin_must_change = ?1 WHERE id = ?2"},
    {"password_hash", "UPDATE users SET password_hash = ?1 WHERE id = ?2"},
    {"active", "UPDATE users SET active = ?1 WHERE id = ?2"},
    {"theme", "UPDATE users SET theme = ?1 WHERE id = ?2"},
    {"font_scale", "UPDATE users SET font_scale = ?1 WHERE id = ?2"},
    {"touch_layout", "UPDATE users SET touch_layout = ?1 WHERE id = ?2"},
}};

using Value = std::variant<std::nullptr_t, std::string, std::int64_t, types::Id>;

struct FieldChange {
    Column column;
    Value value;
};

using Changes = std::vector<FieldChange>;

template <class T>
Value value_of(const std::optional<T>& value) {
    if (!value) {
        return nullptr;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        return *value;
    } else {
        return static_cast<std::int64_t>(*value);
    }
}

// The user must exist; then each column is written when its clock wins.
std::expected<ProjectionOutcome, CoreError> apply_user_fields(engine::WriteContext& ctx,
                                                              const oplog::Envelope& op,
                                                              const types::Id& user,
                                                              const Changes& changes) {
    store::Connection& c = ctx.connection();
    const auto exists =
        VILO_TRY(c.query_value<bool>("SELECT EXISTS(SELECT 1 FROM users WHERE id = ?1)", user));
    if (!exists.value_or(false)) {
        return ProjectionOutcome::wait(user_entity_key(user));
    }
    for (const FieldChange& change : changes) {
        const ColumnSql& column = kColumns[static_cast<std::size_t>(change.column)];
        if (!VILO_TRY(engine::lww_accept(ctx, "users_lww", user, column.field, op.hlc))) {
            continue;
        }
        VILO_TRY(
            std::visit([&](const auto& value) { return c.execute(column.update, value, user); },
                       change.value));
    }
    return ProjectionOutcome::applied();
}

std::expected<ProjectionOutcome, CoreError> apply_created(engine::WriteContext& ctx,
                                                          const oplog::Envelope& op) {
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

std::expected<ProjectionOutcome, CoreError> apply_escrow(engine::WriteContext& ctx,
                                                         const oplog::Envelope& op) {
    const auto set = VILO_TRY(engine::read_op_payload<RootEscrowSet>(op));
    const auto escrow = VILO_TRY(types::encoding::encode_payload(set.escrow));
    VILO_TRY(ctx.connection().execute(
        "INSERT INTO root_escrows(user_id, escrow, hlc) VALUES (?1, ?2, ?3) "
        "ON CONFLICT(user_id) DO UPDATE SET escrow = excluded.escrow, hlc = excluded.hlc "
        "WHERE excluded.hlc > root_escrows.hlc",
        set.user_id, escrow, op.hlc));
    return ProjectionOutcome::applied();
}

// A PIN hash changes together with whether it must be changed at the next sign-in.
template <class T>
std::expected<ProjectionOutcome, CoreError> apply_pin(engine::WriteContext& ctx,
                                                      const oplog::Envelope& op, bool must_change) {
    const auto pin = VILO_TRY(engine::read_op_payload<T>(op));
    return apply_user_fields(
        ctx, op, pin.id,
        {{Column::PinHash, pin.text}, {Column::PinMustChange, std::int64_t{must_change ? 1 : 0}}});
}

constexpr std::string_view kManage = "adm.user.manage";

}  // namespace

const engine::OpKind kUserCreatedKind{
    kManage, records::kUserCreatedKind, 2, true,
    &engine::describe_versioned_record<UserCreated, UserCreatedV1, &records::upgrade_user_created>};
const engine::OpKind kUserUpdatedKind{kManage, records::kUserUpdatedKind, 1, true,
                                      &engine::describe_record<UserUpdated>};
const engine::OpKind kUserRoleAssignedKind{kManage, records::kUserRoleAssignedKind, 1, true,
                                           &engine::describe_record<UserRoleAssigned>};
const engine::OpKind kUserPinResetKind{kManage, records::kUserPinResetKind, 1, true,
                                       &engine::describe_record<UserPinReset>};
const engine::OpKind kUserPinChangedKind{std::nullopt, records::kUserPinChangedKind, 1, true,
                                         &engine::describe_record<UserPinChanged>};
const engine::OpKind kUserPasswordSetKind{std::nullopt, records::kUserPasswordSetKind, 1, true,
                                          &engine::describe_record<UserPasswordSet>};
const engine::OpKind kUserDeactivatedKind{kManage, records::kUserDeactivatedKind, 1, true,
                                          &engine::describe_record<UserDeactivated>};
const engine::OpKind kUserReactivatedKind{kManage, records::kUserReactivatedKind, 1, true,
                                          &engine::describe_record<UserReactivated>};
const engine::OpKind kUserPrefsSetKind{"shl.settings.appearance", records::kUserPrefsSetKind, 1,
                                       false, &engine::describe_record<UserPrefsSet>};
const engine::OpKind kUserRootEscrowSetKind{std::nullopt, records::kRootEscrowSetKind, 1, true,
                                            &engine::describe_record<RootEscrowSet>};

namespace {

// In the order the projection lists them.
const std::array<const engine::OpKind*, 10> kUserKinds = {
    &kUserCreatedKind,    &kUserUpdatedKind,       &kUserRoleAssignedKind, &kUserPinResetKind,
    &kUserPinChangedKind, &kUserPasswordSetKind,   &kUserDeactivatedKind,  &kUserReactivatedKind,
    &kUserPrefsSetKind,   &kUserRootEscrowSetKind,
};

}  // namespace

std::expected<UserCreated, CoreError> read_user_created(std::uint16_t schema_ver,
                                                        engine::PayloadView payload) {
    return VILO_TRY(types::encoding::read_payload_v2<UserCreated, UserCreatedV1>(
        records::kUserCreatedKind, schema_ver, payload, records::upgrade_user_created));
}

std::string user_entity_key(const types::Id& user) {
    return "user:" + user.text();
}

std::expected<types::Id, CoreError> user_of_op(const oplog::Envelope& op) {
    // Every user payload begins with the user's id, so the shortest layout reads it.
    return VILO_TRY(engine::read_op_payload<UserReactivated>(op)).user_id;
}

std::vector<std::string_view> UsersProjection::kinds() const {
    std::vector<std::string_view> kinds;
    for (const engine::OpKind* kind : kUserKinds) {
        kinds.push_back(kind->kind);
    }
    return kinds;
}

std::expected<ProjectionOutcome, CoreError> UsersProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    const std::string_view kind = op.kind;
    if (kind == records::kUserCreatedKind) {
        return apply_created(ctx, op);
    }
    if (kind == records::kUserUpdatedKind) {
        const auto updated = VILO_TRY(engine::read_op_payload<UserUpdated>(op));
        const records::UserFields& f = updated.fields;
        Changes changes;
        if (f.display_name) {
            changes.push_back({Column::DisplayName, *f.display_name});
        }
        if (f.initials) {
            changes.push_back({Column::Initials, *f.initials});
        }
        if (f.language) {
            changes.push_back({Column::Language, *f.language});
        }
        if (f.auto_lock_min) {
            changes.push_back({Column::AutoLockMin, value_of(*f.auto_lock_min)});
        }
        return apply_user_fields(ctx, op, updated.user_id, changes);
    }
    if (kind == records::kUserRoleAssignedKind) {
        const auto assigned = VILO_TRY(engine::read_op_payload<UserRoleAssigned>(op));
        return apply_user_fields(ctx, op, assigned.user_id, {{Column::RoleId, assigned.role_id}});
    }
    if (kind == records::kUserPinResetKind) {
        return apply_pin<UserPinReset>(ctx, op, true);
    }
    if (kind == records::kUserPinChangedKind) {
        return apply_pin<UserPinChanged>(ctx, op, false);
    }
    if (kind == records::kUserPasswordSetKind) {
        const auto set = VILO_TRY(engine::read_op_payload<UserPasswordSet>(op));
        return apply_user_fields(ctx, op, set.user_id,
                                 {{Column::PasswordHash, value_of(set.password_hash)}});
    }
    if (kind == records::kUserDeactivatedKind || kind == records::kUserReactivatedKind) {
        const types::Id user = VILO_TRY(user_of_op(op));
        const std::int64_t active = kind == records::kUserReactivatedKind ? 1 : 0;
        return apply_user_fields(ctx, op, user, {{Column::Active, active}});
    }
    if (kind == records::kUserPrefsSetKind) {
        const auto prefs = VILO_TRY(engine::read_op_payload<UserPrefsSet>(op));
        const records::UserPrefs& f = prefs.fields;
        Changes changes;
        if (f.theme) {
            changes.push_back({Column::Theme, *f.theme});
        }
        if (f.font_scale) {
            changes.push_back({Column::FontScale, value_of(f.font_scale)});
        }
        if (f.touch_layout) {
            changes.push_back({Column::TouchLayout, std::int64_t{*f.touch_layout ? 1 : 0}});
        }
        if (f.language) {
            changes.push_back({Column::Language, *f.language});
        }
        return apply_user_fields(ctx, op, prefs.user_id, changes);
    }
    if (kind == records::kRootEscrowSetKind) {
        return apply_escrow(ctx, op);
    }
    return std::unexpected(CoreError::not_found("users projector cannot apply " + op.kind));
}

std::expected<void, CoreError> UsersProjection::reset(engine::WriteContext& ctx) const {
    VILO_TRY(ctx.connection().exec(
        "DELETE FROM users; DELETE FROM users_lww; DELETE FROM root_escrows;"));
    return {};
}

void register_users_component(engine::ComponentRegistry& registry) {
    for (const engine::OpKind* kind : kUserKinds) {
        registry.register_op_kind(*kind);
    }
    registry.add_projection(std::make_shared<UsersProjection>());
    registry.add_migrations(users_migrations());
    registry.add_remote_validator(&check_received_permission);
    registry.add_lww_table("users_lww");
    register_users_attention(registry);
}

}  // namespace vilo::core::adm_users
