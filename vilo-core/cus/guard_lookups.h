// Guard lookups of the customer tables: the short, fixed queries commands use to check their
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

namespace vilo::core::cus {

using engine::CoreError;

// True for an ordinary party, false for a system party, none when there is no such party.
std::expected<std::optional<bool>, CoreError> party_is_ordinary(store::Connection& connection,
                                                                const types::Id& party_id);

}  // namespace vilo::core::cus
