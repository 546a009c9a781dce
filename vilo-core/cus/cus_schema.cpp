// The customers component's migration steps.

#include "vilo-core/cus/cus_schema.h"

#include <string>

namespace vilo::core::cus {

namespace {

constexpr std::string_view kCusV1 = R"sql(
CREATE TABLE parties (
    id BLOB PRIMARY KEY,
    code TEXT,
    kind TEXT NOT NULL,
    name TEXT NOT NULL,
    name_norm TEXT NOT NULL,
    email TEXT,
    address_json TEXT,
    tax_id TEXT,
    notes TEXT,
    tags_json TEXT NOT NULL DEFAULT '[]',
    is_customer INTEGER NOT NULL DEFAULT 0,
    is_supplier INTEGER NOT NULL DEFAULT 0,
    is_system INTEGER NOT NULL DEFAULT 0,
    active INTEGER NOT NULL DEFAULT 1,
    merged_into BLOB REFERENCES parties(id),
    created_hlc BLOB,
    updated_hlc BLOB,
    account_id BLOB
);
CREATE INDEX parties_name_norm ON parties(name_norm);
CREATE INDEX parties_account ON parties(account_id);
CREATE TABLE party_phones (
    party_id BLOB NOT NULL REFERENCES parties(id),
    number_display TEXT NOT NULL,
    number_norm TEXT NOT NULL,
    label TEXT,
    is_primary INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (party_id, number_norm)
);
CREATE INDEX party_phones_norm ON party_phones(number_norm);
CREATE TABLE receivables (
    id BLOB PRIMARY KEY,
    party_id BLOB NOT NULL,
    kind TEXT NOT NULL,
    number TEXT,
    doc_date INTEGER NOT NULL,
    due_date INTEGER NOT NULL,
    amount INTEGER NOT NULL,
    cancelled INTEGER DEFAULT 0,
    open INTEGER NOT NULL,
    hlc BLOB NOT NULL
);
CREATE INDEX receivables_party ON receivables(party_id);
CREATE TABLE credit_sources (
    id BLOB PRIMARY KEY,
    party_id BLOB NOT NULL,
    kind TEXT NOT NULL,
    number TEXT,
    doc_date INTEGER NOT NULL,
    amount INTEGER NOT NULL,
    active INTEGER DEFAULT 1,
    remaining INTEGER NOT NULL,
    hlc BLOB NOT NULL
);
CREATE INDEX credit_sources_party ON credit_sources(party_id);
CREATE TABLE party_ledger_entries (
    id BLOB PRIMARY KEY,
    party_id BLOB NOT NULL,
    role TEXT NOT NULL CHECK (role IN ('customer','supplier')),
    entry_date INTEGER NOT NULL,
    hlc BLOB NOT NULL,
    kind TEXT NOT NULL,
    document_id BLOB,
    debit INTEGER NOT NULL DEFAULT 0,
    credit INTEGER NOT NULL DEFAULT 0,
    description TEXT
);
CREATE INDEX ple_party_date ON party_ledger_entries(party_id, entry_date, hlc);
)sql";

}  // namespace

std::vector<store::Migration> cus_migrations() {
    return {store::Migration{std::string(kCusComponent), 1, std::string(kCusV1)}};
}

void register_cus_component(engine::ComponentRegistry& registry) {
    registry.add_migrations(cus_migrations());
}

}  // namespace vilo::core::cus
