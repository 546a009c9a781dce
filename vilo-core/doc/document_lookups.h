// Small read-only lookups around the document projection that several domains share.
//
// Each is one statement on the connection the caller holds (the engine transaction inside
// an apply step, the reader connection otherwise) and answers with one row's value(s).
// A document that is not there reads as absent (or 0 / no where the lookup says so); any
// other database error is passed up unchanged, except by `document_number_and_total`,
// whose callers only ever show what they find.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "vilo-core/crm/crm_site.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"

namespace vilo::core::doc {

using engine::CoreError;

// The document's number; absent when there is no document or its number is NULL.
std::expected<std::optional<std::string>, CoreError> document_number(store::Connection& connection,
                                                                     const types::Id& document_id);

struct NumberAndTotal {
    std::optional<std::string> number;
    types::Money total;

    friend bool operator==(const NumberAndTotal&, const NumberAndTotal&) = default;
};

// Absent on any failure, a missing document included.
std::optional<NumberAndTotal> document_number_and_total(store::Connection& connection,
                                                        const types::Id& document_id);

struct DocumentSummary {
    std::string doc_type;
    std::optional<std::string> number;
    std::string status;
    types::Money total;

    friend bool operator==(const DocumentSummary&, const DocumentSummary&) = default;
};

std::expected<std::optional<DocumentSummary>, CoreError> document_summary(
    store::Connection& connection, const types::Id& document_id);

// The first document of the document's revision chain (the document itself without one).
std::expected<std::optional<types::Id>, CoreError> document_root_id(store::Connection& connection,
                                                                    const types::Id& document_id);

// The document's kind ("quotation", "invoice", ...) exactly as stored. No document is an
// error (`Sqlite`, no row), never an empty text: its callers look up documents they know.
std::expected<std::string, CoreError> read_doc_type(store::Connection& connection,
                                                    const types::Id& document_id);

// Whether a document with this id has been projected, whatever its status.
std::expected<bool, CoreError> document_exists(store::Connection& connection,
                                               const types::Id& document_id);

// No also when the document does not exist.
std::expected<bool, CoreError> document_not_cancelled(store::Connection& connection,
                                                      const types::Id& document_id);

// The item lines' quantities in base-unit thousandths: qty x unit_factor / 1000 per line,
// each quotient truncated toward zero before the lines are added; free-text lines are left
// out. 0 without lines. A total beyond 64 bits fails with `Overflow`.
std::expected<types::Qty, CoreError> document_base_qty_total(store::Connection& connection,
                                                             const types::Id& document_id);

// What issued credit notes have credited against the line, in the credit lines' own units.
// A total beyond 64 bits fails with the database's "integer overflow".
std::expected<types::Qty, CoreError> credited_qty_of_line(store::Connection& connection,
                                                          const types::Id& line_id);

// What remains of an active credit source; absent when unknown or inactive.
std::expected<std::optional<types::Money>, CoreError> credit_source_remaining(
    store::Connection& connection, const types::Id& source_id);

// The total of the party's issued point-of-sale receipts dated in [from, to). A total
// beyond 64 bits fails with the database's "integer overflow".
std::expected<types::Money, CoreError> party_receipts_total(store::Connection& connection,
                                                            const types::Id& party_id,
                                                            std::int64_t from, std::int64_t to);

struct SalesPeriod {
    std::int64_t from = 0;
    std::int64_t to = 0;
};

struct SiteSalesTotals {
    crm::CrmSite site;
    // Issued invoices dated in the period.
    std::int64_t invoice_count = 0;
    // Issued invoices less issued credit notes dated in the period.
    types::Money net_sales;
    // What the site's issued invoices still have open, whatever their date.
    types::Money open_receivable;

    friend bool operator==(const SiteSalesTotals&, const SiteSalesTotals&) = default;
};

// The site's sales figures; without a period every date counts. A document counts for the
// site when it names the site (a credit note through the invoice of its earliest
// `credit_note` link) and its customer belongs to the site customer's account group.
std::expected<SiteSalesTotals, CoreError> site_sales_totals(
    store::Connection& connection, const crm::CrmSite& site,
    const std::optional<SalesPeriod>& period);

}  // namespace vilo::core::doc
