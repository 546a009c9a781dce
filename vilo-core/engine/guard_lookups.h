// Guard lookups: the short, fixed queries that commands use to check their preconditions.
//
// Commands run inside the engine's transaction and look at the projection tables before
// they describe any operation. The statements here are shared by several commands and
// the engine; each has a fixed text and binds its values as parameters. What a command
// concludes from an answer (usually a refusal with a message key) stays with the command.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::engine {

// ---- Statements without a result ----

std::expected<void, CoreError> clear_rebuild_flag(store::Connection& connection);
std::expected<void, CoreError> clear_pin_attempts(store::Connection& connection,
                                                  const types::Id& user_id);
std::expected<void, CoreError> delete_pending_for_key(store::Connection& connection,
                                                      std::string_view entity_key);

// ---- Lookups ----

// The first active safe (lowest rowid) in the currency of `account_id`, or none.
std::expected<std::optional<types::Id>, CoreError> first_active_safe_in_currency_of(
    store::Connection& connection, const types::Id& account_id);

struct DocumentLineRef {
    types::Id item_id;
    std::string extra_json;
    std::optional<types::Id> party_id;
    std::string status;
};
// The line `line_id` of a document of type `doc_type` with its document's party and status.
std::expected<std::optional<DocumentLineRef>, CoreError> document_line_of_type(
    store::Connection& connection, const types::Id& line_id, std::string_view doc_type);

// True for an ordinary party, false for a system party, none when there is no such party.
std::expected<std::optional<bool>, CoreError> party_is_ordinary(store::Connection& connection,
                                                                const types::Id& party_id);

std::expected<bool, CoreError> expense_template_exists(store::Connection& connection,
                                                       const types::Id& template_id);

// Whether a credit note's credit has been promised or allocated anywhere.
std::expected<bool, CoreError> credit_note_used(store::Connection& connection,
                                                const types::Id& document_id);

// Whether an invoice has a credit note that is not cancelled.
std::expected<bool, CoreError> invoice_has_credit_notes(store::Connection& connection,
                                                        const types::Id& invoice_id);

std::expected<bool, CoreError> role_is_active(store::Connection& connection,
                                              const types::Id& role_id);

// Whether another active segment already has `name`, regardless of letter case.
std::expected<bool, CoreError> segment_name_taken(store::Connection& connection,
                                                  const types::Id& segment_id,
                                                  std::string_view name);

std::expected<std::optional<types::Money>, CoreError> document_total(store::Connection& connection,
                                                                     const types::Id& document_id);

// The total allocated to a document; 0 when nothing is.
std::expected<types::Money, CoreError> allocated_to_document(store::Connection& connection,
                                                             const types::Id& document_id);

// ---- Small helpers ----

// NotFound with the entity word of a missing record.
inline CoreError document_not_found() {
    return CoreError::not_found("document");
}
inline CoreError item_not_found() {
    return CoreError::not_found("item");
}
inline CoreError supplier_not_found() {
    return CoreError::not_found("supplier");
}
inline CoreError movement_not_found() {
    return CoreError::not_found("movement");
}

}  // namespace vilo::core::engine
