// The users' attention sources.

#include "vilo-core/adm_users/users_attention.h"

#include "vilo-core/adm_users/user_list.h"

#include "vilo-core/attention/attention_registry.h"
#include "vilo-core/attention/system_attention.h"

#include "vilo-core/perm/perm_schema.h"
#include "vilo-types/try.h"

namespace vilo::core::adm_users {

std::expected<attention::Items, engine::CoreError> TemporaryPinSource::collect(
    store::Connection& connection, std::int64_t) const {
    attention::Items items;
    for (const UserListRow& user : VILO_TRY(list_users(connection, false))) {
        if (user.pin_must_change) {
            items.push_back(attention::AttentionItem{{{"user", user.display_name}},
                                                     "vilo://adm/users/" + user.id.text(),
                                                     std::nullopt,
                                                     std::string(attention::kAreaAdmin),
                                                     "adm-att-temporary-pin",
                                                     1});
        }
    }
    return items;
}

std::expected<attention::Items, engine::CoreError> NoOwnerSource::collect(
    store::Connection& connection, std::int64_t) const {
    const auto missing = VILO_TRY(connection.query_value<bool>(
        "SELECT EXISTS(SELECT 1 FROM users) AND NOT EXISTS(SELECT 1 FROM users WHERE active = 1 "
        "AND role_id = ?1)",
        perm::owner_role_id));
    if (!missing.value_or(false)) {
        return attention::Items{};
    }
    return attention::Items{attention::AttentionItem{{},
                                                     "vilo://adm/users",
                                                     std::nullopt,
                                                     std::string(attention::kAreaAdmin),
                                                     "att-adm-no-owner",
                                                     0}};
}

void register_users_attention(engine::ComponentRegistry& registry) {
    using attention::CountProbe;
    namespace rank = attention::system_rank;
    attention::register_count_probe(
        registry, rank::kInactiveRole, {"users", "roles"},
        CountProbe("SELECT COUNT(*) FROM users u JOIN roles r ON r.id = u.role_id WHERE "
                   "u.active = 1 AND r.active = 0",
                   "att-adm-inactive-role", "vilo://adm/users", 1));
    attention::register_count_probe(
        registry, rank::kPermissionMismatch, {"permission_mismatches"},
        CountProbe("SELECT COUNT(*) FROM permission_mismatches", "att-adm-permission-mismatch",
                   "vilo://adm/audit", 1));
    attention::register_count_probe(
        registry, rank::kDuplicateUsername, {"users"},
        CountProbe("SELECT COUNT(*) FROM (SELECT username_norm FROM users WHERE active = 1 GROUP "
                   "BY username_norm HAVING COUNT(*) > 1)",
                   "att-adm-duplicate-username", "vilo://adm/users", 0));
    attention::register_attention_source(
        registry,
        attention::SourceRegistration{
            attention::kAreaAdmin,
            rank::kTemporaryPin,
            {"users", "roles"},
            [](const attention::SourceContext&) -> std::unique_ptr<attention::AttentionSource> {
                return std::make_unique<TemporaryPinSource>();
            }});
    attention::register_attention_source(
        registry,
        attention::SourceRegistration{
            attention::kAreaAdmin,
            rank::kNoOwner,
            {"users"},
            [](const attention::SourceContext&) -> std::unique_ptr<attention::AttentionSource> {
                return std::make_unique<NoOwnerSource>();
            }});
}

}  // namespace vilo::core::adm_users
