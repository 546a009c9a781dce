// The shared document lookups.

#include "vilo-core/doc/document_lookups.h"

#include <limits>
#include <utility>
#include <vector>

#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::doc {

namespace {

std::expected<std::int64_t, CoreError> single_integer(const store::Statement& row) {
    return row.column_value<std::int64_t>(0);
}

// A sum that no longer fits 64 bits turns into a REAL in SQLite's arithmetic.
std::expected<std::int64_t, CoreError> exact_sum(const store::Statement& row) {
    if (row.column_type(0) == store::SqlType::Float) {
        return std::unexpected(CoreError(types::ValueError::overflow()));
    }
    return row.column_value<std::int64_t>(0);
}

}  // namespace

std::expected<std::optional<std::string>, CoreError> document_number(store::Connection& connection,
                                                                     const types::Id& document_id) {
    const auto number = VILO_TRY(store::first_row<CoreError>(
        connection, "SELECT number FROM documents WHERE id = ?1",
        [](const store::Statement& row) { return row.column_value<std::optional<std::string>>(0); },
        document_id));
    if (!number) {
        return std::nullopt;
    }
    return *number;
}

std::optional<NumberAndTotal> document_number_and_total(store::Connection& connection,
                                                        const types::Id& document_id) {
    auto row = store::first_row<CoreError>(
        connection, "SELECT number, total FROM documents WHERE id = ?1",
        [](const store::Statement& r) -> std::expected<NumberAndTotal, CoreError> {
            NumberAndTotal out;
            out.number = VILO_TRY(r.column_value<std::optional<std::string>>(0));
            out.total = VILO_TRY(r.column_value<types::Money>(1));
            return out;
        },
        document_id);
    if (!row) {
        return std::nullopt;
    }
    return *row;
}

std::expected<std::optional<DocumentSummary>, CoreError> document_summary(
    store::Connection& connection, const types::Id& document_id) {
    return store::first_row<CoreError>(
        connection, "SELECT doc_type, number, status, total FROM documents WHERE id = ?1",
        [](const store::Statement& r) -> std::expected<DocumentSummary, CoreError> {
            DocumentSummary out;
            out.doc_type = VILO_TRY(r.column_value<std::string>(0));
            out.number = VILO_TRY(r.column_value<std::optional<std::string>>(1));
            out.status = VILO_TRY(r.column_value<std::string>(2));
            out.total = VILO_TRY(r.column_value<types::Money>(3));
            return out;
        },
        document_id);
}

std::expected<std::optional<types::Id>, CoreError> document_root_id(store::Connection& connection,
                                                                    const types::Id& document_id) {
    return store::first_row<CoreError>(
        connection, "SELECT COALESCE(root_id, id) FROM documents WHERE id = ?1",
        [](const store::Statement& r) { return r.column_value<types::Id>(0); }, document_id);
}

std::expected<std::string, CoreError> read_doc_type(store::Connection& connection,
                                                    const types::Id& document_id) {
    auto doc_type = VILO_TRY(store::first_row<CoreError>(
        connection, "SELECT doc_type FROM documents WHERE id = ?1",
        [](const store::Statement& r) { return r.column_value<std::string>(0); }, document_id));
    if (!doc_type) {
        return std::unexpected(CoreError(store::SqliteError::no_row("query returned no rows")));
    }
    return std::move(*doc_type);
}

std::expected<bool, CoreError> document_exists(store::Connection& connection,
                                               const types::Id& document_id) {
    const auto exists = VILO_TRY(store::first_row<CoreError>(
        connection, "SELECT EXISTS(SELECT 1 FROM documents WHERE id = ?1)",
        [](const store::Statement& r) { return r.column_value<bool>(0); }, document_id));
    return exists.value_or(false);
}

std::expected<bool, CoreError> document_not_cancelled(store::Connection& connection,
                                                      const types::Id& document_id) {
    const auto live = VILO_TRY(store::first_row<CoreError>(
        connection,
        "SELECT EXISTS(SELECT 1 FROM documents WHERE id = ?1 AND status != 'cancelled')",
        [](const store::Statement& r) { return r.column_value<bool>(0); }, document_id));
    return live.value_or(false);
}

std::expected<types::Qty, CoreError> document_base_qty_total(store::Connection& connection,
                                                             const types::Id& document_id) {
    const auto total = VILO_TRY(store::first_row<CoreError>(
        connection,
        "SELECT COALESCE(SUM(qty * unit_factor / 1000), 0) FROM document_lines "
        "WHERE document_id = ?1 AND item_id IS NOT NULL",
        exact_sum, document_id));
    return types::Qty(total.value_or(0));
}

std::expected<types::Qty, CoreError> credited_qty_of_line(store::Connection& connection,
                                                          const types::Id& line_id) {
    const auto total = VILO_TRY(store::first_row<CoreError>(
        connection,
        "SELECT COALESCE(SUM(dl.qty), 0) FROM document_lines dl "
        "JOIN documents d ON d.id = dl.document_id "
        "WHERE dl.source_line_id = ?1 AND d.doc_type = 'credit_note' AND d.status = 'issued'",
        single_integer, line_id));
    return types::Qty(total.value_or(0));
}

std::expected<std::optional<types::Money>, CoreError> credit_source_remaining(
    store::Connection& connection, const types::Id& source_id) {
    const auto remaining = VILO_TRY(store::first_row<CoreError>(
        connection, "SELECT remaining FROM credit_sources WHERE id = ?1 AND active = 1",
        single_integer, source_id));
    if (!remaining) {
        return std::nullopt;
    }
    return types::Money(*remaining);
}

std::expected<types::Money, CoreError> party_receipts_total(store::Connection& connection,
                                                            const types::Id& party_id,
                                                            std::int64_t from, std::int64_t to) {
    const auto total = VILO_TRY(store::first_row<CoreError>(
        connection,
        "SELECT COALESCE(SUM(total), 0) FROM documents WHERE party_id = ?1 "
        "AND doc_type = 'pos_receipt' AND status = 'issued' AND doc_date >= ?2 AND doc_date < ?3",
        single_integer, party_id, from, to));
    return types::Money(total.value_or(0));
}

std::expected<SiteSalesTotals, CoreError> site_sales_totals(
    store::Connection& connection, const crm::CrmSite& site,
    const std::optional<SalesPeriod>& period) {
    const std::int64_t from = period ? period->from : 0;
    const std::int64_t to = period ? period->to : std::numeric_limits<std::int64_t>::max();
    // A credit note counts for the site of the invoice it credits (its earliest link), a
    // document of a merged customer for the head of its account group.
    const auto figures = VILO_TRY(store::first_row<CoreError>(
        connection,
        "SELECT "
        "COALESCE(SUM(CASE WHEN d.doc_type = 'invoice' AND d.doc_date >= ?2 AND d.doc_date < ?3 "
        "THEN 1 ELSE 0 END), 0), "
        "COALESCE(SUM(CASE WHEN d.doc_date >= ?2 AND d.doc_date < ?3 THEN "
        "CASE WHEN d.doc_type = 'invoice' THEN d.total ELSE -d.total END ELSE 0 END), 0), "
        "COALESCE(SUM(CASE WHEN d.doc_type = 'invoice' THEN COALESCE(r.open, 0) ELSE 0 END), 0) "
        "FROM documents d "
        "JOIN crm_sites s ON s.id = ?1 "
        "LEFT JOIN parties dp ON dp.id = d.party_id "
        "LEFT JOIN parties sp ON sp.id = s.party_id "
        "LEFT JOIN receivables r ON r.id = d.id AND r.cancelled = 0 "
        "WHERE d.status = 'issued' AND d.doc_type IN ('invoice', 'credit_note') "
        "AND (CASE WHEN d.doc_type = 'credit_note' AND EXISTS (SELECT 1 FROM document_links l "
        "WHERE l.from_id = d.id AND l.link_kind = 'credit_note') "
        "THEN (SELECT inv.site_id FROM document_links l LEFT JOIN documents inv "
        "ON inv.id = l.to_id WHERE l.from_id = d.id AND l.link_kind = 'credit_note' "
        "ORDER BY l.hlc, l.to_id LIMIT 1) "
        "ELSE d.site_id END) = s.id "
        "AND COALESCE(dp.account_id, d.party_id) = COALESCE(sp.account_id, s.party_id)",
        [](const store::Statement& r) -> std::expected<std::vector<std::int64_t>, CoreError> {
            return std::vector<std::int64_t>{VILO_TRY(r.column_value<std::int64_t>(0)),
                                             VILO_TRY(r.column_value<std::int64_t>(1)),
                                             VILO_TRY(r.column_value<std::int64_t>(2))};
        },
        site.id, from, to));
    SiteSalesTotals out;
    out.site = site;
    if (figures) {
        out.invoice_count = (*figures)[0];
        out.net_sales = types::Money((*figures)[1]);
        out.open_receivable = types::Money((*figures)[2]);
    }
    return out;
}

}  // namespace vilo::core::doc
