// Cash guard lookups.

#include "vilo-core/csh/guard_lookups.h"

#include <cstdint>

namespace vilo::core::csh {

std::expected<std::optional<types::Id>, CoreError> first_active_safe_in_currency_of(
    store::Connection& connection, const types::Id& account_id) {
    store::Statement statement = VILO_TRY(connection.prepare(
        "SELECT id FROM money_accounts WHERE kind = 'safe' AND active = 1\n"
        "                       AND currency = (SELECT currency FROM money_accounts WHERE id = "
        "?1)\n"
        "                     ORDER BY rowid LIMIT 1"));
    VILO_TRY(statement.bind_all(account_id));
    if (!VILO_TRY(statement.step())) {
        return std::optional<types::Id>();
    }
    return std::optional<types::Id>(VILO_TRY(statement.column_value<types::Id>(0)));
}

std::expected<bool, CoreError> expense_template_exists(store::Connection& connection,
                                                       const types::Id& template_id) {
    const auto found = VILO_TRY(connection.query_value<std::int64_t>(
        "SELECT 1 FROM expense_templates WHERE id = ?1", template_id));
    return found.has_value();
}

}  // namespace vilo::core::csh
