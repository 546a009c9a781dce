// Price resolution: the retail price without a list, a list's own entries (exact, or for the
// base unit converted), category rules up the tree, the list's percentage with its rounding,
// lists out of force, and the failures of an unknown item or unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inv_test_support.h"
#include "vilo-core/inv/category_commands.h"
#include "vilo-core/pricing/price_resolution.h"
#include "vilo-core/pricing/pricing_schema.h"

namespace vilo::core::pricing {
namespace {

using engine::CoreError;
using inv::testing::as;
using inv::testing::kBox;
using inv::testing::kOwner;
using inv::testing::kPack;
using inv::testing::kPcs;

constexpr std::int64_t kDay = 86'400'000;
// 31 March and 1 April of some year, at their first millisecond.
constexpr std::int64_t kMarch31 = 19'812 * kDay;
constexpr std::int64_t kApril1 = kMarch31 + kDay;

// A list row as the price list projection writes it.
void add_list(engine::testing::TestPc& pc, std::uint64_t id, std::string rule_kind,
              std::optional<std::int64_t> pct, std::string rounding, bool active = true,
              std::optional<std::int64_t> from = std::nullopt,
              std::optional<std::int64_t> to = std::nullopt) {
    ASSERT_TRUE(pc.connection.execute(
        "INSERT INTO price_lists(id, name, kind, is_default, rule_kind, rule_pct, rounding, "
        "effective_from, effective_to, active) VALUES (?1, 'L', 'group', 0, ?2, ?3, ?4, ?5, ?6, "
        "?7)",
        types::Id(id), rule_kind, pct, rounding, from, to, active));
}

void add_entry(engine::testing::TestPc& pc, std::uint64_t list, const types::Id& item,
               std::optional<types::Id> unit, std::int64_t price) {
    static constexpr std::array<std::uint8_t, 0> kBaseUnit{};
    if (unit) {
        ASSERT_TRUE(pc.connection.execute(
            "INSERT INTO price_list_items(price_list_id, item_id, unit_id, price) "
            "VALUES (?1, ?2, ?3, ?4)",
            types::Id(list), item, *unit, price));
    } else {
        ASSERT_TRUE(pc.connection.execute(
            "INSERT INTO price_list_items(price_list_id, item_id, unit_id, price) "
            "VALUES (?1, ?2, ?3, ?4)",
            types::Id(list), item, kBaseUnit, price));
    }
}

void add_rule(engine::testing::TestPc& pc, std::uint64_t list, const types::Id& category,
              std::int64_t pct) {
    ASSERT_TRUE(pc.connection.execute(
        "INSERT INTO price_list_category_rules(price_list_id, category_id, pct_off) "
        "VALUES (?1, ?2, ?3)",
        types::Id(list), category, pct));
}

TEST(PricingResolution, TheFirstRuleThatAppliesGivesThePrice) {
    engine::testing::TestPc pc = inv::testing::inv_pc();
    const types::Id food = inv::testing::make_category(pc, "F", "Food");
    const types::Id bread = inv::testing::make_category(pc, "B", "Bread", food);
    inv::NewItem loaf = inv::testing::new_item("Loaf");
    loaf.retail_price = types::Money(1250);
    loaf.category_id = bread;
    const types::Id item = inv::testing::create(pc, loaf);
    inv::NewItem odd = inv::testing::new_item("Odd");
    odd.retail_price = types::Money(1235);
    const types::Id odd_item = inv::testing::create(pc, odd);
    inv::NewItem roll = inv::testing::new_item("Roll");
    roll.retail_price = types::Money(1000);
    roll.category_id = bread;
    const types::Id roll_item = inv::testing::create(pc, roll);
    inv::testing::set_unit(pc, item, kBox, 12'000);
    inv::testing::set_unit(pc, item, kPack, 6'000, 7000);

    // 10: 10 % off, to 0.50; 11: to 1.00; 12: to 0.05; 13: inactive; 14: dated;
    // 15: fixed, with entries and category rules; 16: 100 % off; 17: a percentage without one.
    add_list(pc, 10, "pct_off_retail", 100'000, "50");
    add_list(pc, 11, "pct_off_retail", 100'000, "100");
    add_list(pc, 12, "pct_off_retail", 100'000, "5");
    add_list(pc, 13, "pct_off_retail", 100'000, "none", false);
    add_list(pc, 14, "pct_off_retail", 500'000, "none", true, kMarch31 - 10 * kDay, kMarch31);
    add_list(pc, 15, "fixed", std::nullopt, "10");
    add_list(pc, 16, "pct_off_retail", 1'000'000, "none");
    add_list(pc, 17, "pct_off_retail", std::nullopt, "none");
    add_list(pc, 18, "fixed", std::nullopt, "none");
    add_entry(pc, 15, item, std::nullopt, 250);
    add_entry(pc, 15, item, kPack, 1400);
    add_entry(pc, 18, item, kBox, 0);
    add_rule(pc, 15, food, 150'000);
    add_rule(pc, 18, food, 150'000);
    add_rule(pc, 18, bread, 50'000);
    // The Retail list's own row says nothing, whatever it holds.
    ASSERT_TRUE(pc.connection.execute(
        "UPDATE price_lists SET rule_kind = 'pct_off_retail', rule_pct = 500000 WHERE id = ?1",
        retail_price_list_id));

    using S = PriceSource;
    struct Case {
        std::string name;
        std::optional<types::Id> list;
        types::Id item;
        types::Id unit;
        std::int64_t at;
        ResolvedPrice price;
    };
    const auto list = [](std::uint64_t n) { return std::optional<types::Id>(types::Id(n)); };
    const Case cases[] = {
        {"no list", std::nullopt, item, kPcs, kApril1, {types::Money(1250), S::Retail}},
        {"no list, a box of 12",
         std::nullopt,
         item,
         kBox,
         kApril1,
         {types::Money(15000), S::Retail}},
        {"the Retail list",
         retail_price_list_id,
         item,
         kPcs,
         kApril1,
         {types::Money(1250), S::Retail}},
        {"1235 at 10 % to 0.50",
         list(10),
         odd_item,
         kPcs,
         kApril1,
         {types::Money(1100), S::ListRule}},
        {"1250 at 10 % to 0.50", list(10), item, kPcs, kApril1, {types::Money(1150), S::ListRule}},
        {"1250 at 10 % to 1.00", list(11), item, kPcs, kApril1, {types::Money(1100), S::ListRule}},
        {"1235 at 10 % to 1.00",
         list(11),
         odd_item,
         kPcs,
         kApril1,
         {types::Money(1100), S::ListRule}},
        {"1235 at 10 % to 0.05",
         list(12),
         odd_item,
         kPcs,
         kApril1,
         {types::Money(1110), S::ListRule}},
        {"inactive", list(13), odd_item, kPcs, kApril1, {types::Money(1235), S::Retail}},
        {"no such list", list(99), odd_item, kPcs, kApril1, {types::Money(1235), S::Retail}},
        {"the last millisecond of its last day",
         list(14),
         odd_item,
         kPcs,
         kApril1 - 1,
         {types::Money(617), S::ListRule}},
        {"the day after", list(14), odd_item, kPcs, kApril1, {types::Money(1235), S::Retail}},
        {"its first day",
         list(14),
         odd_item,
         kPcs,
         kMarch31 - 10 * kDay,
         {types::Money(617), S::ListRule}},
        {"before it",
         list(14),
         odd_item,
         kPcs,
         kMarch31 - 10 * kDay - 1,
         {types::Money(1235), S::Retail}},
        {"the base-unit entry", list(15), item, kPcs, kApril1, {types::Money(250), S::ListPrice}},
        {"the base-unit entry for a box",
         list(15),
         item,
         kBox,
         kApril1,
         {types::Money(3000), S::ListBaseUnitPrice}},
        {"the pack's own entry",
         list(15),
         item,
         kPack,
         kApril1,
         {types::Money(1400), S::ListPrice}},
        {"a parent category's rule on a fixed list",
         list(15),
         roll_item,
         kPcs,
         kApril1,
         {types::Money(850), S::CategoryRule}},
        {"a fixed list with nothing for the item",
         list(15),
         odd_item,
         kPcs,
         kApril1,
         {types::Money(1235), S::Retail}},
        {"an entry of 0", list(18), item, kBox, kApril1, {types::Money(0), S::ListPrice}},
        {"the nearest category's rule wins",
         list(18),
         item,
         kPcs,
         kApril1,
         {types::Money(1187), S::CategoryRule}},
        {"100 % off", list(16), odd_item, kPcs, kApril1, {types::Money(0), S::ListRule}},
        {"a percentage list without one",
         list(17),
         odd_item,
         kPcs,
         kApril1,
         {types::Money(1235), S::Retail}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolve_list_price(pc.connection, c.list, c.item, c.unit, c.at), c.price);
    }

    // The retail lookup comes first, list or not.
    EXPECT_EQ(resolve_list_price(pc.connection, std::nullopt, types::Id(404), kPcs, kApril1),
              std::unexpected(CoreError::not_found("item")));
    EXPECT_EQ(resolve_list_price(pc.connection, types::Id(10), item, types::Id(1014), kApril1),
              std::unexpected(CoreError::validation("this unit is not set up for the item")));
}

TEST(PricingResolution, CategoryWalkStopsAtLoopsAndDepth) {
    engine::testing::TestPc pc = inv::testing::inv_pc();
    // Nine categories, each the parent of the next; rules only on the first (the top) and on
    // two that loop.
    std::vector<types::Id> chain;
    for (std::uint64_t i = 0; i < 9; ++i) {
        chain.push_back(types::Id(500 + i));
        ASSERT_TRUE(pc.connection.execute(
            "INSERT INTO categories(id, parent_id, code, name) VALUES (?1, ?2, 'C', 'C')",
            chain.back(), i == 0 ? std::nullopt : std::optional(chain[i - 1])));
    }
    const types::Id a{600}, b{601};
    for (const auto& id : {a, b}) {
        ASSERT_TRUE(pc.connection.execute(
            "INSERT INTO categories(id, code, name) VALUES (?1, 'L', 'L')", id));
    }
    ASSERT_TRUE(pc.connection.execute("UPDATE categories SET parent_id = ?2 WHERE id = ?1", a, b));
    ASSERT_TRUE(pc.connection.execute("UPDATE categories SET parent_id = ?2 WHERE id = ?1", b, a));
    add_list(pc, 20, "fixed", std::nullopt, "none");
    add_rule(pc, 20, chain[0], 100'000);
    add_rule(pc, 20, types::Id(602), 100'000);

    const auto price_in = [&](const types::Id& category) {
        inv::NewItem item = inv::testing::new_item("Item");
        item.retail_price = types::Money(1000);
        const types::Id id = inv::testing::create(pc, item);
        EXPECT_TRUE(
            pc.connection.execute("UPDATE items SET category_id = ?2 WHERE id = ?1", id, category));
        return resolve_list_price(pc.connection, types::Id(20), id, kPcs, kApril1);
    };
    EXPECT_EQ(price_in(chain[7]), (ResolvedPrice{types::Money(900), PriceSource::CategoryRule}));
    EXPECT_EQ(price_in(chain[8]), (ResolvedPrice{types::Money(1000), PriceSource::Retail}));
    EXPECT_EQ(price_in(a), (ResolvedPrice{types::Money(1000), PriceSource::Retail}));
}

TEST(PricingResolution, PercentagesOffRoundHalvesAwayFromZero) {
    struct Case {
        std::string rounding;
        std::int64_t price;
        std::int64_t pct;
        std::int64_t result;
    };
    const Case cases[] = {
        {"50", 1250, 100'000, 1150},  {"100", 1250, 100'000, 1100}, {"5", 1235, 100'000, 1110},
        {"100", 1235, 100'000, 1100}, {"1", 1235, 100'000, 1111},   {"none", 1235, 100'000, 1111},
        {"3", 1235, 100'000, 1111},   {"100", -150, 0, -200},       {"10", 1000, -100'000, 1100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rounding + " " + std::to_string(c.price));
        EXPECT_EQ(apply_pct_off(parse_rounding(c.rounding), types::Money(c.price), c.pct),
                  types::Money(c.result));
    }
}

}  // namespace
}  // namespace vilo::core::pricing
