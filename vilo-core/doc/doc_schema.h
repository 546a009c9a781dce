// The tables of the documents component: migration steps "doc" 1 to 3.
//
// Step 1 creates `documents`, `document_lines` and `document_status_history`; step 2 adds
// the point-of-sale header columns and the source line, and creates `document_links` and
// `document_payments`; step 3 is a code step that asks for a rebuild when operations are
// parked waiting for a document that is already in the projection. The component name
// "doc" and its versions are stored in `schema_migrations` and belong to the database
// format. The tables carry no foreign keys or checks: the writers keep them consistent.
#pragma once

#include <expected>
#include <string_view>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-store/migrations.h"
#include "vilo-store/store_error.h"
#include "vilo-store/transaction.h"

namespace vilo::core::doc {

inline constexpr std::string_view kDocComponent = "doc";

// "doc" 1, 2 and 3, in that order.
std::vector<store::Migration> doc_migrations();

// Step 3: sets the rebuild flag once when any key "document:<id>" of `pending_apply` names
// a document that exists; keys whose id text does not parse are skipped.
std::expected<void, store::SqliteError> flag_rebuild_for_parked_documents(store::Transaction& tx);

// The documents registration: appends the "doc" steps. The component brings no projection
// of its own; every domain puts its documents in through the writers.
void register_doc_component(engine::ComponentRegistry& registry);

}  // namespace vilo::core::doc
