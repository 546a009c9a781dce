// Guard lookups of the cash tables: the short, fixed queries commands use to check their
// preconditions inside the engine's transaction. Each has a fixed text and binds its values as
// parameters; what a command concludes from an answer stays with the command.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::csh {

using engine::CoreError;

// The first active safe (lowest rowid) in the currency of `account_id`, or none.
std::expected<std::optional<types::Id>, CoreError> first_active_safe_in_currency_of(
    store::Connection& connection, const types::Id& account_id);

std::expected<bool, CoreError> expense_template_exists(store::Connection& connection,
                                                       const types::Id& template_id);

}  // namespace vilo::core::csh
