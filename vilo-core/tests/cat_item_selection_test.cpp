// The item selection of catalogues: the order items are collected in and the reasons they are
// left out, each row's units and prices (price lists, tax shown in or out), badges and alternate
// names, the row limits, and the editor's preview; all of it reads without writing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inv_test_support.h"
#include "sys_test_support.h"
#include "vilo-core/cat/item_selection.h"
#include "vilo-core/inv/category_commands.h"
#include "vilo-core/pricing/pricing_schema.h"

namespace vilo::core::cat {
namespace {

using engine::CoreError;
using inv::testing::as;
using inv::testing::kBox;
using inv::testing::kCashier;
using inv::testing::kOwner;
using inv::testing::kPack;
using inv::testing::TestPc;
namespace rec = records;

constexpr std::int64_t kAt = 1'700'000'000'000;

// Drinks with its sub-category Juice, and Snacks; the brand Acme. Items by code: B10 Banana
// juice and B9 apple juice (Acme) in Juice; C1 Cola (Acme, by the box of 6 at 50.00 and by an
// unpriced pack of 12), K1 a kit of an unknown type, V1 a delivery service and X1 an inactive
// Old cola in Drinks; S1 Chips and Z1 a free sample (sold by the box at 1.00) in Snacks; T1
// Tonic at 11.50 in no category.
struct Shop {
    TestPc pc = inv::testing::inv_pc();
    types::Id drinks, juice, snacks, acme;
    types::Id banana, apple, cola, kit, delivery, old_cola, chips, sample, tonic;

    Shop() {
        drinks = inv::testing::make_category(pc, "D", "Drinks");
        juice = inv::testing::make_category(pc, "J", "Juice", drinks);
        snacks = inv::testing::make_category(pc, "S", "Snacks");
        acme = inv::create_brand(*pc.engine, pc.connection, as(kOwner), "Acme").value();
        banana = item("B10", "Banana juice", 500, juice);
        apple = item("B9", "apple juice", 400, juice, acme);
        cola = item("C1", "Cola", 999, drinks, acme);
        inv::testing::set_unit(pc, cola, kBox, 6000, 5000);
        inv::testing::set_unit(pc, cola, kPack, 12000);
        kit = item("K1", "Kit", 700, drinks);
        EXPECT_TRUE(pc.connection.execute("UPDATE items SET item_type = 'kit' WHERE id = ?1", kit));
        inv::NewItem service = inv::testing::new_item("Delivery", "V1");
        service.item_type = inv::ItemType::Service;
        service.category_id = drinks;
        delivery = inv::testing::create(pc, service);
        old_cola = item("X1", "Old cola", 800, drinks);
        EXPECT_TRUE(
            inv::inv_set_item_active(*pc.engine, pc.connection, as(kOwner), old_cola, false));
        chips = item("S1", "Chips", 300, snacks);
        sample = item("Z1", "Sample", 0, snacks);
        inv::testing::set_unit(pc, sample, kBox, 6000, 100);
        tonic = item("T1", "Tonic", 1150, std::nullopt);
    }

    types::Id item(std::string code, std::string name, std::int64_t price,
                   std::optional<types::Id> category, std::optional<types::Id> brand = {}) {
        inv::NewItem item = inv::testing::new_item(std::move(name), std::move(code));
        item.retail_price = types::Money(price);
        item.category_id = category;
        item.brand_id = brand;
        return inv::testing::create(pc, item);
    }

    void on_hand(const types::Id& item, std::int64_t qty) {
        EXPECT_TRUE(pc.connection.execute(
            "INSERT INTO stock_balances(item_id, location_id, on_hand, value_at_cost, avg_cost, "
            "last_movement_hlc) VALUES (?1, ?2, ?3, 0, 0, zeroblob(44))",
            item, types::Id(3001), qty));
    }
};

CatalogueDefinition definition(rec::Selection selection, rec::SortBy sort = rec::sort_by::Code{}) {
    CatalogueDefinition out;
    out.price_list_id = pricing::retail_price_list_id;
    out.selection = std::move(selection);
    out.sort = std::move(sort);
    return out;
}

std::vector<std::string> codes_of(const std::vector<rec::PubRow>& rows) {
    std::vector<std::string> out;
    for (const rec::PubRow& row : rows)
        out.push_back(std::to_string(row.row_index) + " " + row.code);
    return out;
}

// "code unit:price/basis ..." for every row.
std::vector<std::string> units_of(const std::vector<rec::PubRow>& rows) {
    std::vector<std::string> out;
    for (const rec::PubRow& row : rows) {
        std::string text = row.code;
        for (const rec::PubUnit& unit : row.units) {
            text += " " + unit.unit_code + ":" + std::to_string(unit.price.raw()) + "/" +
                    (unit.basis_price ? std::to_string(unit.basis_price->raw()) : "-");
        }
        out.push_back(text);
    }
    return out;
}

TEST(CatItemSelection, CollectsCategoriesThenBrandsThenItemsOnceWithReasonsLeftOut) {
    Shop shop;
    rec::Selection selection;
    selection.category_ids = {shop.drinks, shop.juice};
    selection.include_subcategories = true;
    selection.brand_ids = {shop.acme};
    selection.item_ids = {shop.chips, types::Id(404), shop.cola};
    selection.exclude_item_ids = {shop.banana};
    ASSERT_TRUE(shop.pc.connection.exec("PRAGMA query_only = ON"));
    const auto built = resolve_item_selection(shop.pc.connection, definition(selection), kAt);
    ASSERT_TRUE(shop.pc.connection.exec("PRAGMA query_only = OFF"));
    ASSERT_TRUE(built) << built.error().message();
    // Sorted by code, numbered from 0; B10 (excluded) and 404 (no such item) nowhere.
    EXPECT_EQ(codes_of(built->rows), (std::vector<std::string>{"0 B9", "1 C1", "2 S1", "3 V1"}));
    const std::vector<rec::Skipped> skipped{{shop.kit, "Kit", rec::SkipReason::NotEligible},
                                            {shop.old_cola, "Old cola", rec::SkipReason::Inactive}};
    EXPECT_EQ(built->skipped, skipped);
    EXPECT_EQ(built->currency, "USD");
    EXPECT_FALSE(built->tax_inclusive);
    const rec::PubRow& cola = built->rows[1];
    EXPECT_EQ(cola.category_name, "Drinks");
    EXPECT_EQ(cola.parent_item_id, std::nullopt);
    EXPECT_EQ(built->rows[2].category_name, "Snacks");

    // Without the sub-categories, Juice is still listed; by name the rows keep the collection
    // order where names tie.
    selection.include_subcategories = false;
    selection.category_ids = {shop.juice};
    selection.brand_ids = {};
    selection.item_ids = {shop.tonic};
    selection.exclude_item_ids = {};
    EXPECT_EQ(codes_of(resolve_item_selection(shop.pc.connection,
                                              definition(selection, rec::sort_by::Name{}), kAt)
                           ->rows),
              (std::vector<std::string>{"0 B9", "1 B10", "2 T1"}));
}

TEST(CatItemSelection, UnitsArePricedUnderTheListWithTaxShownAsAsked) {
    Shop shop;
    store::Connection& c = shop.pc.connection;
    rec::Selection selection;
    selection.item_ids = {shop.cola, shop.sample, shop.tonic};
    CatalogueDefinition all = definition(selection);
    all.show.units = rec::ShowUnits::AllSellable;
    CatalogueDefinition base_only = definition(selection);

    // The sample's base unit has no price: with the base unit only it is left out.
    auto built = resolve_item_selection(c, base_only, kAt);
    ASSERT_TRUE(built);
    EXPECT_EQ(units_of(built->rows),
              (std::vector<std::string>{"C1 pcs:999/999", "T1 pcs:1150/1150"}));
    EXPECT_EQ(built->skipped,
              (std::vector<rec::Skipped>{{shop.sample, "Sample", rec::SkipReason::NoPrice}}));
    built = resolve_item_selection(c, all, kAt);
    ASSERT_TRUE(built);
    EXPECT_EQ(units_of(built->rows),
              (std::vector<std::string>{"C1 pcs:999/999 box:5000/5000 pack:11988/11988",
                                        "T1 pcs:1150/1150", "Z1 box:100/100"}));

    // A price list of 10 % off; an inactive one is refused, the Retail list never.
    ASSERT_TRUE(c.execute(
        "INSERT INTO price_lists(id, name, kind, is_default, rule_kind, rule_pct, rounding, "
        "active) VALUES (?1, 'Ten', 'group', 0, 'pct_off_retail', 100000, 'none', 1), "
        "(?2, 'Old', 'group', 0, 'pct_off_retail', 100000, 'none', 0)",
        types::Id(10), types::Id(11)));
    ASSERT_TRUE(c.execute("UPDATE price_lists SET active = 0 WHERE id = ?1",
                          pricing::retail_price_list_id));
    all.price_list_id = types::Id(10);
    built = resolve_item_selection(c, all, kAt);
    ASSERT_TRUE(built);
    EXPECT_EQ(units_of(built->rows),
              (std::vector<std::string>{"C1 pcs:899/899 box:4500/4500 pack:10789/10789",
                                        "T1 pcs:1035/1035", "Z1 box:90/90"}));
    for (const types::Id& list : {types::Id(11), types::Id(12)}) {
        all.price_list_id = list;
        EXPECT_EQ(sys::testing::refusal(resolve_item_selection(c, all, kAt)),
                  CoreError::validation("cat-err-price-list-inactive"));
    }
    EXPECT_TRUE(resolve_item_selection(c, base_only, kAt));

    // A registered business whose prices include 15 % tax.
    ASSERT_TRUE(
        c.execute("INSERT INTO tax_rates(id, name, rate, kind) VALUES (?1, 'VAT', "
                  "150000, 'standard')",
                  types::Id(77)));
    ASSERT_TRUE(c.execute("UPDATE tax_classes SET rate_ids_json = ?2 WHERE id = ?1",
                          inv::testing::kStandard, "[\"" + types::Id(77).text() + "\"]"));
    const auto settings = [&](bool registered, bool include) {
        ASSERT_TRUE(
            c.execute("INSERT OR REPLACE INTO settings(key, value_json, hlc) VALUES "
                      "('tax.registered', ?1, zeroblob(44)), "
                      "('tax.prices_include_tax', ?2, zeroblob(44))",
                      registered ? "true" : "false", include ? "true" : "false"));
    };
    struct Case {
        std::string name;
        bool registered;
        bool include;
        rec::ShowPrice shown;
        std::string tonic;
        bool tax_inclusive;
    };
    const Case cases[] = {
        {"prices with tax, shown without", true, true, rec::ShowPrice::Excl, "T1 pcs:1000/1150",
         false},
        {"prices with tax, shown with", true, true, rec::ShowPrice::Incl, "T1 pcs:1150/1150", true},
        {"prices with tax, hidden", true, true, rec::ShowPrice::Hidden, "T1 pcs:1150/1150", true},
        {"prices without tax, shown with", true, false, rec::ShowPrice::Incl, "T1 pcs:1323/1150",
         true},
        {"not registered", false, true, rec::ShowPrice::Excl, "T1 pcs:1150/1150", true},
    };
    CatalogueDefinition tonic = definition(rec::Selection{{}, {}, {shop.tonic}, {}, false});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        settings(k.registered, k.include);
        tonic.show.price = k.shown;
        built = resolve_item_selection(c, tonic, kAt);
        ASSERT_TRUE(built);
        EXPECT_EQ(units_of(built->rows), (std::vector<std::string>{k.tonic}));
        EXPECT_EQ(built->tax_inclusive, k.tax_inclusive);
    }
}

TEST(CatItemSelection, BadgesAndAlternateNames) {
    Shop shop;
    shop.on_hand(shop.cola, 5000);
    shop.on_hand(shop.apple, 6000);
    ASSERT_TRUE(shop.pc.connection.execute(
        "UPDATE items SET min_qty = 5000, name_alt1 = 'கோலா' WHERE id IN (?1, ?2)", shop.cola,
        shop.apple));
    ASSERT_TRUE(
        shop.pc.connection.execute("UPDATE items SET name_alt2 = 'කෝලා' WHERE id = ?1", shop.cola));
    CatalogueDefinition def = definition(
        rec::Selection{{}, {}, {shop.apple, shop.cola, shop.chips, shop.delivery}, {}, false});
    struct Case {
        bool badges;
        rec::ShowAltName alt;
        std::vector<rec::StockBadge> badges_of_rows;
        std::vector<std::optional<std::string>> alt_names;
    };
    using B = rec::StockBadge;
    const Case cases[] = {
        {true,
         rec::ShowAltName::Alt1,
         {B::InStock, B::Low, B::Out, B::Hidden},
         {"கோலா", "கோலா", std::nullopt, std::nullopt}},
        {false,
         rec::ShowAltName::Alt2,
         {B::Hidden, B::Hidden, B::Hidden, B::Hidden},
         {std::nullopt, "කෝලා", std::nullopt, std::nullopt}},
        {true,
         rec::ShowAltName::None,
         {B::InStock, B::Low, B::Out, B::Hidden},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        def.show.stock_badge = c.badges;
        def.show.alt_name = c.alt;
        const auto built = resolve_item_selection(shop.pc.connection, def, kAt);
        ASSERT_TRUE(built);
        std::vector<B> badges;
        std::vector<std::optional<std::string>> alt_names;
        for (const rec::PubRow& row : built->rows) {
            badges.push_back(row.badge);
            alt_names.push_back(row.alt_name);
        }
        EXPECT_EQ(badges, c.badges_of_rows);
        EXPECT_EQ(alt_names, c.alt_names);
    }
}

// `count` items straight into the table (codes K00001, ...), in `category`.
void bulk_items(TestPc& pc, const types::Id& category, int count) {
    ASSERT_TRUE(pc.connection.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2) "
        "INSERT INTO items(id, code, name, search_text, category_id, item_type, tax_class_id, "
        "base_unit_id, retail_price, currency, created_hlc, updated_hlc) SELECT randomblob(16), "
        "printf('K%05d', i), 'Bulk ' || i, '', ?1, 'stock', ?3, ?4, 100, 'USD', zeroblob(44), "
        "zeroblob(44) FROM n",
        category, count, inv::testing::kStandard, inv::testing::kPcs));
}

TEST(CatItemSelection, RowLimitsAndThePreview) {
    Shop shop;
    store::Connection& c = shop.pc.connection;
    const types::Id big = inv::testing::make_category(shop.pc, "BIG", "Big");
    bulk_items(shop.pc, big, 5001);
    CatalogueDefinition def = definition(rec::Selection{{big}, {}, {}, {}, false});
    EXPECT_EQ(sys::testing::refusal(resolve_item_selection(c, def, kAt)),
              CoreError(CoreError::TooManyRows{5001}));
    auto preview = cat_check_catalogue_items(c, as(kOwner), def, kAt);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->too_many_rows, 5001U);
    EXPECT_TRUE(preview->rows.empty() && preview->skipped.empty());
    EXPECT_EQ(preview->row_count, 0U);
    // One item fewer (left out as inactive) fits.
    ASSERT_TRUE(c.exec("UPDATE items SET active = 0 WHERE code = 'K00077'"));
    const auto fits = resolve_item_selection(c, def, kAt);
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->rows.size(), 5000U);
    EXPECT_EQ(fits->rows.back().row_index, 4999U);
    EXPECT_EQ(fits->skipped.size(), 1U);

    // 41 rows in the list layout and 7 in the grid make 3 pages each; photos missing counted
    // only when photos are shown.
    const types::Id small = inv::testing::make_category(shop.pc, "SM", "Small");
    bulk_items(shop.pc, small, 41);
    ASSERT_TRUE(
        c.execute("UPDATE items SET photo_hash = zeroblob(32) WHERE category_id = ?1 AND "
                  "code <= 'K00010'",
                  small));
    struct Case {
        std::string name;
        rec::Selection selection;
        rec::PubLayout layout;
        bool photos;
        std::uint64_t rows;
        std::uint64_t missing;
        std::uint32_t pages;
    };
    const types::Id seven = inv::testing::make_category(shop.pc, "SEV", "Seven");
    bulk_items(shop.pc, seven, 7);
    const Case cases[] = {
        {"41 in a list", rec::Selection{{small}, {}, {}, {}, false}, rec::PubLayout::List, true, 41,
         31, 3},
        {"41 in a list, no photos", rec::Selection{{small}, {}, {}, {}, false},
         rec::PubLayout::List, false, 41, 0, 3},
        {"7 in a grid", rec::Selection{{seven}, {}, {}, {}, false}, rec::PubLayout::Grid, false, 7,
         0, 3},
        {"none", rec::Selection{{}, {}, {types::Id(404)}, {}, false}, rec::PubLayout::Grid, true, 0,
         0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CatalogueDefinition d = definition(k.selection);
        d.layout = k.layout;
        d.show.photo = k.photos;
        preview = cat_check_catalogue_items(c, as(kOwner), d, kAt);
        ASSERT_TRUE(preview) << preview.error().message();
        EXPECT_EQ(preview->too_many_rows, std::nullopt);
        EXPECT_EQ(preview->row_count, k.rows);
        EXPECT_EQ(preview->rows.size(), k.rows);
        EXPECT_EQ(preview->missing_photos, k.missing);
        EXPECT_EQ(preview->pages, k.pages);
    }
    EXPECT_EQ(sys::testing::refusal(resolve_item_selection(
                  c, definition(rec::Selection{{}, {}, {types::Id(404)}, {}, false}), kAt)),
              CoreError::validation("cat-err-no-items"));
    EXPECT_EQ(sys::testing::refusal(cat_check_catalogue_items(c, as(kCashier), def, kAt)),
              CoreError::forbidden("cat.catalogue.manage"));
}

}  // namespace
}  // namespace vilo::core::cat
