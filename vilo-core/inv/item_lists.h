// The item reads of the screens: full-text search, the filtered and paged item list, the same
// rows for given ids, an item's stock movements, the duplicate count and the brands.
//
// Search reads at most `kRankedMatches` + 1 matching rows before it ranks: up to that many are
// ranked by bm25 (best first); past it, only the first `kRankedMatches` are taken, shortest
// search text first (bm25's order for a one-word match), then in index order. A one- or
// two-letter query on a large catalogue so stays as cheap as a rare word, on the reader thread
// that every screen shares.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/inv/item_record.h"
#include "vilo-core/perm/actor.h"
#include "vilo-core/stock/movement_list.h"
#include "vilo-store/connection.h"
#include "vilo-store/statement.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"

namespace vilo::core::inv {

inline constexpr std::size_t kRankedMatches = 500;

// Active items matching the text, best first, at most `limit`; empty without a query.
std::expected<std::vector<types::Id>, engine::CoreError> search_items_fts(
    store::Connection& connection, std::string_view text, std::uint32_t limit);

struct ItemListRow {
    types::Id id;
    std::string code;
    std::string name;
    std::optional<std::string> category_name;
    std::string unit_code;
    types::Qty on_hand;
    // Only for users with "inv.cost.view".
    std::optional<types::Money> avg_cost;
    types::Money retail_price;
    bool active = true;
    ItemType item_type = ItemType::Stock;
    std::optional<types::Qty> min_qty;

    friend bool operator==(const ItemListRow&, const ItemListRow&) = default;
};

enum class ItemListStatus : std::uint8_t { All, Low, Out, Inactive, Negative, Duplicates };
enum class ItemListSort : std::uint8_t { Code, Name, OnHand, RetailPrice };

struct ItemListFilter {
    // This category and its direct sub-categories.
    std::optional<types::Id> category_id;
    std::string text;
    ItemListStatus status = ItemListStatus::All;
};

struct ItemListPage {
    std::vector<ItemListRow> rows;
    std::int64_t total = 0;
};

// Needs "inv.item.view"; the total counts every row the filter matches.
std::expected<ItemListPage, engine::CoreError> inv_query_items(
    store::Connection& connection, const perm::Actor& actor, const ItemListFilter& filter,
    ItemListSort sort, bool descending, std::uint64_t offset, std::uint64_t limit);

// The active items among `ids`, in the order of `ids`. Needs "inv.item.view".
std::expected<std::vector<ItemListRow>, engine::CoreError> inv_list_items(
    store::Connection& connection, const perm::Actor& actor, std::span<const types::Id> ids);

// The list's row query over `from_where` ("FROM ... WHERE ...") and `order_limit`.
std::expected<std::vector<ItemListRow>, engine::CoreError> run_item_list_query(
    store::Connection& connection, bool show_cost, std::string_view from_where,
    const store::SqlParams& params, std::string_view order_limit);

enum class MovementSide : std::uint8_t { All, Purchases, Sales };

// The item's page of the stock movement history (which checks "inv.movements.view").
std::expected<stock::MovementPage, engine::CoreError> item_movements(
    store::Connection& connection, const perm::Actor& actor, const types::Id& item_id,
    MovementSide side, std::uint64_t limit, std::uint64_t offset);

// Codes shared by two or more active items (ASCII case ignored) plus barcode texts active on
// two or more active items: groups, not items.
std::expected<std::int64_t, engine::CoreError> count_duplicate_codes(store::Connection& connection);

struct BrandRow {
    types::Id id;
    std::string name;
    bool active = true;
    std::int64_t item_count = 0;

    friend bool operator==(const BrandRow&, const BrandRow&) = default;
};

// Every brand, by name ignoring ASCII case, with its number of active items.
std::expected<std::vector<BrandRow>, engine::CoreError> list_brands(store::Connection& connection);

}  // namespace vilo::core::inv
