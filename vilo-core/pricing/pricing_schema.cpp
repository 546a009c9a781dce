// The "pricing" migrations.

#include "vilo-core/pricing/pricing_schema.h"

#include <string>

namespace vilo::core::pricing {

namespace {

constexpr std::string_view kPricingV1 = R"sql(
CREATE TABLE price_lists (
    id BLOB PRIMARY KEY,
    name TEXT NOT NULL,
    kind TEXT NOT NULL,
    is_default INTEGER NOT NULL,
    rule_kind TEXT NOT NULL,
    rule_pct INTEGER,
    rounding TEXT NOT NULL,
    effective_from INTEGER,
    effective_to INTEGER,
    active INTEGER NOT NULL
);
CREATE TABLE price_list_items (
    price_list_id BLOB,
    item_id BLOB,
    unit_id BLOB,
    price INTEGER NOT NULL,
    hlc BLOB,
    PRIMARY KEY (price_list_id, item_id, unit_id)
);
CREATE TABLE price_list_items_lww (
    entity_id BLOB,
    field TEXT,
    hlc BLOB,
    PRIMARY KEY (entity_id, field)
);
)sql";

constexpr std::string_view kPricingV3 = R"sql(
CREATE TABLE price_list_category_rules (
    price_list_id BLOB NOT NULL,
    category_id BLOB NOT NULL,
    pct_off INTEGER NOT NULL,
    hlc BLOB,
    PRIMARY KEY (price_list_id, category_id)
);
)sql";

}  // namespace

std::expected<void, store::SqliteError> seed_retail_price_list(store::Transaction& tx) {
    return tx.connection().execute(
        "INSERT OR IGNORE INTO price_lists(id, name, kind, is_default, rule_kind, rounding, "
        "active) VALUES (?1, 'Retail', 'retail', 1, 'fixed', 'none', 1)",
        retail_price_list_id);
}

std::vector<store::Migration> pricing_migrations() {
    std::vector<store::Migration> steps;
    steps.push_back({std::string(kPricingComponent), 1, std::string(kPricingV1)});
    steps.push_back(
        {std::string(kPricingComponent), 2, store::MigrationFunction(&seed_retail_price_list)});
    steps.push_back({std::string(kPricingComponent), 3, std::string(kPricingV3)});
    return steps;
}

void register_pricing_component(engine::ComponentRegistry& registry) {
    registry.add_migrations(pricing_migrations());
}

}  // namespace vilo::core::pricing
