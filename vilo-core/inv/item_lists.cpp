// Item search and lists.
#include "vilo-core/inv/item_lists.h"

#include <algorithm>
#include <utility>

#include "vilo-core/inv/category_events.h"
#include "vilo-core/inv/search_text.h"
#include "vilo-core/perm/permission_check.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::inv {

namespace {

using engine::CoreError;

constexpr std::string_view kListFrom =
    "FROM items i JOIN units u ON u.id = i.base_unit_id LEFT JOIN categories c ON c.id = "
    "i.category_id LEFT JOIN stock_balances b ON b.item_id = i.id WHERE ";

constexpr std::string_view kDuplicates =
    "(EXISTS(SELECT 1 FROM items o WHERE o.id <> i.id AND o.active = 1 AND lower(o.code) = "
    "lower(i.code)) OR EXISTS(SELECT 1 FROM item_barcodes b JOIN item_barcodes ob ON ob.code = "
    "b.code AND ob.item_id <> b.item_id AND ob.active = 1 JOIN items oi ON oi.id = ob.item_id AND "
    "oi.active = 1 WHERE b.item_id = i.id AND b.active = 1))";

std::string_view status_condition(ItemListStatus status) {
    switch (status) {
        case ItemListStatus::Low:
            return "i.active = 1 AND i.item_type = 'stock' AND i.min_qty IS NOT NULL AND "
                   "COALESCE(b.on_hand, 0) <= i.min_qty";
        case ItemListStatus::Out:
            return "i.active = 1 AND i.item_type = 'stock' AND COALESCE(b.on_hand, 0) <= 0";
        case ItemListStatus::Inactive:
            return "i.active = 0";
        case ItemListStatus::Negative:
            return "i.active = 1 AND COALESCE(b.on_hand, 0) < 0";
        case ItemListStatus::All:
        case ItemListStatus::Duplicates:
            break;
    }
    return "i.active = 1";
}

std::string_view sort_column(ItemListSort sort) {
    switch (sort) {
        case ItemListSort::Name:
            return "i.name COLLATE NOCASE";
        case ItemListSort::OnHand:
            return "COALESCE(b.on_hand, 0)";
        case ItemListSort::RetailPrice:
            return "i.retail_price";
        case ItemListSort::Code:
            break;
    }
    return "i.code";
}

store::SqlParam blob_of(const types::Id& id) {
    const auto bytes = id.bytes();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::string placeholder(const store::SqlParams& params) {
    std::string text = "?";
    text += std::to_string(params.size());
    return text;
}

std::expected<void, CoreError> require_view(store::Connection& connection,
                                            const perm::Actor& actor) {
    if (!VILO_TRY(perm::check_permission(connection, actor, "inv.item.view"))) {
        return std::unexpected(CoreError::forbidden("inv.item.view"));
    }
    return {};
}

std::expected<types::Id, CoreError> id_of_row(const store::Statement& s) {
    return VILO_TRY(s.column_value<types::Id>(0));
}

}  // namespace

std::expected<std::vector<types::Id>, CoreError> search_items_fts(store::Connection& connection,
                                                                  std::string_view text,
                                                                  std::uint32_t limit) {
    const std::optional<std::string> query = build_fts_query(text);
    if (!query) {
        return std::vector<types::Id>{};
    }
    const auto matches = VILO_TRY(connection.query_value<std::int64_t>(
        "SELECT COUNT(*) FROM (SELECT rowid FROM items_fts WHERE items_fts MATCH ?1 LIMIT ?2)",
        *query, static_cast<std::int64_t>(kRankedMatches + 1)));
    if (matches.value_or(0) <= static_cast<std::int64_t>(kRankedMatches)) {
        return store::read_rows<CoreError>(
            connection,
            "SELECT i.id FROM items_fts f JOIN items i ON i.rowid = f.rowid "
            "WHERE items_fts MATCH ?1 AND i.active = 1 ORDER BY rank LIMIT ?2",
            id_of_row, *query, limit);
    }
    return store::read_rows<CoreError>(
        connection,
        "WITH hits AS (SELECT rowid FROM items_fts WHERE items_fts MATCH ?1 LIMIT ?3) "
        "SELECT i.id FROM hits JOIN items i ON i.rowid = hits.rowid WHERE i.active = 1 "
        "ORDER BY length(i.search_text), i.rowid LIMIT ?2",
        id_of_row, *query, limit, static_cast<std::int64_t>(kRankedMatches));
}

std::expected<std::vector<ItemListRow>, CoreError> run_item_list_query(
    store::Connection& connection, bool show_cost, std::string_view from_where,
    const store::SqlParams& params, std::string_view order_limit) {
    std::string sql =
        "SELECT i.id, i.code, i.name, c.name, u.code, COALESCE(b.on_hand, 0), "
        "COALESCE(b.avg_cost, 0), i.retail_price, i.active, i.item_type, i.min_qty ";
    sql.append(from_where);
    sql.push_back(' ');
    sql.append(order_limit);
    store::Statement statement = VILO_TRY(connection.prepare(sql));
    VILO_TRY(statement.bind_params(params));
    std::vector<ItemListRow> rows;
    while (VILO_TRY(statement.step())) {
        ItemListRow row;
        row.id = VILO_TRY(statement.column_value<types::Id>(0));
        row.code = VILO_TRY(statement.column_value<std::string>(1));
        row.name = VILO_TRY(statement.column_value<std::string>(2));
        row.category_name = VILO_TRY(statement.column_value<std::optional<std::string>>(3));
        row.unit_code = VILO_TRY(statement.column_value<std::string>(4));
        row.on_hand = VILO_TRY(statement.column_value<types::Qty>(5));
        const auto cost = VILO_TRY(statement.column_value<types::Money>(6));
        if (show_cost) {
            row.avg_cost = cost;
        }
        row.retail_price = VILO_TRY(statement.column_value<types::Money>(7));
        row.active = VILO_TRY(statement.column_value<bool>(8));
        row.item_type = item_type_from_text(VILO_TRY(statement.column_value<std::string_view>(9)));
        row.min_qty = VILO_TRY(statement.column_value<std::optional<types::Qty>>(10));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::expected<ItemListPage, CoreError> inv_query_items(store::Connection& connection,
                                                       const perm::Actor& actor,
                                                       const ItemListFilter& filter,
                                                       ItemListSort sort, bool descending,
                                                       std::uint64_t offset, std::uint64_t limit) {
    VILO_TRY(require_view(connection, actor));
    const bool show_cost = VILO_TRY(perm::check_permission(connection, actor, "inv.cost.view"));
    std::string where(status_condition(filter.status));
    store::SqlParams params;
    if (filter.status == ItemListStatus::Duplicates) {
        where += " AND ";
        where += kDuplicates;
    }
    if (filter.category_id) {
        const auto ids = VILO_TRY(category_and_children(connection, *filter.category_id));
        where += " AND i.category_id IN (";
        for (std::size_t i = 0; i < ids.size(); ++i) {
            params.push_back(blob_of(ids[i]));
            where += (i == 0 ? "" : ", ") + placeholder(params);
        }
        where += ")";
    }
    if (const auto query = build_fts_query(filter.text)) {
        params.emplace_back(*query);
        where += " AND i.rowid IN (SELECT rowid FROM items_fts WHERE items_fts MATCH " +
                 placeholder(params) + ")";
    }
    const std::string from_where = std::string(kListFrom) + where;

    ItemListPage page;
    store::Statement count = VILO_TRY(connection.prepare("SELECT COUNT(*) " + from_where));
    VILO_TRY(count.bind_params(params));
    VILO_TRY(count.step());
    page.total = VILO_TRY(count.column_value<std::int64_t>(0));
    const std::string order = "ORDER BY " + std::string(sort_column(sort)) +
                              (descending ? " DESC" : " ASC") + ", i.code LIMIT " +
                              std::to_string(limit) + " OFFSET " + std::to_string(offset);
    page.rows = VILO_TRY(run_item_list_query(connection, show_cost, from_where, params, order));
    return page;
}

std::expected<std::vector<ItemListRow>, CoreError> inv_list_items(store::Connection& connection,
                                                                  const perm::Actor& actor,
                                                                  std::span<const types::Id> ids) {
    VILO_TRY(require_view(connection, actor));
    if (ids.empty()) {
        return std::vector<ItemListRow>{};
    }
    const bool show_cost = VILO_TRY(perm::check_permission(connection, actor, "inv.cost.view"));
    std::string from_where = std::string(kListFrom) + "i.active = 1 AND i.id IN (";
    store::SqlParams params;
    for (const types::Id& id : ids) {
        params.push_back(blob_of(id));
        from_where += (params.size() == 1 ? "" : ", ") + placeholder(params);
    }
    from_where += ")";
    auto rows = VILO_TRY(run_item_list_query(connection, show_cost, from_where, params, ""));
    auto position = [&](const ItemListRow& row) {
        return std::find(ids.begin(), ids.end(), row.id) - ids.begin();
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const ItemListRow& a, const ItemListRow& b) {
        return position(a) < position(b);
    });
    return rows;
}

std::expected<stock::MovementPage, CoreError> item_movements(store::Connection& connection,
                                                             const perm::Actor& actor,
                                                             const types::Id& item_id,
                                                             MovementSide side, std::uint64_t limit,
                                                             std::uint64_t offset) {
    stock::MovementFilter filter;
    filter.item_id = item_id;
    if (side == MovementSide::Purchases) {
        filter.types = {stock::MovementType::Receipt, stock::MovementType::SupplierReturn};
    } else if (side == MovementSide::Sales) {
        filter.types = {stock::MovementType::Sale, stock::MovementType::SaleReturn};
    }
    return stock::list_stock_movements(connection, actor, filter, offset, limit);
}

std::expected<std::int64_t, CoreError> count_duplicate_codes(store::Connection& connection) {
    return VILO_TRY(connection.query_value<std::int64_t>(
                        "SELECT (SELECT COUNT(*) FROM (SELECT 1 FROM items WHERE active = 1 "
                        "GROUP BY lower(code) HAVING COUNT(*) > 1)) + (SELECT COUNT(*) FROM "
                        "(SELECT 1 FROM item_barcodes b JOIN items i ON i.id = b.item_id AND "
                        "i.active = 1 WHERE b.active = 1 GROUP BY b.code "
                        "HAVING COUNT(DISTINCT b.item_id) > 1))"))
        .value_or(0);
}

std::expected<std::vector<BrandRow>, CoreError> list_brands(store::Connection& connection) {
    return store::read_rows<CoreError>(
        connection,
        "SELECT b.id, b.name, b.active, (SELECT COUNT(*) FROM items i WHERE i.brand_id = b.id "
        "AND i.active = 1) FROM brands b ORDER BY b.name COLLATE NOCASE",
        [](const store::Statement& s) -> std::expected<BrandRow, CoreError> {
            return BrandRow{
                VILO_TRY(s.column_value<types::Id>(0)), VILO_TRY(s.column_value<std::string>(1)),
                VILO_TRY(s.column_value<bool>(2)), VILO_TRY(s.column_value<std::int64_t>(3))};
        });
}

}  // namespace vilo::core::inv
