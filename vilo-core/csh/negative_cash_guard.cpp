// The negative-cash guard.

#include "vilo-core/csh/negative_cash_guard.h"

#include "vilo-core/adm_settings/setting_json.h"
#include "vilo-types/try.h"

namespace vilo::core::csh {

std::expected<void, engine::CoreError> negative_cash_guard(store::Connection& connection,
                                                           const money::MoneyAccount& account,
                                                           types::Money outgoing,
                                                           bool confirm_negative) {
    if (!money::csh_is_cash_kind(account.kind)) {
        return {};
    }
    const auto left = account.balance.checked_sub(outgoing);
    if (left && left->raw() >= 0) {
        return {};
    }
    const auto allowed =
        VILO_TRY(adm_settings::read_setting_json<bool>(connection, "csh.allow_negative_cash"));
    if (allowed == std::optional<bool>(false)) {
        return std::unexpected(engine::CoreError::validation("csh-err-negative-cash"));
    }
    if (!confirm_negative) {
        return std::unexpected(engine::CoreError::validation("csh-confirm-negative-cash"));
    }
    return {};
}

}  // namespace vilo::core::csh
