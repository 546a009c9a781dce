// The permission check over the users, permissions and role_permissions tables.

#include "vilo-core/perm/permission_check.h"

#include <string>

#include "vilo-types/try.h"

namespace vilo::core::perm {

namespace {

bool limit_covers(std::optional<std::int64_t> limit, std::int64_t amount,
                  bool zero_means_unlimited) {
    return limit.has_value() && (*limit >= amount || (*limit == 0 && zero_means_unlimited));
}

// What the role holds of one permission, read in one statement.
struct RoleGrant {
    bool is_flag = false;
    bool flag = false;
    std::optional<std::int64_t> limit;
};

// `Validation` "unknown permission ..." for a key the catalogue does not have.
std::expected<RoleGrant, CoreError> read_role_grant(store::Connection& connection,
                                                    const types::Id& role, std::string_view key) {
    store::Statement statement = VILO_TRY(connection.prepare(
        "SELECT p.kind, rp.flag, rp.limit_value FROM permissions p LEFT JOIN role_permissions rp "
        "ON rp.permission_key = p.key AND rp.role_id = ?1 WHERE p.key = ?2"));
    VILO_TRY(statement.bind_all(role, key));
    if (!VILO_TRY(statement.step())) {
        return std::unexpected(CoreError::validation("unknown permission " + std::string(key)));
    }
    RoleGrant grant;
    grant.is_flag = VILO_TRY(statement.column_value<std::string_view>(0)) == "flag";
    grant.flag = VILO_TRY(statement.column_value<std::optional<std::int64_t>>(1)) == 1;
    grant.limit = VILO_TRY(statement.column_value<std::optional<std::int64_t>>(2));
    return grant;
}

}  // namespace

std::expected<std::optional<types::Id>, CoreError> load_user_role(store::Connection& connection,
                                                                  const types::Id& user) {
    store::Statement statement =
        VILO_TRY(connection.prepare("SELECT role_id, active FROM users WHERE id = ?1"));
    VILO_TRY(statement.bind_all(user));
    if (!VILO_TRY(statement.step())) {
        return std::nullopt;
    }
    if (!VILO_TRY(statement.column_value<bool>(1))) {
        return std::nullopt;
    }
    return VILO_TRY(statement.column_value<std::optional<types::Id>>(0));
}

std::expected<bool, CoreError> role_permission_value(store::Connection& connection,
                                                     const types::Id& role, std::string_view key) {
    const RoleGrant grant = VILO_TRY(read_role_grant(connection, role, key));
    if (grant.is_flag) {
        return grant.flag;
    }
    return grant.limit.has_value();
}

std::expected<std::optional<std::int64_t>, CoreError> role_limit_value(
    store::Connection& connection, const types::Id& role, std::string_view key) {
    return VILO_TRY(read_role_grant(connection, role, key)).limit;
}

std::expected<bool, CoreError> check_permission(store::Connection& connection, const Actor& actor,
                                                std::string_view key) {
    const auto role = VILO_TRY(load_user_role(connection, actor.user_id));
    if (!role) {
        return false;
    }
    if (VILO_TRY(role_permission_value(connection, *role, key))) {
        return true;
    }
    if (actor.approval && actor.approval->permission() == key) {
        const auto approver_role = VILO_TRY(load_user_role(connection, actor.approval->user_id()));
        if (!approver_role) {
            return false;
        }
        return role_permission_value(connection, *approver_role, key);
    }
    return false;
}

std::expected<void, CoreError> require_permission(store::Connection& connection, const Actor& actor,
                                                  std::string_view key) {
    if (!VILO_TRY(check_permission(connection, actor, key))) {
        return std::unexpected(CoreError::forbidden(std::string(key)));
    }
    return {};
}

std::expected<std::optional<types::Id>, CoreError> check_permission_with_approvals(
    store::Connection& connection, const Actor& actor, std::string_view key,
    std::span<const OverrideProof> approvals) {
    if (const auto role = VILO_TRY(load_user_role(connection, actor.user_id))) {
        if (VILO_TRY(role_permission_value(connection, *role, key))) {
            return std::nullopt;
        }
    }
    for (const OverrideProof& approval : approvals) {
        if (approval.permission() != key || approval.user_id() == actor.user_id) {
            continue;
        }
        const auto approver_role = VILO_TRY(load_user_role(connection, approval.user_id()));
        if (approver_role && VILO_TRY(role_permission_value(connection, *approver_role, key))) {
            return approval.user_id();
        }
    }
    return std::unexpected(CoreError::NeedsOverride{std::string(key), std::nullopt});
}

std::expected<std::optional<types::Id>, CoreError> check_limit_with_approvals(
    store::Connection& connection, const Actor& actor, std::string_view key, std::int64_t amount,
    bool zero_means_unlimited, std::span<const OverrideProof> approvals) {
    std::optional<std::int64_t> own_limit;
    if (const auto role = VILO_TRY(load_user_role(connection, actor.user_id))) {
        own_limit = VILO_TRY(role_limit_value(connection, *role, key));
        if (limit_covers(own_limit, amount, zero_means_unlimited)) {
            return std::nullopt;
        }
    }
    for (const OverrideProof& approval : approvals) {
        if (approval.permission() != key || approval.user_id() == actor.user_id) {
            continue;
        }
        const auto approver_role = VILO_TRY(load_user_role(connection, approval.user_id()));
        if (!approver_role) {
            continue;
        }
        const auto limit = VILO_TRY(role_limit_value(connection, *approver_role, key));
        if (limit_covers(limit, amount, zero_means_unlimited)) {
            return approval.user_id();
        }
    }
    return std::unexpected(CoreError::NeedsOverride{std::string(key), own_limit});
}

}  // namespace vilo::core::perm
