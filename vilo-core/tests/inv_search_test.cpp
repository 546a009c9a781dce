// Item search: the query builder, words of every script found whole, accents ignored, the cap on
// ranked matches, the index kept under the items' rowids (and rebuilt when they moved); the item
// lists with their filters, sorting, paging and costs; duplicates, brands and an item's movements.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "inv_test_support.h"
#include "vilo-core/inv/item_lists.h"
#include "vilo-core/inv/search_text.h"
#include "vilo-core/stock/movement_list.h"
#include "vilo-core/stock/stock_ledger.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::core::inv::testing {
namespace {

using engine::CoreError;

TEST(InvSearchQuery, OneQuotedPrefixTermPerWord) {
    struct Case {
        std::string text;
        std::optional<std::string> query;
    };
    const Case cases[] = {
        {"Cola 1.5L", R"q("cola"* AND "1.5l"*)q"},
        {"Coca-Cola", R"q("coca-cola"*)q"},
        {"-", std::nullopt},
        {"Cola -", R"q("cola"*)q"},
        {" .,; ", std::nullopt},
        {"", std::nullopt},
        {"ÉCLAIR", R"q("éclair"*)q"},
        {"say \"hi\"", R"q("say"* AND """hi"""*)q"},
        {"a\tb\x01"
         "c",
         R"q("a"* AND "b"* AND "c"*)q"},
        {"பால்", R"q("பால்"*)q"},
        {"NEAR(a b)", R"q("near(a"* AND "b)"*)q"},
        {"x* OR y", R"q("x*"* AND "or"* AND "y"*)q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(build_fts_query(c.text), c.query);
    }
}

// A PC with items made by their operations: (code, name) pairs, ids 1, 2, ...
TestPc catalogue(const std::vector<std::pair<std::string, std::string>>& items) {
    TestPc pc = inv_pc();
    std::vector<engine::OpDraft> drafts;
    std::uint64_t n = 1;
    for (const auto& [code, name] : items) {
        drafts.push_back(
            engine::make_draft(kItemCreatedOp, created_record(types::Id(n++), code, name)).value());
    }
    pc.write(std::move(drafts));
    return pc;
}

std::vector<std::uint64_t> search(TestPc& pc, std::string_view text, std::uint32_t limit = 20) {
    const auto ids = search_items_fts(pc.connection, text, limit);
    EXPECT_TRUE(ids) << (ids ? "" : ids.error().message());
    std::vector<std::uint64_t> out;
    for (const types::Id& id : ids.value_or(std::vector<types::Id>{})) {
        out.push_back(static_cast<std::uint64_t>(id.value()));
    }
    return out;
}

TEST(InvSearch, FindsWholeWordsOfEveryScriptAccentsIgnored) {
    TestPc pc = catalogue({{"C-1", "Cafe Noir"},
                           {"C-2", "Cola 1.5L"},
                           {"T-1", "பால்"},
                           {"T-2", "பெல்ட்"},
                           {"S-1", "කිරි පැකට්"},
                           {"X-1", "Crème brûlée"},
                           {"X-2", "Old stock"}});
    ASSERT_TRUE(inv_set_item_active(*pc.engine, pc.connection, as(kOwner), types::Id(7), false));
    struct Case {
        std::string text;
        std::vector<std::uint64_t> ids;
    };
    const Case cases[] = {
        {"café", {1}},    {"CAFE noir", {1}},    {"Cola 1.5L", {2}}, {"cola 1.5", {2}},
        {"cola 15l", {}}, {"பால்", {3}},          {"பெ", {4}},        {"කිරි", {5}},
        {"පැක", {5}},     {"creme brulee", {6}}, {"-", {}},          {"Cola -", {2}},
        {"old", {}},      {"c-1", {1}},          {"   ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(search(pc, c.text), c.ids);
    }
}

TEST(InvSearch, TheIndexHoldsWholeTamilAndSinhalaWords) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("vilo-inv-vocab-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "vilo.db";
    {
        auto c = store::open_writer_connection(path).value();
        ASSERT_TRUE(
            store::run_component_migrations(c, engine::testing::program_registry().migrations()));
        auto tx = store::Transaction::begin(c);
        auto ctx = engine::testing::test_context(c);
        for (const auto& [id, name] :
             std::vector<std::pair<int, std::string>>{{1, "பால் பெல்ட்"}, {2, "කිරි පැකට්"}}) {
            ASSERT_TRUE(
                c.execute("INSERT INTO items(id, code, name, search_text, item_type, tax_class_id, "
                          "base_unit_id, retail_price, currency, created_hlc, updated_hlc) VALUES "
                          "(?1, 'X', ?2, '', 'stock', x'00', x'00', 1, 'LKR', x'00', x'00')",
                          types::Id(static_cast<std::uint64_t>(id)), name));
            ASSERT_TRUE(
                refresh_item_search_text(ctx, types::Id(static_cast<std::uint64_t>(id)), true));
        }
        ASSERT_TRUE(tx->commit());
    }
    const auto vocab = test_tools::run_command(
        "sqlite3 '" + path.string() +
        "' \"CREATE VIRTUAL TABLE temp.v USING fts5vocab(main, 'items_fts', 'row'); "
        "SELECT term FROM v WHERE length(term) > 1 ORDER BY term;\"");
    std::filesystem::remove_all(dir);
    ASSERT_EQ(vocab.exit_code, 0) << vocab.output;
    EXPECT_EQ(vocab.output, "பால்\nபெல்ட்\nකිරි\nපැකට්\n");
}

TEST(InvSearch, ManyMatchesAreCappedAndOrderedByLength) {
    std::vector<std::pair<std::string, std::string>> items;
    // 600 items whose automatic codes all start with "itm"; the name length falls, then rises.
    for (int i = 1; i <= 600; ++i) {
        items.emplace_back("ITM-" + std::to_string(i),
                           std::string(static_cast<std::size_t>(1 + (i * 37) % 50), 'q'));
    }
    items.emplace_back("RARE", "tea");
    items.emplace_back("RARE2", "green tea with mint");
    items.emplace_back("RARE3", "green tea");
    TestPc pc = catalogue(items);
    // Few matches: bm25, the shortest text first for one word.
    EXPECT_EQ(search(pc, "tea"), (std::vector<std::uint64_t>{601, 603, 602}));
    // Past the cap: the first 500 matches only, by text length, then rowid.
    const auto capped = search(pc, "it", 20);
    ASSERT_EQ(capped.size(), 20U);
    for (std::uint64_t id : capped) {
        EXPECT_LE(id, 500U);
    }
    std::vector<std::uint64_t> expected;
    for (std::size_t length = 0; expected.size() < 20; ++length) {
        for (std::uint64_t i = 1; i <= 500 && expected.size() < 20; ++i) {
            const std::size_t text = ("itm-" + std::to_string(i)).size() + 1 + 1 + (i * 37) % 50;
            if (text == length) {
                expected.push_back(i);
            }
        }
    }
    EXPECT_EQ(capped, expected);
}

TEST(InvSearch, TheIndexFollowsItemsByRowidAndIsRebuiltWhenKeysMoved) {
    TestPc pc = catalogue({{"A-1", "apple"}, {"B-1", "banana"}, {"C-1", "cherry"}});
    auto rename = [&](std::uint64_t id, std::string name, std::uint64_t wall) {
        records::ItemFields fields;
        fields.name = std::move(name);
        ASSERT_TRUE(
            apply(pc, op_at(kItemUpdatedOp,
                            records::ItemUpdated{types::Id(id), fields, std::nullopt}, wall)));
    };
    rename(1, "apricot", 10);
    EXPECT_EQ(search(pc, "apple"), std::vector<std::uint64_t>{});
    EXPECT_EQ(search(pc, "apricot"), std::vector<std::uint64_t>{1});
    const std::string in_step =
        "SELECT COUNT(*) FROM items_fts f JOIN items i ON i.rowid = f.rowid AND i.id = f.item_id "
        "AND i.search_text = f.search_text";
    // Keys that moved (as a VACUUM may renumber `items`): the index row at the item's rowid holds
    // another item, or none.
    ASSERT_TRUE(pc.connection.exec(
        "CREATE TEMP TABLE moved AS SELECT rowid AS r, item_id, search_text FROM items_fts; "
        "DELETE FROM items_fts; "
        "INSERT INTO items_fts(rowid, item_id, search_text) "
        "SELECT CASE r WHEN 1 THEN 2 WHEN 2 THEN 1 ELSE 99 END, item_id, search_text FROM moved;"));
    rename(1, "avocado", 20);
    EXPECT_EQ(count(pc.connection, in_step), 3);
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM items_fts"), 3);
    ASSERT_TRUE(pc.connection.exec("UPDATE items_fts SET rowid = 77 WHERE rowid = 3;"));
    rename(3, "cranberry", 30);
    EXPECT_EQ(count(pc.connection, in_step), 3);
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM items_fts"), 3);
    EXPECT_EQ(search(pc, "avocado"), std::vector<std::uint64_t>{1});
    EXPECT_EQ(search(pc, "cherry"), std::vector<std::uint64_t>{});
    EXPECT_EQ(search(pc, "cranberry"), std::vector<std::uint64_t>{3});
}

// Rows of a list as "code" texts.
std::vector<std::string> codes(const std::vector<ItemListRow>& rows) {
    std::vector<std::string> out;
    for (const ItemListRow& row : rows) {
        out.push_back(row.code);
    }
    return out;
}

struct ListShop {
    TestPc pc = inv_pc();
    types::Id kViewer{105};

    ListShop() {
        store::Connection& c = pc.connection;
        EXPECT_TRUE(c.execute("INSERT INTO roles(id, name) VALUES (?1, 'Viewer')", types::Id(51)));
        EXPECT_TRUE(
            c.execute("INSERT INTO role_permissions(role_id, permission_key, flag, hlc) "
                      "VALUES (?1, 'inv.movements.view', 1, zeroblob(44))",
                      types::Id(51)));
        core::testing::insert_user(c, {kViewer, types::Id(51), "Viewer"});
        EXPECT_TRUE(c.exec(
            "INSERT INTO categories(id, parent_id, code, name) VALUES "
            "(x'000000000000000000000000000000C1', NULL, 'DRK', 'Drinks'), "
            "(x'000000000000000000000000000000C2', x'000000000000000000000000000000C1', 'JCE', "
            "'Juice'), (x'000000000000000000000000000000C3', NULL, 'FOD', 'Food');"
            "INSERT INTO brands(id, name, active) VALUES "
            "(x'000000000000000000000000000000B1', 'zeta', 1), "
            "(x'000000000000000000000000000000B2', 'Alpha', 0);"));
    }

    types::Id item(std::string code, std::string name, std::optional<std::int64_t> min,
                   std::optional<std::int64_t> on_hand, ItemType type = ItemType::Stock,
                   std::optional<std::uint64_t> category = std::nullopt) {
        NewItem item = new_item(std::move(name), std::move(code));
        item.item_type = type;
        if (min) {
            item.min_qty = types::Qty(*min);
        }
        if (category) {
            item.category_id = types::Id(*category);
        }
        const types::Id id = create(pc, item);
        if (on_hand) {
            EXPECT_TRUE(pc.connection.execute(
                "INSERT INTO stock_balances(item_id, location_id, on_hand, value_at_cost, "
                "avg_cost, last_movement_hlc) VALUES (?1, ?2, ?3, 0, 777, x'00')",
                id, types::Id(3001), *on_hand));
        }
        return id;
    }

    std::vector<std::string> list(ItemListFilter filter, ItemListSort sort = ItemListSort::Code,
                                  bool descending = false) {
        const auto page =
            inv_query_items(pc.connection, as(kOwner), filter, sort, descending, 0, 50);
        EXPECT_TRUE(page);
        if (!page) {
            return {};
        }
        EXPECT_EQ(page->total, static_cast<std::int64_t>(page->rows.size()));
        return codes(page->rows);
    }
};

TEST(InvLists, StatusFiltersSortsAndCategories) {
    ListShop shop;
    shop.item("A5", "apple", 5000, 5000);
    shop.item("B0", "Banana", 0, std::nullopt, ItemType::Stock, 0xC2);
    shop.item("S5", "service", 5000, std::nullopt, ItemType::Service, 0xC1);
    shop.item("N1", "banana", std::nullopt, -1000);
    shop.item("P9", "Cherry", 1000, 9000, ItemType::Stock, 0xC3);
    const types::Id old = shop.item("X1", "old", std::nullopt, std::nullopt);
    ASSERT_TRUE(inv_set_item_active(*shop.pc.engine, shop.pc.connection, as(kOwner), old, false));
    auto with = [](ItemListStatus status) { return ItemListFilter{std::nullopt, "", status}; };
    using V = std::vector<std::string>;
    EXPECT_EQ(shop.list(with(ItemListStatus::All)), (V{"A5", "B0", "N1", "P9", "S5"}));
    EXPECT_EQ(shop.list(with(ItemListStatus::Low)), (V{"A5", "B0"}));
    EXPECT_EQ(shop.list(with(ItemListStatus::Out)), (V{"B0", "N1"}));
    EXPECT_EQ(shop.list(with(ItemListStatus::Negative)), (V{"N1"}));
    EXPECT_EQ(shop.list(with(ItemListStatus::Inactive)), (V{"X1"}));
    EXPECT_EQ(shop.list(with(ItemListStatus::All), ItemListSort::Name),
              (V{"A5", "B0", "N1", "P9", "S5"}));
    EXPECT_EQ(shop.list(with(ItemListStatus::All), ItemListSort::Name, true),
              (V{"S5", "P9", "B0", "N1", "A5"}));
    EXPECT_EQ(shop.list(with(ItemListStatus::All), ItemListSort::OnHand),
              (V{"N1", "B0", "S5", "A5", "P9"}));
    EXPECT_EQ(shop.list({types::Id(0xC1), "", ItemListStatus::All}), (V{"B0", "S5"}));
    EXPECT_EQ(shop.list({types::Id(0xC9), "", ItemListStatus::All}), V{});
    EXPECT_EQ(shop.list({std::nullopt, "BAN", ItemListStatus::All}), (V{"B0", "N1"}));
    EXPECT_EQ(shop.list({std::nullopt, " - ", ItemListStatus::Low}), (V{"A5", "B0"}));

    // A page and the total; costs only for users who may see them.
    const auto page = inv_query_items(shop.pc.connection, as(kOwner), with(ItemListStatus::All),
                                      ItemListSort::Code, false, 1, 2);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->total, 5);
    EXPECT_EQ(codes(page->rows), (V{"B0", "N1"}));
    EXPECT_EQ(page->rows[0].category_name, "Juice");
    EXPECT_EQ(page->rows[0].on_hand, types::Qty(0));
    EXPECT_EQ(page->rows[0].avg_cost, types::Money(0));
    EXPECT_EQ(page->rows[1].avg_cost, types::Money(777));
    EXPECT_EQ(page->rows[1].category_name, std::nullopt);
    const auto hidden = inv_query_items(shop.pc.connection, as(kClerk), with(ItemListStatus::All),
                                        ItemListSort::Code, false, 0, 10);
    ASSERT_TRUE(hidden);
    for (const ItemListRow& row : hidden->rows) {
        EXPECT_EQ(row.avg_cost, std::nullopt);
    }
    EXPECT_EQ(inv_query_items(shop.pc.connection, as(shop.kViewer), with(ItemListStatus::All),
                              ItemListSort::Code, false, 0, 10),
              std::unexpected(CoreError::forbidden("inv.item.view")));
}

TEST(InvLists, RowsForIdsDuplicatesAndBrands) {
    ListShop shop;
    const types::Id a = shop.item("ABC-1", "a", std::nullopt, std::nullopt);
    // Received from other PCs: the command refuses a code another active item has.
    const types::Id b(2);
    ASSERT_TRUE(apply(shop.pc, op_at(kItemCreatedOp, created_record(b, "abc-1", "b"), 1)));
    ASSERT_TRUE(
        apply(shop.pc, op_at(kItemCreatedOp, created_record(types::Id(3), "Abc-1", "c"), 1)));
    const types::Id d = shop.item("D", "d", std::nullopt, std::nullopt);
    const types::Id e = shop.item("E", "e", std::nullopt, std::nullopt);
    const types::Id f = shop.item("F", "f", std::nullopt, std::nullopt);
    add_barcode(shop.pc, d, "555");
    add_barcode(shop.pc, e, "555");
    add_barcode(shop.pc, f, "666");
    const types::Id g = shop.item("G", "g", std::nullopt, std::nullopt);
    add_barcode(shop.pc, g, "666");
    ASSERT_TRUE(inv_set_item_active(*shop.pc.engine, shop.pc.connection, as(kOwner), g, false));
    EXPECT_EQ(count_duplicate_codes(shop.pc.connection), 2);
    EXPECT_EQ(shop.list({std::nullopt, "", ItemListStatus::Duplicates}),
              (std::vector<std::string>{"ABC-1", "Abc-1", "D", "E", "abc-1"}));

    const std::vector<types::Id> ids{e, a, g, types::Id(404), b};
    const auto rows = inv_list_items(shop.pc.connection, as(kOwner), ids);
    ASSERT_TRUE(rows);
    EXPECT_EQ(codes(*rows), (std::vector<std::string>{"E", "ABC-1", "abc-1"}));
    EXPECT_TRUE(inv_list_items(shop.pc.connection, as(kOwner), {})->empty());
    EXPECT_EQ(inv_list_items(shop.pc.connection, as(shop.kViewer), ids),
              std::unexpected(CoreError::forbidden("inv.item.view")));

    records::ItemFields brand;
    brand.brand_id = types::Id(0xB1);
    ASSERT_TRUE(inv_update_item(*shop.pc.engine, shop.pc.connection, as(kOwner), d,
                                load(shop.pc, d).updated_hlc, brand));
    const auto brands = list_brands(shop.pc.connection);
    ASSERT_TRUE(brands);
    EXPECT_EQ(*brands, (std::vector<BrandRow>{{types::Id(0xB2), "Alpha", false, 0},
                                              {types::Id(0xB1), "zeta", true, 1}}));
}

TEST(InvLists, AnItemsMovementsCarryTheirRunningBalance) {
    ListShop shop;
    const types::Id tea = shop.item("TEA", "Tea", std::nullopt, std::nullopt);
    const types::Id cola = shop.item("COLA", "Cola", std::nullopt, std::nullopt);
    struct Move {
        std::uint64_t id;
        types::Id item;
        std::int64_t qty;
        const char* type;
        std::uint64_t wall;
    };
    for (const Move& m : {Move{1, tea, 10'000, "receipt", 10}, Move{2, tea, -3'000, "sale", 20},
                          Move{3, cola, 5'000, "receipt", 20}, Move{5, tea, 4'000, "receipt", 30},
                          Move{4, tea, -1'000, "sale_return", 30}}) {
        ASSERT_TRUE(shop.pc.connection.execute(
            "INSERT INTO stock_movements(id, item_id, location_id, qty_delta, unit_cost, "
            "movement_type, hlc, device_id) VALUES (?1, ?2, ?3, ?4, 250, ?5, ?6, zeroblob(32))",
            types::Id(m.id), m.item, types::Id(3001), m.qty, std::string(m.type),
            types::Hlc{m.wall, 0, {}}));
    }
    auto page = [&](const types::Id& user, MovementSide side) {
        return item_movements(shop.pc.connection, as(user), tea, side, 10, 0);
    };
    const auto all = page(kOwner, MovementSide::All);
    ASSERT_TRUE(all) << all.error().message();
    EXPECT_EQ(all->total, 4U);
    std::vector<std::string> seen;
    for (const auto& row : all->rows) {
        seen.push_back(std::to_string(static_cast<std::uint64_t>(row.id.value())) + ":" +
                       std::to_string(row.balance.raw()));
    }
    // Equal clocks: the larger id first; balances summed in (clock, id) order.
    EXPECT_EQ(seen, (std::vector<std::string>{"5:10000", "4:6000", "2:7000", "1:10000"}));
    const auto purchases = page(shop.kViewer, MovementSide::Purchases);
    ASSERT_TRUE(purchases);
    ASSERT_EQ(purchases->rows.size(), 2U);
    EXPECT_EQ(purchases->rows[0].balance, types::Qty(10'000));
    EXPECT_EQ(purchases->rows[0].unit_cost, std::nullopt);
    EXPECT_EQ(purchases->rows[0].code, "TEA");
    EXPECT_EQ(page(kOwner, MovementSide::Sales)->rows.at(0).unit_cost, types::Money(250));
    EXPECT_EQ(page(kClerk, MovementSide::All),
              std::unexpected(CoreError::forbidden("inv.movements.view")));
    stock::MovementFilter empty;
    empty.from_ms = 20;
    empty.to_ms = 20;
    EXPECT_EQ(stock::list_stock_movements(shop.pc.connection, as(kOwner), empty, 0, 10)->total, 0U);
    EXPECT_EQ(stock::stock_balance_or_zero(shop.pc.connection, tea),
              (stock::StockFigures{std::nullopt, types::Qty(0), types::Money(0), types::Money(0)}));
}

}  // namespace
}  // namespace vilo::core::inv::testing
