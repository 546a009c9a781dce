// The inventory component's tables: migration steps "inv" 1 to 8.
//
// 1 creates the item master (`categories`, `brands`, `units`, `items`, the search index
// `items_fts`, `item_units`, `item_barcodes`, their last-writer-wins side tables), the label
// queue, the bulk price change log and the view `v_low_stock`; 2 seeds the fourteen built-in
// units; 3 indexes item codes by `lower(code)`; 4 gives each item unit a price clock of its
// own; 5 adds photo sizes and the photo log; 6 and 7 the stock take tables; 8 the batch ledger
// and its balance views. The views over `stock_movements` and `stock_balances` need the stock
// component's tables, which are registered (and so created) earlier. The component name and
// its versions belong to the database format.
//
// `items_fts` is an ordinary FTS5 table whose rows carry the rowid of their `items` row, so
// an item's index row is found and replaced by key. Its tokenizer keeps letters, numbers,
// private-use characters and marks inside words: without the marks, the vowel signs and
// viramas of Tamil and Sinhala would split every word into its consonants.
#pragma once

#include <array>
#include <expected>
#include <string_view>
#include <vector>

#include "vilo-store/connection.h"
#include "vilo-store/migrations.h"
#include "vilo-store/store_error.h"
#include "vilo-types/id.h"

namespace vilo::core::inv {

inline constexpr std::string_view kInvComponent = "inv";

struct BuiltInUnit {
    types::Id id;
    std::string_view code;
    std::string_view name;
    bool allows_decimal;
};

// Ids 1001 to 1014, the same on every PC.
extern const std::array<BuiltInUnit, 14> kBuiltInUnits;

// Units with ids below this are built in: a rebuild keeps them.
inline constexpr types::Uint128 kFirstEventUnitId = 1100;

std::vector<store::Migration> inv_migrations();

// Inserts each built-in unit that is missing; existing rows are left as they are.
std::expected<void, store::SqliteError> seed_units(store::Connection& connection);

}  // namespace vilo::core::inv
