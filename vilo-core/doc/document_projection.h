// The shared document projection: the writers every domain's apply code puts documents in
// with, and the reads of a document's header, lines and payments.
//
// The writers run inside the engine transaction on the writer connection, and each is
// harmless on repetition, because the same operation is applied again after a rebuild or
// when a copy arrives twice: the header insert does nothing for a document that exists
// (and then writes nothing else), a status only moves to a strictly higher rank (an equal
// rank never replaces it and the clock is not consulted), and history rows, payments and
// links are inserted only when new. History keeps every status that was given, also one
// that lost to a higher rank, so two PCs end with the same status and the same history
// whatever order the operations arrived in.
//
// Database errors are returned unchanged; the engine then rolls the whole transaction back.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/doc/document.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"

namespace vilo::core::doc {

using engine::CoreError;

// Inserts the header (balance = total - paid_total, version_hlc = hlc) unless a document
// with its id exists; only for a new document its lines and its first status history row
// (with `created_by`). True when the document was new. A line id that exists fails.
std::expected<bool, CoreError> insert_document_projection(store::Connection& connection,
                                                          const DocumentHead& head,
                                                          std::span<const DocumentLine> lines,
                                                          const types::Hlc& hlc);

// Replaces all lines of the document; the line at position i gets extras[i] as its
// `extra_json` when the list has that position and it holds a text. The header is the
// caller's to update.
std::expected<void, CoreError> replace_document_lines(
    store::Connection& connection, const types::Id& document_id,
    std::span<const DocumentLine> lines, std::span<const std::optional<std::string>> extras);

// Inserts each payment whose id is new, with `hlc`. Totals of the header are not changed.
std::expected<void, CoreError> insert_document_payments(store::Connection& connection,
                                                        const types::Id& document_id,
                                                        std::span<const DocumentPayment> payments,
                                                        const types::Hlc& hlc);

// Moves the status (and version_hlc) only when the stored rank is below `status_rank`;
// always records the (status, hlc) history row when new. True when the status moved.
std::expected<bool, CoreError> set_document_status(store::Connection& connection,
                                                   const types::Id& id, std::string_view status,
                                                   std::int64_t status_rank, const types::Hlc& hlc,
                                                   const std::optional<types::Id>& user_id,
                                                   const std::optional<std::string>& reason);

// The reset of one kind before a rebuild: its lines, status history, payments and the
// links that start at its documents, then the documents. Links that end at a document of
// the kind stay.
std::expected<void, CoreError> delete_documents_of_type(store::Connection& connection,
                                                        std::string_view doc_type);

// The document's lines in `line_no` order. An id column that is not 16 bytes fails the
// whole read with `InvalidId` "{} bytes".
std::expected<std::vector<DocumentLine>, CoreError> load_document_lines(
    store::Connection& connection, const types::Id& document_id);

// The document's payments in clock order, then by id.
std::expected<std::vector<DocumentPayment>, CoreError> load_document_payments(
    store::Connection& connection, const types::Id& document_id);

// The document's header, or none when there is no row. A `doc_type` that is not one of
// the twenty kinds reads as "unknown"; a NULL number as the empty text.
std::expected<std::optional<DocumentHead>, CoreError> read_document_head(
    store::Connection& connection, const types::Id& id);

}  // namespace vilo::core::doc
