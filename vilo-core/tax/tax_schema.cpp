// The tax component's migration steps.

#include "vilo-core/tax/tax_schema.h"

#include <string>

#include "vilo-store/transaction.h"
#include "vilo-types/try.h"

namespace vilo::core::tax {

namespace {

constexpr std::string_view kTaxV1 = R"sql(
CREATE TABLE tax_rates (
    id BLOB PRIMARY KEY,
    name TEXT NOT NULL,
    rate INTEGER NOT NULL,
    kind TEXT NOT NULL CHECK (kind IN ('standard','zero','exempt')),
    active INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE tax_classes (
    id BLOB PRIMARY KEY,
    name TEXT NOT NULL,
    rate_ids_json TEXT NOT NULL DEFAULT '[]',
    sort INTEGER NOT NULL,
    active INTEGER NOT NULL DEFAULT 1
);
)sql";

constexpr std::string_view kTaxV3 = R"sql(
ALTER TABLE tax_rates ADD COLUMN hlc BLOB;
ALTER TABLE tax_classes ADD COLUMN hlc BLOB;
)sql";

std::expected<void, store::SqliteError> seed_step(store::Transaction& transaction) {
    return seed_tax_classes(transaction.connection());
}

}  // namespace

std::vector<store::Migration> tax_migrations() {
    const std::string component(kTaxComponent);
    return {
        {component, 1, std::string(kTaxV1)},
        {component, 2, store::MigrationFunction(seed_step)},
        {component, 3, std::string(kTaxV3)},
    };
}

std::expected<void, store::SqliteError> seed_tax_classes(store::Connection& connection) {
    for (const BuiltInClass& builtin : kBuiltInClasses) {
        VILO_TRY(
            connection.execute("INSERT OR IGNORE INTO tax_classes(id, name, sort) "
                               "VALUES (?1, ?2, ?3)",
                               builtin.id, builtin.name, builtin.sort));
    }
    return {};
}

}  // namespace vilo::core::tax
