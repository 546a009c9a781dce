// Guard lookups of the sales tables: the short, fixed queries commands use to check their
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

namespace vilo::core::sal {

using engine::CoreError;

// Whether a credit note's credit has been promised or allocated anywhere.
std::expected<bool, CoreError> credit_note_used(store::Connection& connection,
                                                const types::Id& document_id);

// Whether an invoice has a credit note that is not cancelled.
std::expected<bool, CoreError> invoice_has_credit_notes(store::Connection& connection,
                                                        const types::Id& invoice_id);

// The total allocated to a document; 0 when nothing is.
std::expected<types::Money, CoreError> allocated_to_document(store::Connection& connection,
                                                             const types::Id& document_id);

}  // namespace vilo::core::sal
