// The shared document writers and readers.

#include "vilo-core/doc/document_projection.h"

#include <array>
#include <utility>

#include <fmt/format.h>

#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::doc {

namespace {

constexpr std::string_view kInsertLine =
    "INSERT INTO document_lines(id, document_id, line_no, item_id, description, qty, unit_id, "
    "unit_factor, unit_price, line_total, unit_cost, discount_amount, discount_rate, "
    "tax_class_id, tax_amount, source_line_id, extra_json) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)";

// The child tables emptied with a kind, each by the column naming its document. Only these
// fixed names ever reach the statement text.
struct ChildTable {
    std::string_view table;
    std::string_view column;
};
constexpr std::array<ChildTable, 4> kChildTables = {{
    {"document_lines", "document_id"},
    {"document_status_history", "document_id"},
    {"document_payments", "document_id"},
    {"document_links", "from_id"},
}};

// A line without extra JSON (`extra` none) stores NULL there.
std::expected<void, CoreError> insert_line(store::Connection& connection,
                                           const types::Id& document_id, const DocumentLine& line,
                                           const std::optional<std::string>& extra) {
    VILO_TRY(connection.execute(kInsertLine, line.id, document_id, line.line_no, line.item_id,
                                line.description, line.qty, line.unit_id, line.unit_factor,
                                line.unit_price, line.line_total, line.unit_cost,
                                line.discount_amount, line.discount_rate, line.tax_class_id,
                                line.tax_amount, line.source_line_id, extra));
    return {};
}

std::expected<DocumentLine, CoreError> line_from_row(const store::Statement& row) {
    DocumentLine line;
    line.id = VILO_TRY(row.column_value<types::Id>(0));
    line.line_no = VILO_TRY(row.column_value<std::int64_t>(1));
    line.item_id = VILO_TRY(row.column_value<std::optional<types::Id>>(2));
    line.description = VILO_TRY(row.column_value<std::string>(3));
    line.qty = VILO_TRY(row.column_value<types::Qty>(4));
    line.unit_id = VILO_TRY(row.column_value<std::optional<types::Id>>(5));
    line.unit_factor = VILO_TRY(row.column_value<std::int64_t>(6));
    line.unit_price = VILO_TRY(row.column_value<types::Money>(7));
    line.line_total = VILO_TRY(row.column_value<types::Money>(8));
    line.unit_cost = VILO_TRY(row.column_value<std::optional<types::Money>>(9));
    line.discount_amount = VILO_TRY(row.column_value<types::Money>(10));
    line.discount_rate = VILO_TRY(row.column_value<types::Rate>(11));
    line.tax_class_id = VILO_TRY(row.column_value<std::optional<types::Id>>(12));
    line.tax_amount = VILO_TRY(row.column_value<types::Money>(13));
    line.source_line_id = VILO_TRY(row.column_value<std::optional<types::Id>>(14));
    return line;
}

std::expected<DocumentPayment, CoreError> payment_from_row(const store::Statement& row) {
    DocumentPayment payment;
    payment.id = VILO_TRY(row.column_value<types::Id>(0));
    payment.method = VILO_TRY(row.column_value<std::string>(1));
    payment.amount = VILO_TRY(row.column_value<types::Money>(2));
    payment.tendered = VILO_TRY(row.column_value<std::optional<types::Money>>(3));
    payment.change = VILO_TRY(row.column_value<std::optional<types::Money>>(4));
    payment.reference = VILO_TRY(row.column_value<std::optional<std::string>>(5));
    payment.provider = VILO_TRY(row.column_value<std::optional<std::string>>(6));
    return payment;
}

std::expected<DocumentHead, CoreError> head_from_row(const types::Id& id,
                                                     const store::Statement& row) {
    DocumentHead head;
    head.id = id;
    head.doc_type = std::string(doc_type_word(VILO_TRY(row.column_value<std::string>(0))));
    head.number = VILO_TRY(row.column_value<std::optional<std::string>>(1)).value_or(std::string());
    head.device_id = VILO_TRY(row.column_value<types::DeviceId>(2));
    head.status = VILO_TRY(row.column_value<std::string>(3));
    head.status_rank = VILO_TRY(row.column_value<std::int64_t>(4));
    head.doc_date = VILO_TRY(row.column_value<std::int64_t>(5));
    head.currency = VILO_TRY(row.column_value<std::string>(6));
    head.total = VILO_TRY(row.column_value<types::Money>(7));
    head.notes = VILO_TRY(row.column_value<std::optional<std::string>>(8));
    head.extra_json = VILO_TRY(row.column_value<std::optional<std::string>>(9));
    head.created_by = VILO_TRY(row.column_value<std::optional<types::Id>>(10));
    head.party_id = VILO_TRY(row.column_value<std::optional<types::Id>>(11));
    head.price_list_id = VILO_TRY(row.column_value<std::optional<types::Id>>(12));
    head.subtotal = VILO_TRY(row.column_value<types::Money>(13));
    head.discount_total = VILO_TRY(row.column_value<types::Money>(14));
    head.tax_total = VILO_TRY(row.column_value<types::Money>(15));
    head.paid_total = VILO_TRY(row.column_value<types::Money>(16));
    head.shift_id = VILO_TRY(row.column_value<std::optional<types::Id>>(17));
    head.cashier_id = VILO_TRY(row.column_value<std::optional<types::Id>>(18));
    return head;
}

}  // namespace

std::expected<bool, CoreError> insert_document_projection(store::Connection& connection,
                                                          const DocumentHead& head,
                                                          std::span<const DocumentLine> lines,
                                                          const types::Hlc& hlc) {
    // The balance of a head that pays more than its total is negative: what was overpaid.
    const types::Money balance = VILO_TRY(head.total.checked_sub(head.paid_total));
    VILO_TRY(connection.execute(
        "INSERT OR IGNORE INTO documents(id, doc_type, number, device_id, status, status_rank, "
        "doc_date, currency, subtotal, total, balance, notes, extra_json, created_by, "
        "version_hlc, party_id, price_list_id, discount_total, tax_total, paid_total, shift_id, "
        "cashier_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, "
        "?16, ?17, ?18, ?19, ?20, ?21, ?22)",
        head.id, head.doc_type, head.number, head.device_id, head.status, head.status_rank,
        head.doc_date, head.currency, head.subtotal, head.total, balance, head.notes,
        head.extra_json, head.created_by, hlc, head.party_id, head.price_list_id,
        head.discount_total, head.tax_total, head.paid_total, head.shift_id, head.cashier_id));
    if (connection.changes() == 0) {
        return false;
    }
    for (const DocumentLine& line : lines) {
        VILO_TRY(insert_line(connection, head.id, line, std::nullopt));
    }
    VILO_TRY(connection.execute(
        "INSERT OR IGNORE INTO document_status_history(document_id, status, hlc, user_id) "
        "VALUES (?1, ?2, ?3, ?4)",
        head.id, head.status, hlc, head.created_by));
    return true;
}

std::expected<void, CoreError> replace_document_lines(
    store::Connection& connection, const types::Id& document_id,
    std::span<const DocumentLine> lines, std::span<const std::optional<std::string>> extras) {
    VILO_TRY(connection.execute("DELETE FROM document_lines WHERE document_id = ?1", document_id));
    const std::optional<std::string> none;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::optional<std::string>& extra = i < extras.size() ? extras[i] : none;
        VILO_TRY(insert_line(connection, document_id, lines[i], extra));
    }
    return {};
}

std::expected<void, CoreError> insert_document_payments(store::Connection& connection,
                                                        const types::Id& document_id,
                                                        std::span<const DocumentPayment> payments,
                                                        const types::Hlc& hlc) {
    for (const DocumentPayment& payment : payments) {
        VILO_TRY(connection.execute(
            "INSERT OR IGNORE INTO document_payments(id, document_id, method, amount, tendered, "
            "change, reference, provider, hlc) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
            payment.id, document_id, payment.method, payment.amount, payment.tendered,
            payment.change, payment.reference, payment.provider, hlc));
    }
    return {};
}

std::expected<bool, CoreError> set_document_status(store::Connection& connection,
                                                   const types::Id& id, std::string_view status,
                                                   std::int64_t status_rank, const types::Hlc& hlc,
                                                   const std::optional<types::Id>& user_id,
                                                   const std::optional<std::string>& reason) {
    VILO_TRY(
        connection.execute("UPDATE documents SET status = ?2, status_rank = ?3, version_hlc = ?4 "
                           "WHERE id = ?1 AND status_rank < ?3",
                           id, status, status_rank, hlc));
    const bool moved = connection.changes() > 0;
    VILO_TRY(connection.execute(
        "INSERT OR IGNORE INTO document_status_history(document_id, status, hlc, user_id, reason) "
        "VALUES (?1, ?2, ?3, ?4, ?5)",
        id, status, hlc, user_id, reason));
    return moved;
}

std::expected<void, CoreError> delete_documents_of_type(store::Connection& connection,
                                                        std::string_view doc_type) {
    for (const ChildTable& child : kChildTables) {
        const std::string sql =
            fmt::format("DELETE FROM {} WHERE {} IN (SELECT id FROM documents WHERE doc_type = ?1)",
                        child.table, child.column);
        VILO_TRY(connection.execute(sql, doc_type));
    }
    VILO_TRY(connection.execute("DELETE FROM documents WHERE doc_type = ?1", doc_type));
    return {};
}

std::expected<std::vector<DocumentLine>, CoreError> load_document_lines(
    store::Connection& connection, const types::Id& document_id) {
    return store::read_rows<CoreError>(
        connection,
        "SELECT id, line_no, item_id, description, qty, unit_id, unit_factor, "
        "unit_price, line_total, unit_cost, discount_amount, discount_rate, "
        "tax_class_id, tax_amount, source_line_id FROM document_lines "
        "WHERE document_id = ?1 ORDER BY line_no",
        line_from_row, document_id);
}

std::expected<std::vector<DocumentPayment>, CoreError> load_document_payments(
    store::Connection& connection, const types::Id& document_id) {
    return store::read_rows<CoreError>(
        connection,
        "SELECT id, method, amount, tendered, change, reference, provider "
        "FROM document_payments WHERE document_id = ?1 ORDER BY hlc, id",
        payment_from_row, document_id);
}

std::expected<std::optional<DocumentHead>, CoreError> read_document_head(
    store::Connection& connection, const types::Id& id) {
    return store::first_row<CoreError>(
        connection,
        "SELECT doc_type, number, device_id, status, status_rank, doc_date, currency, total, "
        "notes, extra_json, created_by, party_id, price_list_id, subtotal, discount_total, "
        "tax_total, paid_total, shift_id, cashier_id FROM documents WHERE id = ?1",
        [&](const store::Statement& row) { return head_from_row(id, row); }, id);
}

}  // namespace vilo::core::doc
