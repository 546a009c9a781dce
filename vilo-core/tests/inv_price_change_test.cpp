// Bulk price changes: the rounding to price points, the lines a change yields (scope, units,
// exclusions, floors, costs and margins), the command and what it records, the projection's
// history, clocks and labels, and a change that reaches a PC before its item or unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "inv_test_support.h"
#include "sys_test_support.h"
#include "vilo-core/engine/rebuild.h"
#include "vilo-core/inv/category_commands.h"
#include "vilo-core/inv/price_change.h"
#include "vilo-core/inv/price_change_events.h"
#include "vilo-core/records/price_change_records.h"

namespace vilo::core::inv::testing {
namespace {

using engine::CoreError;
using records::PriceChangeApplied;
using records::PriceChangeLine;

const types::Id kPricer{105};
const types::Id kPricerRole{51};
const types::Id kSupplier{880};
const types::Id kTin{1010};

TEST(InvRoundPrice, PricePointsNeverBelowZero) {
    struct Case {
        std::int64_t price;
        PriceRounding rounding;
        std::int64_t step;
        std::int64_t rounded;
    };
    using R = PriceRounding;
    const Case cases[] = {
        {1234, R::Nearest1, 100, 1200},
        {1250, R::Nearest1, 100, 1300},
        {1234, R::Nearest5, 100, 1000},
        {1250, R::Nearest5, 100, 1500},
        {1234, R::End99, 100, 1199},
        {1250, R::End99, 100, 1299},
        {0, R::End99, 100, 99},
        {1234, R::End99, 1, 1199},
        {1250, R::End99, 1, 1299},
        {1234, R::None, 100, 1234},
        {0, R::None, 100, 0},
        {-5, R::None, 100, 0},
        {-150, R::Nearest1, 100, 0},
        {4999, R::Nearest100, 100, 0},
        {5000, R::Nearest100, 100, 10000},
        {1234, R::Nearest10, 1000, 0},
        {12345, R::Nearest50, 1, 12350},
        {1500, R::End99, 1000, 1999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.price) + " " + std::string(price_rounding_name(c.rounding)) +
                     " step " + std::to_string(c.step));
        EXPECT_EQ(round_price(types::Money(c.price), c.rounding, c.step), types::Money(c.rounded));
    }
    EXPECT_EQ(round_price(types::Money(std::numeric_limits<std::int64_t>::max()), R::Nearest5, 100),
              std::unexpected(types::ValueError::overflow()));
}

// A shop with: Drinks and its sub-category Juice; Cola (9.99, Drinks) sold also by the box of
// 6 at 50.00, by a pack without a price of its own and once by a tin (removed); Apple juice
// (0.10, Juice); a bag at 0.00; Flour from a preferred supplier; an inactive Old soap.
struct Shop {
    TestPc pc = inv_pc();
    types::Id drinks, juice, cola, apple, bag, flour, soap;

    Shop() {
        drinks = make_category(pc, "D", "Drinks");
        juice = make_category(pc, "J", "Juice", drinks);
        NewItem c = new_item("Cola");
        c.retail_price = types::Money(999);
        c.category_id = drinks;
        cola = create(pc, c);
        set_unit(pc, cola, kBox, 6000, 5000);
        set_unit(pc, cola, kPack, 12000);
        set_unit(pc, cola, kTin, 500, 400);
        EXPECT_TRUE(inv_remove_item_unit(*pc.engine, pc.connection, as(kOwner), cola, kTin));
        NewItem a = new_item("Apple juice");
        a.retail_price = types::Money(10);
        a.category_id = juice;
        apple = create(pc, a);
        NewItem b = new_item("Bag");
        b.retail_price = types::Money(0);
        bag = create(pc, b);
        NewItem f = new_item("Flour");
        f.preferred_supplier_id = kSupplier;
        flour = create(pc, f);
        soap = create(pc, new_item("Old soap"));
        EXPECT_TRUE(inv_set_item_active(*pc.engine, pc.connection, as(kOwner), soap, false));
        // Cola's moving-average cost is 8.00.
        EXPECT_TRUE(pc.connection.execute(
            "INSERT INTO stock_balances(item_id, location_id, on_hand, value_at_cost, avg_cost, "
            "last_movement_hlc) VALUES (?1, ?2, 10000, 8000, 800, zeroblob(44))",
            cola, types::Id(3001)));
        // A user who may change prices but not see costs.
        EXPECT_TRUE(pc.connection.execute("INSERT INTO roles(id, name) VALUES (?1, 'Pricer')",
                                          kPricerRole));
        EXPECT_TRUE(pc.connection.execute(
            "INSERT INTO role_permissions(role_id, permission_key, flag, hlc) "
            "VALUES (?1, 'inv.price_change.apply', 1, zeroblob(44))",
            kPricerRole));
        core::testing::insert_user(pc.connection, {kPricer, kPricerRole, "Pricer"});
    }
};

PriceChangeRequest pct_of(std::int64_t value, std::vector<types::Id> items,
                          PriceRounding rounding = PriceRounding::None) {
    PriceChangeRequest request;
    request.value = value;
    request.item_ids = std::move(items);
    request.rounding = rounding;
    return request;
}

// "name|unit|old|new" per line.
std::vector<std::string> lines_of(
    const std::expected<std::vector<PriceChangePreviewLine>, CoreError>& lines) {
    std::vector<std::string> out;
    EXPECT_TRUE(lines) << (lines ? "" : lines.error().message());
    for (const PriceChangePreviewLine& line : lines.value_or(std::vector<PriceChangePreviewLine>{}))
        out.push_back(line.name + "|" + line.unit_code + "|" +
                      std::to_string(line.old_price.raw()) + "|" +
                      std::to_string(line.new_price.raw()));
    return out;
}

TEST(InvPriceChange, LinesOfTheChosenItemsAndTheirPricedUnits) {
    Shop shop;
    const auto amount = [](std::int64_t value, std::vector<types::Id> items,
                           PriceRounding rounding = PriceRounding::None) {
        PriceChangeRequest request = pct_of(value, std::move(items), rounding);
        request.method = PriceMethod::Amount;
        return request;
    };
    PriceChangeRequest by_category = pct_of(100'000, {shop.cola});
    by_category.category_ids = {shop.drinks};
    PriceChangeRequest by_supplier = pct_of(100'000, {});
    by_supplier.supplier_ids = {kSupplier};
    PriceChangeRequest base_left_out = pct_of(100'000, {shop.cola});
    base_left_out.excluded = {{shop.cola, std::nullopt}};
    PriceChangeRequest box_left_out = pct_of(100'000, {shop.cola});
    box_left_out.excluded = {{shop.cola, kBox}};
    struct Case {
        std::string name;
        PriceChangeRequest request;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // The pack has no price of its own and the tin was removed: neither yields a line.
        {"10% up on 9.99",
         pct_of(100'000, {shop.cola}),
         {"Cola|pcs|999|1099", "Cola|box|5000|5500"}},
        {"3% down on 0.10", pct_of(-30'000, {shop.apple}), {}},
        {"by category (with its sub-category) and by id, once",
         by_category,
         {"Apple juice|pcs|10|11", "Cola|pcs|999|1099", "Cola|box|5000|5500"}},
        {"by preferred supplier", by_supplier, {"Flour|pcs|10000|11000"}},
        {"the base line left out", base_left_out, {"Cola|box|5000|5500"}},
        {"the box left out", box_left_out, {"Cola|pcs|999|1099"}},
        {"lowered below zero",
         amount(-100'000, {shop.cola}),
         {"Cola|pcs|999|0", "Cola|box|5000|0"}},
        {"lowered below zero, then .99",
         amount(-100'000, {shop.cola}, PriceRounding::End99),
         {"Cola|pcs|999|99", "Cola|box|5000|99"}},
        {"a zero price at 0% ending in .99",
         pct_of(0, {shop.bag}, PriceRounding::End99),
         {"Bag|pcs|0|99"}},
        {"an inactive item", pct_of(100'000, {shop.soap}), {}},
        {"to the nearest 5",
         pct_of(100'000, {shop.cola, shop.flour}, PriceRounding::Nearest5),
         {"Cola|pcs|999|1000", "Cola|box|5000|5500", "Flour|pcs|10000|11000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lines_of(compute_price_changes(shop.pc.connection, as(kOwner), c.request)),
                  c.lines);
    }
}

TEST(InvPriceChange, CostsAndMarginsOnlyForThoseWhoMaySeeCosts) {
    Shop shop;
    PriceChangeRequest cut = pct_of(-500, {shop.cola});
    cut.method = PriceMethod::Amount;
    struct Case {
        std::string name;
        types::Id user;
        PriceChangeRequest request;
        std::vector<PriceChangePreviewLine> lines;
    };
    const auto line = [&](std::optional<types::Id> unit, std::string unit_code,
                          std::int64_t old_price, std::int64_t new_price, bool show,
                          std::int64_t cost, std::optional<std::int64_t> old_margin,
                          std::optional<std::int64_t> new_margin, bool below) {
        return PriceChangePreviewLine{shop.cola,
                                      unit,
                                      "D-0001",
                                      "Cola",
                                      std::move(unit_code),
                                      types::Money(old_price),
                                      types::Money(new_price),
                                      show,
                                      types::Money(cost),
                                      old_margin,
                                      new_margin,
                                      below};
    };
    const Case cases[] = {
        {"owner, 10% up",
         kOwner,
         pct_of(100'000, {shop.cola}),
         {line(std::nullopt, "pcs", 999, 1099, true, 800, 1992, 2721, false),
          line(kBox, "box", 5000, 5500, true, 4800, 400, 1273, false)}},
        {"owner, below cost",
         kOwner,
         cut,
         {line(std::nullopt, "pcs", 999, 499, true, 800, 1992, -6032, true),
          line(kBox, "box", 5000, 4500, true, 4800, 400, -667, true)}},
        {"no cost view, below cost",
         kPricer,
         cut,
         {line(std::nullopt, "pcs", 999, 499, false, 800, std::nullopt, std::nullopt, true),
          line(kBox, "box", 5000, 4500, false, 4800, std::nullopt, std::nullopt, true)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compute_price_changes(shop.pc.connection, as(c.user), c.request), c.lines);
    }
}

TEST(InvPriceChange, RefusalsAndAReadThatWritesNothing) {
    Shop shop;
    EXPECT_EQ(compute_price_changes(shop.pc.connection, as(admin_testing::kManager),
                                    pct_of(1, {shop.cola})),
              std::unexpected(CoreError::forbidden("inv.price_change.apply")));
    EXPECT_EQ(compute_price_changes(shop.pc.connection, as(kOwner), pct_of(1, {})),
              std::unexpected(CoreError::validation("choose categories, suppliers or items")));
    const std::int64_t ops = count(shop.pc.connection, "SELECT COUNT(*) FROM oplog");
    EXPECT_EQ(sys::testing::refusal(apply_price_change(*shop.pc.engine, shop.pc.connection,
                                                       as(kOwner), pct_of(0, {shop.cola}), true)),
              CoreError::validation("no prices change with these settings"));
    EXPECT_EQ(
        sys::testing::refusal(apply_price_change(*shop.pc.engine, shop.pc.connection, as(kCashier),
                                                 pct_of(100'000, {shop.cola}), false)),
        CoreError::forbidden("inv.price_change.apply"));
    EXPECT_EQ(count(shop.pc.connection, "SELECT COUNT(*) FROM oplog"), ops);
    // The preview is a read: it runs on a connection that may not write.
    ASSERT_TRUE(shop.pc.connection.exec("PRAGMA query_only = ON"));
    EXPECT_EQ(lines_of(compute_price_changes(shop.pc.connection, as(kOwner),
                                             pct_of(100'000, {shop.apple}))),
              (std::vector<std::string>{"Apple juice|pcs|10|11"}));
    ASSERT_TRUE(shop.pc.connection.exec("PRAGMA query_only = OFF"));
}

TEST(InvPriceChange, ApplyRecordsHistoryPricesAndOneLabelPerLine) {
    Shop shop;
    store::Connection& c = shop.pc.connection;
    PriceChangeRequest request = pct_of(100'000, {shop.cola, shop.apple});
    const auto applied = apply_price_change(*shop.pc.engine, c, as(kOwner), request, true);
    ASSERT_TRUE(applied) << applied.error().message();
    EXPECT_EQ(applied->line_count, 3U);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM oplog WHERE kind = 'inv.price_change.applied'"), 1);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM audit_log WHERE action = 'inv.price_change.applied'"),
              1);
    EXPECT_EQ(rows_of(c,
                      "SELECT method, value, rounding, item_count, scope_json, user_id "
                      "FROM price_changes"),
              (std::vector<std::string>{"pct|100000|none|3|{\"category_ids\":[],\"supplier_ids\":"
                                        "[],\"item_ids\":[\"" +
                                        shop.cola.text() + "\",\"" + shop.apple.text() + "\"]}|" +
                                        hex_of(kOwner)}));
    EXPECT_EQ(rows_of(c,
                      "SELECT old_price, new_price, unit_id IS NULL FROM price_change_lines "
                      "ORDER BY rowid"),
              (std::vector<std::string>{"10|11|1", "999|1099|1", "5000|5500|0"}));
    EXPECT_EQ(load(shop.pc, shop.cola).retail_price, types::Money(1099));
    EXPECT_EQ(load(shop.pc, shop.apple).retail_price, types::Money(11));
    EXPECT_EQ(
        rows_of(c, "SELECT retail_price FROM item_units WHERE unit_id = X'" + hex_of(kBox) + "'"),
        (std::vector<std::string>{"5500"}));
    // Label i is queued for line i.
    const auto own = sys::testing::ops_by(shop.pc, shop.pc);
    const PriceChangeApplied payload =
        types::encoding::decode_payload<PriceChangeApplied>(own.back().payload).value();
    EXPECT_EQ(payload.id, applied->id);
    ASSERT_EQ(payload.label_ids.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const PriceChangeLine& line = payload.changes[i];
        EXPECT_EQ(rows_of(c,
                          "SELECT item_id, unit_id, copies, source, source_id, queued_by, "
                          "active FROM label_queue WHERE id = X'" +
                              hex_of(payload.label_ids[i]) + "'"),
                  (std::vector<std::string>{
                      hex_of(line.item_id) + "|" + (line.unit_id ? hex_of(*line.unit_id) : "NULL") +
                      "|1|price_change|" + hex_of(payload.id) + "|" + hex_of(kOwner) + "|1"}));
    }
}

PriceChangeApplied cola_change(const Shop& shop, std::uint64_t id) {
    return PriceChangeApplied{types::Id(id),
                              {{}, {}, {shop.cola}},
                              "pct",
                              100'000,
                              "none",
                              {{shop.cola, std::nullopt, types::Money(999), types::Money(1099)},
                               {shop.cola, kBox, types::Money(5000), types::Money(5500)}},
                              false,
                              {}};
}

std::vector<std::string> cola_prices(Shop& shop) {
    return rows_of(shop.pc.connection,
                   "SELECT i.retail_price, u.retail_price FROM items i JOIN item_units u ON "
                   "u.item_id = i.id AND u.unit_id = X'" +
                       hex_of(kBox) + "' WHERE i.id = X'" + hex_of(shop.cola) + "'");
}

TEST(InvPriceChangeProjection, PricesFollowTheirClocksAndHistoryIsKeptOnce) {
    Shop shop;
    TestPc& pc = shop.pc;
    // Manual edits of both prices, later than the change below.
    pc.clock->advance(100);
    ASSERT_TRUE(inv_update_item(*pc.engine, pc.connection, as(kOwner), shop.cola,
                                load(pc, shop.cola).updated_hlc, [] {
                                    records::ItemFields fields;
                                    fields.retail_price = types::Money(1500);
                                    return fields;
                                }()));
    set_unit(pc, shop.cola, kBox, 6000, 6000);
    const std::uint64_t manual = admin_testing::kStart + 100;

    const auto older = op_at(kPriceChangeAppliedOp, cola_change(shop, 1), manual - 50);
    for (int time = 0; time < 2; ++time) {
        EXPECT_EQ(apply(pc, older), engine::ProjectionOutcome::applied());
        EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM price_changes"), 1);
        EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM price_change_lines"), 2);
        EXPECT_EQ(cola_prices(shop), (std::vector<std::string>{"1500|6000"}));
    }
    ASSERT_TRUE(apply(pc, op_at(kPriceChangeAppliedOp, cola_change(shop, 2), manual + 50)));
    EXPECT_EQ(cola_prices(shop), (std::vector<std::string>{"1099|5500"}));
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM price_change_lines"), 4);
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM label_queue"), 0);

    auto unreadable = older;
    unreadable.schema_ver = 0;
    EXPECT_EQ(apply(pc, unreadable),
              std::unexpected(CoreError::encoding("inv.price_change.applied: no reader for v0")));
}

TEST(InvPriceChangeProjection, AChangeBeforeItsItemOrUnitWaitsForThem) {
    TestPc a = inv_pc("", 1);
    TestPc b = inv_pc("", 2, admin_testing::kStart + 5);
    TestPc c = inv_pc("", 3, admin_testing::kStart + 9);
    sys::testing::form_business(a, {&b, &c});
    NewItem tea = new_item("Tea");
    tea.retail_price = types::Money(999);
    const types::Id item = create(a, tea);
    set_unit(a, item, kBox, 6000, 5000);
    sys::testing::send_own_ops(a, b);
    ASSERT_TRUE(
        apply_price_change(*b.engine, b.connection, as(kOwner), pct_of(100'000, {item}), true));

    const auto waiting = [&] {
        return rows_of(c.connection, "SELECT entity_key FROM pending_apply");
    };
    sys::testing::send_own_ops(b, c);
    EXPECT_EQ(waiting(), (std::vector<std::string>{"item:" + item.text()}));
    // The item arrives: the change now waits for the box.
    const auto from_a = sys::testing::ops_by(a, a);
    const auto created = std::find_if(from_a.begin(), from_a.end(), [](const auto& op) {
        return op.kind == records::kItemCreatedKind;
    });
    ASSERT_NE(created, from_a.end());
    c.receive({from_a.begin(), created + 1});
    EXPECT_EQ(waiting(),
              (std::vector<std::string>{"item_unit:" + item.text() + ":" + kBox.text()}));
    EXPECT_EQ(count(c.connection, "SELECT COUNT(*) FROM price_changes"), 0);
    c.receive({created + 1, from_a.end()});
    EXPECT_EQ(waiting(), std::vector<std::string>{});

    const auto snapshot = [](store::Connection& conn) {
        return std::vector<std::vector<std::string>>{
            rows_of(conn, "SELECT * FROM price_changes"),
            rows_of(conn, "SELECT * FROM price_change_lines ORDER BY unit_id"),
            rows_of(conn, "SELECT id, retail_price FROM items"),
            rows_of(conn, "SELECT unit_id, retail_price, price_hlc FROM item_units"),
            rows_of(conn, "SELECT * FROM label_queue ORDER BY id"),
        };
    };
    const auto on_b = snapshot(b.connection);
    EXPECT_EQ(on_b[2], (std::vector<std::string>{hex_of(item) + "|1099"}));
    EXPECT_EQ(on_b[4].size(), 2U);
    EXPECT_EQ(snapshot(c.connection), on_b);
    ASSERT_TRUE(engine::rebuild_projections(*c.engine, c.connection));
    EXPECT_EQ(snapshot(c.connection), on_b);
}

TEST(InvPriceChange, SetChangesCarryTheirLinesAsGiven) {
    const types::Id tea{1}, milk{2};
    const std::vector<PriceChangeLine> lines{
        {tea, std::nullopt, types::Money(100), types::Money(120)},
        {tea, kBox, types::Money(500), types::Money(600)},
        {milk, std::nullopt, types::Money(50), types::Money(55)},
        {tea, std::nullopt, types::Money(120), types::Money(130)},
    };
    const PriceChangeApplied change = build_set_price_change(lines);
    EXPECT_EQ(change.scope.item_ids, (std::vector<types::Id>{tea, milk, tea}));
    EXPECT_TRUE(change.scope.category_ids.empty() && change.scope.supplier_ids.empty());
    EXPECT_EQ(change.method, "set");
    EXPECT_EQ(change.value, 0);
    EXPECT_EQ(change.rounding, "none");
    EXPECT_EQ(change.changes, lines);
    EXPECT_FALSE(change.queue_labels);
    EXPECT_TRUE(change.label_ids.empty());
    EXPECT_NE(build_set_price_change(lines).id, change.id);
}

}  // namespace
}  // namespace vilo::core::inv::testing
