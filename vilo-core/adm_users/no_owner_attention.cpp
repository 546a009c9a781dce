// The no-owner attention source.

#include "vilo-core/adm_users/no_owner_attention.h"

#include "vilo-core/perm/perm_schema.h"
#include "vilo-types/try.h"

namespace vilo::core::adm_users {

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

}  // namespace vilo::core::adm_users
