// The documents component's migration steps.

#include "vilo-core/doc/doc_schema.h"

#include <optional>
#include <string>
#include <utility>

#include "vilo-core/engine/rebuild.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/id.h"
#include "vilo-types/try.h"

namespace vilo::core::doc {

namespace {

constexpr std::string_view kDocV1 = R"sql(
CREATE TABLE documents (
    id BLOB PRIMARY KEY,
    doc_type TEXT NOT NULL,
    number TEXT,
    device_id BLOB NOT NULL,
    status TEXT NOT NULL,
    status_rank INTEGER NOT NULL,
    party_id BLOB,
    doc_date INTEGER NOT NULL,
    due_date INTEGER,
    currency TEXT NOT NULL,
    price_list_id BLOB,
    subtotal INTEGER NOT NULL DEFAULT 0,
    discount_total INTEGER NOT NULL DEFAULT 0,
    tax_total INTEGER NOT NULL DEFAULT 0,
    total INTEGER NOT NULL DEFAULT 0,
    paid_total INTEGER NOT NULL DEFAULT 0,
    balance INTEGER NOT NULL DEFAULT 0,
    notes TEXT,
    extra_json TEXT,
    created_by BLOB,
    version_hlc BLOB NOT NULL
);
CREATE INDEX documents_type_date ON documents(doc_type, doc_date);
CREATE INDEX documents_number ON documents(number);
CREATE TABLE document_lines (
    id BLOB PRIMARY KEY,
    document_id BLOB NOT NULL,
    line_no INTEGER NOT NULL,
    item_id BLOB,
    description TEXT NOT NULL,
    qty INTEGER NOT NULL,
    unit_id BLOB,
    unit_factor INTEGER NOT NULL DEFAULT 1000,
    unit_price INTEGER NOT NULL DEFAULT 0,
    discount_amount INTEGER NOT NULL DEFAULT 0,
    discount_rate INTEGER NOT NULL DEFAULT 0,
    tax_class_id BLOB,
    tax_amount INTEGER NOT NULL DEFAULT 0,
    line_total INTEGER NOT NULL DEFAULT 0,
    unit_cost INTEGER,
    extra_json TEXT
);
CREATE INDEX document_lines_doc ON document_lines(document_id, line_no);
CREATE INDEX document_lines_item ON document_lines(item_id);
CREATE TABLE document_status_history (
    document_id BLOB NOT NULL,
    status TEXT NOT NULL,
    hlc BLOB NOT NULL,
    user_id BLOB,
    reason TEXT,
    PRIMARY KEY (document_id, status, hlc)
);
)sql";

constexpr std::string_view kDocV2 = R"sql(
ALTER TABLE documents ADD COLUMN shift_id BLOB;
ALTER TABLE documents ADD COLUMN cashier_id BLOB;
CREATE INDEX documents_shift ON documents(shift_id);
CREATE INDEX documents_party ON documents(party_id);
ALTER TABLE document_lines ADD COLUMN source_line_id BLOB;
CREATE INDEX document_lines_source ON document_lines(source_line_id);
CREATE TABLE document_links (
    from_id BLOB NOT NULL,
    to_id BLOB NOT NULL,
    link_kind TEXT NOT NULL,
    hlc BLOB NOT NULL,
    PRIMARY KEY (from_id, to_id, link_kind)
);
CREATE INDEX document_links_to ON document_links(to_id);
CREATE TABLE document_payments (
    id BLOB PRIMARY KEY,
    document_id BLOB NOT NULL,
    method TEXT NOT NULL,
    amount INTEGER NOT NULL,
    tendered INTEGER,
    change INTEGER,
    reference TEXT,
    provider TEXT,
    hlc BLOB NOT NULL
);
CREATE INDEX document_payments_doc ON document_payments(document_id);
)sql";

constexpr std::string_view kDocumentKeyPrefix = "document:";

// A migration step reports database errors only.
store::SqliteError as_sqlite_error(const engine::CoreError& error) {
    if (const auto* sqlite = error.get_if<engine::CoreError::Sqlite>()) {
        return sqlite->error;
    }
    return store::SqliteError::of(store::DbFailure::Other, error.message());
}

}  // namespace

std::expected<void, store::SqliteError> flag_rebuild_for_parked_documents(store::Transaction& tx) {
    store::Connection& connection = tx.connection();
    const auto keys = VILO_TRY(store::read_rows(
        connection,
        "SELECT DISTINCT entity_key FROM pending_apply WHERE entity_key LIKE 'document:%'",
        [](const store::Statement& row) { return row.column_value<std::string>(0); }));
    for (const std::string& key : keys) {
        auto id = types::parse_id(std::string_view(key).substr(kDocumentKeyPrefix.size()));
        if (!id) {
            continue;
        }
        const auto exists = VILO_TRY(connection.query_value<bool>(
            "SELECT EXISTS(SELECT 1 FROM documents WHERE id = ?1)", *id));
        if (exists.value_or(false)) {
            auto flagged = engine::set_rebuild_flag(connection);
            if (!flagged) {
                return std::unexpected(as_sqlite_error(flagged.error()));
            }
            return {};
        }
    }
    return {};
}

std::vector<store::Migration> doc_migrations() {
    std::vector<store::Migration> steps;
    steps.push_back({std::string(kDocComponent), 1, std::string(kDocV1)});
    steps.push_back({std::string(kDocComponent), 2, std::string(kDocV2)});
    steps.push_back({std::string(kDocComponent), 3,
                     store::MigrationFunction(flag_rebuild_for_parked_documents)});
    return steps;
}

void register_doc_component(engine::ComponentRegistry& registry) {
    registry.add_migrations(doc_migrations());
}

}  // namespace vilo::core::doc
