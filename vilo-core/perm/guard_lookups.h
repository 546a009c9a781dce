// Guard lookups of the role tables: the short, fixed queries commands use to check their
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

namespace vilo::core::perm {

using engine::CoreError;

std::expected<bool, CoreError> role_is_active(store::Connection& connection,
                                              const types::Id& role_id);

}  // namespace vilo::core::perm
