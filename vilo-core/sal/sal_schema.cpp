// The "sal" migrations.

#include "vilo-core/sal/sal_schema.h"

#include <string>

namespace vilo::core::sal {

namespace {

constexpr std::string_view kSalV1 = R"sql(
ALTER TABLE documents ADD COLUMN salesperson_id BLOB;
ALTER TABLE documents ADD COLUMN valid_until INTEGER;
ALTER TABLE documents ADD COLUMN root_id BLOB;
CREATE INDEX documents_type_status_date ON documents(doc_type, status, doc_date);
CREATE INDEX documents_party_type ON documents(party_id, doc_type);
CREATE INDEX documents_salesperson ON documents(salesperson_id);
ALTER TABLE document_links ADD COLUMN line_map_json TEXT;
CREATE TABLE sales_line_progress (
    source_line_id BLOB PRIMARY KEY,
    converted_qty INTEGER NOT NULL,
    delivered_qty INTEGER NOT NULL,
    invoiced_qty INTEGER NOT NULL,
    credited_qty INTEGER NOT NULL
);
CREATE TABLE sales_draft_lww (
    entity_id BLOB,
    field TEXT,
    hlc BLOB,
    PRIMARY KEY (entity_id, field)
);
CREATE TABLE sales_line_sets (
    document_id BLOB NOT NULL,
    hlc BLOB NOT NULL,
    base_hlc BLOB,
    PRIMARY KEY (document_id, hlc)
);
CREATE TABLE sales_outward (
    document_id BLOB NOT NULL,
    hlc BLOB NOT NULL,
    device_id BLOB NOT NULL,
    seq INTEGER NOT NULL,
    PRIMARY KEY (document_id, hlc)
);
CREATE TABLE quotation_revision_conflicts (
    root_id BLOB PRIMARY KEY,
    detected_hlc BLOB
);
CREATE TABLE sales_terms_templates (
    doc_type TEXT PRIMARY KEY,
    text TEXT NOT NULL,
    hlc BLOB
);
)sql";

constexpr std::string_view kSalV2 = R"sql(
CREATE TABLE sales_cancels (
    document_id BLOB NOT NULL,
    hlc BLOB NOT NULL,
    device_id BLOB NOT NULL,
    seq INTEGER NOT NULL,
    PRIMARY KEY (document_id, hlc)
);
)sql";

constexpr std::string_view kSalV3 = R"sql(
CREATE TABLE sales_draft_cancels (
    document_id BLOB PRIMARY KEY
);
)sql";

}  // namespace

std::vector<store::Migration> sal_migrations() {
    std::vector<store::Migration> steps;
    steps.push_back({std::string(kSalComponent), 1, std::string(kSalV1)});
    steps.push_back({std::string(kSalComponent), 2, std::string(kSalV2)});
    steps.push_back({std::string(kSalComponent), 3, std::string(kSalV3)});
    return steps;
}

}  // namespace vilo::core::sal
