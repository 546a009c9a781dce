// Guard lookups of the crm tables: the short, fixed queries commands use to check their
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

namespace vilo::core::crm {

using engine::CoreError;

// Whether another active segment already has `name`, regardless of letter case.
std::expected<bool, CoreError> segment_name_taken(store::Connection& connection,
                                                  const types::Id& segment_id,
                                                  std::string_view name);

}  // namespace vilo::core::crm
