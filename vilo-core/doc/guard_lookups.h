// Guard lookups of the document tables: the short, fixed queries commands use to check their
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

namespace vilo::core::doc {

using engine::CoreError;

// NotFound with the entity word of a missing document.
inline engine::CoreError document_not_found() {
    return engine::CoreError::not_found("document");
}

struct DocumentLineRef {
    types::Id item_id;
    std::string extra_json;
    std::optional<types::Id> party_id;
    std::string status;
};
// The line `line_id` of a document of type `doc_type` with its document's party and status.
std::expected<std::optional<DocumentLineRef>, CoreError> document_line_of_type(
    store::Connection& connection, const types::Id& line_id, std::string_view doc_type);

std::expected<std::optional<types::Money>, CoreError> document_total(store::Connection& connection,
                                                                     const types::Id& document_id);

}  // namespace vilo::core::doc
