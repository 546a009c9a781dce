// The price lists' tables: migration steps "pricing" 1 to 3.
//
// `price_lists` holds one row per list (the built-in Retail list has a fixed id on every PC),
// `price_list_items` a list's own price per item and unit, `price_list_items_lww` the clocks by
// which replicated changes merge, and `price_list_category_rules` the percentages off retail per
// category. The component name "pricing" and its versions belong to the database format.
#pragma once

#include <expected>
#include <string_view>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-store/migrations.h"
#include "vilo-store/store_error.h"
#include "vilo-store/transaction.h"
#include "vilo-types/id.h"

namespace vilo::core::pricing {

inline constexpr std::string_view kPricingComponent = "pricing";

// The Retail list: all zero bytes but the last two, 0x13 0x89 (5001).
inline constexpr types::Id retail_price_list_id{5001};

// Step 2: inserts the Retail list unless it is there.
std::expected<void, store::SqliteError> seed_retail_price_list(store::Transaction& tx);

// "pricing" 1, 2 and 3, in that order.
std::vector<store::Migration> pricing_migrations();

// The migrations. The price list kinds and their projection join them when they are built.
void register_pricing_component(engine::ComponentRegistry& registry);

}  // namespace vilo::core::pricing
