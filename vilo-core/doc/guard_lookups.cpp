// Document guard lookups.

#include "vilo-core/doc/guard_lookups.h"

#include <cstdint>

namespace vilo::core::doc {

std::expected<std::optional<DocumentLineRef>, CoreError> document_line_of_type(
    store::Connection& connection, const types::Id& line_id, std::string_view doc_type) {
    store::Statement statement = VILO_TRY(connection.prepare(
        "SELECT dl.item_id, dl.extra_json, d.party_id, d.status FROM document_lines dl\n"
        "                     JOIN documents d ON d.id = dl.document_id WHERE dl.id = ?1 AND "
        "d.doc_type = ?2"));
    VILO_TRY(statement.bind_all(line_id, doc_type));
    if (!VILO_TRY(statement.step())) {
        return std::optional<DocumentLineRef>();
    }
    DocumentLineRef line;
    line.item_id = VILO_TRY(statement.column_value<types::Id>(0));
    line.extra_json = VILO_TRY(statement.column_value<std::string>(1));
    line.party_id = VILO_TRY(statement.column_value<std::optional<types::Id>>(2));
    line.status = VILO_TRY(statement.column_value<std::string>(3));
    return std::optional<DocumentLineRef>(std::move(line));
}

std::expected<std::optional<types::Money>, CoreError> document_total(store::Connection& connection,
                                                                     const types::Id& document_id) {
    const auto total = VILO_TRY(connection.query_value<std::int64_t>(
        "SELECT total FROM documents WHERE id = ?1", document_id));
    if (!total) {
        return std::optional<types::Money>();
    }
    return std::optional<types::Money>(types::Money(*total));
}

}  // namespace vilo::core::doc
