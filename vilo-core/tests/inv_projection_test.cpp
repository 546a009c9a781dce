// The item projections: per-field merging and its clocks, waiting and releasing, unit rows and
// their price clock, barcodes, photos, series raised by received numbers, the search text, the
// units projection with its reset, batches, and the component's migrations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inv_test_support.h"
#include "vilo-core/engine/rebuild.h"
#include "vilo-core/inv/inv_schema.h"
#include "vilo-core/inv/stock_side.h"
#include "vilo-core/inv/units.h"
#include "vilo-core/numbering/number_series.h"
#include "vilo-core/records/batch_records.h"
#include "vilo-store/migrations.h"

namespace vilo::core::inv::testing {
namespace {

using engine::ProjectionOutcome;
using records::ItemFields;
using records::ItemUpdated;

const types::Id kTea{9001};

std::string item_row(TestPc& pc, const types::Id& id = kTea) {
    const auto rows = rows_of(pc.connection,
                              "SELECT code, name, retail_price, active, hex(updated_hlc), "
                              "search_text FROM items WHERE id = X'" +
                                  std::string(32 - 4, '0') + "2329'");
    (void)id;
    return rows.empty() ? "" : rows[0];
}

oplog::Envelope update_at(std::uint64_t wall, ItemFields fields, std::uint8_t device = 5) {
    return op_at(kItemUpdatedOp, ItemUpdated{kTea, std::move(fields), std::nullopt}, wall, device);
}

ItemFields name_is(std::string name) {
    ItemFields f;
    f.name = std::move(name);
    return f;
}

ItemFields price_is(std::int64_t price) {
    ItemFields f;
    f.retail_price = types::Money(price);
    return f;
}

std::string hlc_hex(std::uint64_t wall, std::uint8_t device = 5) {
    const auto bytes =
        types::encode_hlc(types::Hlc{wall, 0, engine::testing::test_key(device).device_id()});
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

TEST(InvProjection, ItemFieldsMergeByTheirClocks) {
    TestPc pc = inv_pc();
    // An update before its item waits for it.
    EXPECT_EQ(apply(pc, update_at(20, name_is("Early"))),
              ProjectionOutcome::wait("item:" + kTea.text()));
    EXPECT_EQ(apply(pc, op_at(kItemCreatedOp, created_record(kTea, "T-1", "Tea"), 10)),
              ProjectionOutcome::release("item:" + kTea.text()));
    EXPECT_EQ(item_row(pc), "T-1|Tea|500|1|" + hlc_hex(10) + "|t-1 tea");

    // Two PCs change different fields: both survive in either order; the later clock of one
    // field wins in either order, and the earlier leaves no trace.
    for (bool reversed : {false, true}) {
        TestPc other = inv_pc();
        ASSERT_TRUE(apply(other, op_at(kItemCreatedOp, created_record(kTea, "T-1", "Tea"), 10)));
        std::vector<oplog::Envelope> ops = {update_at(30, name_is("Green tea"), 5),
                                            update_at(31, price_is(900), 6),
                                            update_at(25, name_is("Black tea"), 6)};
        if (reversed) {
            std::reverse(ops.begin(), ops.end());
        }
        for (const auto& op : ops) {
            EXPECT_EQ(apply(other, op), ProjectionOutcome::applied());
        }
        EXPECT_EQ(item_row(other), "T-1|Green tea|900|1|" + hlc_hex(31, 6) + "|t-1 green tea");
    }

    // The same update twice: the second changes nothing, not even the clock.
    ASSERT_TRUE(apply(pc, update_at(40, name_is("Chai"))));
    const std::string once = item_row(pc);
    ASSERT_TRUE(apply(pc, update_at(40, name_is("Chai"))));
    EXPECT_EQ(item_row(pc), once);
    // A stale change that loses every field moves neither the clock nor the search text.
    ASSERT_TRUE(apply(pc, update_at(35, name_is("Stale"))));
    EXPECT_EQ(item_row(pc), once);
    // Clearing a three-state field writes NULL.
    ItemFields clear;
    clear.name_alt1 = std::optional<std::string>();
    ItemFields alt;
    alt.name_alt1 = "தேநீர்";
    ASSERT_TRUE(apply(pc, update_at(41, alt)));
    EXPECT_EQ(rows_of(pc.connection, "SELECT search_text FROM items"),
              (std::vector<std::string>{"t-1 chai தேநீர்"}));
    ASSERT_TRUE(apply(pc, update_at(42, clear)));
    EXPECT_EQ(rows_of(pc.connection, "SELECT name_alt1, search_text FROM items"),
              (std::vector<std::string>{"NULL|t-1 chai"}));

    // Reactivation at 12 arriving before deactivation at 10: active; a later deactivation wins.
    ASSERT_TRUE(apply(pc, op_at(kItemReactivatedOp, records::RecordRef{kTea}, 52)));
    ASSERT_TRUE(apply(pc, op_at(kItemDeactivatedOp, records::RecordRef{kTea}, 50)));
    EXPECT_EQ(count(pc.connection, "SELECT active FROM items"), 1);
    ASSERT_TRUE(apply(pc, op_at(kItemDeactivatedOp, records::RecordRef{kTea}, 53)));
    EXPECT_EQ(count(pc.connection, "SELECT active FROM items"), 0);
}

TEST(InvProjection, PhotosTrackingAndReceivedCodeNumbers) {
    TestPc pc = inv_pc();
    const auto device = engine::testing::test_key(5).device_id();
    auto series_at = [&]() {
        return rows_of(pc.connection,
                       "SELECT next_seq FROM number_series WHERE series_key = 'item_code'");
    };
    auto created = created_record(kTea, "ITM-E0041", "Tea");
    created.code_seq = 41;
    {
        auto tx = store::Transaction::begin(pc.connection);
        auto ctx = pc.context();
        ASSERT_TRUE(numbering::bump_number_series(ctx, "item_code", device, "", 11));
        ASSERT_TRUE(tx->commit());
    }
    ASSERT_TRUE(apply(pc, op_at(kItemCreatedOp, created, 10)));
    EXPECT_EQ(series_at(), (std::vector<std::string>{"42"}));
    created.code_seq = 30;
    ASSERT_TRUE(apply(pc, op_at(kItemCreatedOp, created, 10)));  // again: the row stays
    EXPECT_EQ(series_at(), (std::vector<std::string>{"42"}));
    {
        auto tx = store::Transaction::begin(pc.connection);
        auto ctx = pc.context();
        ASSERT_TRUE(numbering::bump_number_series(ctx, "item_code", device, "", 49));
        ASSERT_TRUE(tx->commit());
    }
    created.code_seq = 41;
    ASSERT_TRUE(apply(pc, op_at(kItemCreatedOp, created, 11)));
    EXPECT_EQ(series_at(), (std::vector<std::string>{"50"}));

    const records::PhotoRef first{{1}, 100};
    const records::PhotoRef second{{2}, 200};
    ASSERT_TRUE(apply(pc, op_at(kItemPhotoSetOp, records::ItemPhotoSet{kTea, second}, 30)));
    ASSERT_TRUE(apply(pc, op_at(kItemPhotoSetOp, records::ItemPhotoSet{kTea, first}, 20)));
    EXPECT_EQ(load(pc, kTea).photo, (ItemPhoto{second.hash, 200}));
    ASSERT_TRUE(apply(pc, op_at(kItemPhotoSetOp, records::ItemPhotoSet{kTea, std::nullopt}, 31)));
    EXPECT_EQ(rows_of(pc.connection, "SELECT photo_hash, photo_size FROM items"),
              (std::vector<std::string>{"NULL|NULL"}));
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM item_photo_blobs"), 2);
    EXPECT_EQ(load(pc, kTea).updated_hlc.wall_ms, 10U);

    ASSERT_TRUE(apply(pc, op_at(kItemTrackingSetOp,
                                records::ItemTrackingSet{kTea, records::Tracking::Serial}, 40)));
    ASSERT_TRUE(apply(pc, op_at(kItemTrackingSetOp,
                                records::ItemTrackingSet{kTea, records::Tracking::Batch}, 39)));
    EXPECT_EQ(load(pc, kTea).tracking, "serial");
    EXPECT_EQ(
        apply(pc, op_at(kItemTrackingSetOp,
                        records::ItemTrackingSet{types::Id(5), records::Tracking::Batch}, 41)),
        ProjectionOutcome::wait("item:" + types::Id(5).text()));
}

TEST(InvProjection, UnitRowsFollowTheirRowAndPriceClocks) {
    TestPc pc = inv_pc();
    ASSERT_TRUE(apply(pc, op_at(kItemCreatedOp, created_record(kTea, "T", "Tea"), 1)));
    auto unit_set = [&](std::uint64_t wall, std::int64_t factor,
                        std::optional<std::int64_t> price) {
        std::optional<types::Money> money;
        if (price) {
            money = types::Money(*price);
        }
        return apply(pc, op_at(kItemUnitSetOp,
                               records::ItemUnitSet{kTea, kBox, factor, money, false, true}, wall));
    };
    auto row = [&] {
        return rows_of(pc.connection,
                       "SELECT factor_milli, retail_price, is_sale_default, active, "
                       "substr(hex(hlc), 1, 16), substr(hex(price_hlc), 1, 16) FROM item_units");
    };
    const auto key = "item_unit:" + kTea.text() + ":" + kBox.text();
    EXPECT_EQ(unit_set(5, 6'000, 100), ProjectionOutcome::release(key));
    // A price change moves only the price clock.
    ASSERT_TRUE(pc.connection.execute("UPDATE item_units SET retail_price = 120, price_hlc = ?1",
                                      types::Hlc{9, 0, {}}));
    EXPECT_EQ(unit_set(7, 12'000, 110), ProjectionOutcome::release(key));
    EXPECT_EQ(row(), (std::vector<std::string>{"12000|120|1|1|0000000000000007|0000000000000009"}));
    ASSERT_TRUE(unit_set(6, 3'000, 50));  // older than the row: nothing changes
    EXPECT_EQ(row(), (std::vector<std::string>{"12000|120|1|1|0000000000000007|0000000000000009"}));
    EXPECT_EQ(apply(pc, op_at(kItemUnitRemovedOp, records::ItemUnitRemoved{kTea, kBox}, 8)),
              ProjectionOutcome::release(key));
    EXPECT_EQ(row(), (std::vector<std::string>{"1000|120|0|0|0000000000000008|0000000000000009"}));
    ASSERT_TRUE(apply(pc, op_at(kItemUnitRemovedOp, records::ItemUnitRemoved{kTea, kBox}, 10)));
    EXPECT_EQ(row(), (std::vector<std::string>{"1000|NULL|0|0|000000000000000A|000000000000000A"}));
    ASSERT_TRUE(unit_set(11, 2'000, std::nullopt));
    EXPECT_EQ(row(), (std::vector<std::string>{"2000|NULL|1|1|000000000000000B|000000000000000B"}));
    // A removal of a unit never seen keeps an inactive row; a unit set for an unknown item waits.
    ASSERT_TRUE(
        apply(pc, op_at(kItemUnitRemovedOp, records::ItemUnitRemoved{types::Id(3), kBox}, 4)));
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM item_units WHERE active = 0"), 1);
    EXPECT_EQ(
        apply(pc,
              op_at(kItemUnitSetOp,
                    records::ItemUnitSet{types::Id(3), kBox, 1, std::nullopt, false, false}, 12)),
        ProjectionOutcome::wait("item:" + types::Id(3).text()));
}

TEST(InvProjection, BarcodesAndTheSearchText) {
    TestPc pc = inv_pc();
    const types::Id x9{700};
    const types::Id abc{701};
    EXPECT_EQ(apply(pc, op_at(kBarcodeRemovedOp, records::RecordRef{abc}, 30)),
              ProjectionOutcome::wait("barcode:" + abc.text()));
    ASSERT_TRUE(apply(pc, op_at(kItemCreatedOp, created_record(kTea, "CC-1", "Café Crème"), 10)));
    EXPECT_EQ(apply(pc, op_at(kBarcodeAddedOp,
                              records::BarcodeAdded{x9, kTea, std::nullopt, "X9", "code128", false,
                                                    std::nullopt},
                              11)),
              ProjectionOutcome::release("barcode:" + x9.text()));
    ASSERT_TRUE(
        apply(pc, op_at(kBarcodeAddedOp,
                        records::BarcodeAdded{abc, kTea, kBox, "ABC", "code128", true, 7}, 12)));
    EXPECT_EQ(rows_of(pc.connection, "SELECT search_text FROM items"),
              (std::vector<std::string>{"cc-1 café crème abc x9"}));
    EXPECT_EQ(rows_of(pc.connection,
                      "SELECT rowid = (SELECT rowid FROM items), search_text "
                      "FROM items_fts"),
              (std::vector<std::string>{"1|cc-1 café crème abc x9"}));
    EXPECT_EQ(rows_of(pc.connection,
                      "SELECT next_seq FROM number_series WHERE series_key = 'barcode_internal'"),
              (std::vector<std::string>{"8"}));
    // The removal received first applies after the addition; an older removal changes nothing.
    ASSERT_TRUE(apply(pc, op_at(kBarcodeRemovedOp, records::RecordRef{abc}, 30)));
    EXPECT_EQ(rows_of(pc.connection, "SELECT search_text FROM items_fts"),
              (std::vector<std::string>{"cc-1 café crème x9"}));
    ASSERT_TRUE(apply(pc, op_at(kBarcodeRemovedOp, records::RecordRef{abc}, 20)));
    EXPECT_EQ(rows_of(pc.connection,
                      "SELECT substr(hex(active_hlc), 1, 16), active "
                      "FROM item_barcodes WHERE code = 'ABC'"),
              (std::vector<std::string>{"000000000000001E|0"}));
}

TEST(InvProjection, UnitsKeepTheBuiltInsThroughARebuild) {
    TestPc pc = inv_pc();
    std::vector<std::string> codes;
    const auto units = list_units(pc.connection);
    ASSERT_TRUE(units);
    for (const UnitRow& unit : *units) {
        codes.push_back(unit.code);
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"bag", "box", "cm", "dozen", "g", "kg", "l",
                                               "length", "m", "ml", "pack", "pcs", "roll", "tin"}));
    std::vector<engine::OpDraft> drafts;
    for (const auto& unit : {records::UnitCreated{types::Id(1099), "KG", "Big kilo", true},
                             records::UnitCreated{types::Id(1100), "crate", "Crate", false},
                             records::UnitCreated{types::Id(1100), "crate", "Other", true}}) {
        drafts.push_back(engine::make_draft(kUnitCreatedOp, unit).value());
    }
    pc.write(std::move(drafts));
    EXPECT_EQ(unit_display_name(pc.connection, types::Id(1100), "x"), "Crate");
    EXPECT_EQ(unit_display_name(pc.connection, types::Id(1200), "x"), "");
    EXPECT_EQ(unit_display_name(pc.connection, std::nullopt, ""), "");
    EXPECT_EQ(find_unit_by_code(pc.connection, " kg "), types::Id(1002));
    EXPECT_EQ(unit_allows_decimal(pc.connection, types::Id(1100)), false);
    EXPECT_EQ(unit_allows_decimal(pc.connection, types::Id(1002)), true);
    EXPECT_EQ(unit_allows_decimal(pc.connection, types::Id(7)), false);

    // Remove the operations: the rebuild keeps 1099 (seeded range) and drops 1100.
    ASSERT_TRUE(pc.connection.exec("DELETE FROM oplog WHERE kind = 'inv.unit.created'"));
    ASSERT_TRUE(engine::rebuild_projections(*pc.engine, pc.connection));
    EXPECT_EQ(unit_display_name(pc.connection, types::Id(1099), "x"), "Big kilo");
    EXPECT_EQ(unit_display_name(pc.connection, types::Id(1100), "x"), "");
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM units"), 15);
    EXPECT_EQ(
        execute_with_id(pc.connection, "SELECT ?1", kTea),
        std::unexpected(engine::CoreError::validation("a statement with rows is not executed")));
    EXPECT_FALSE(
        execute_with_id(pc.connection, "DELETE FROM units WHERE id = ?1 OR id = ?2", kTea));
}

TEST(InvProjection, BatchesKeepTheEarlierExpiry) {
    TestPc pc = inv_pc();
    const types::Id batch{40};
    for (const auto& [expiry, wall] :
         std::vector<std::pair<std::optional<std::string>, std::uint64_t>>{{std::nullopt, 1},
                                                                           {"2026-3-5", 2},
                                                                           {"2025-12-31", 3},
                                                                           {"soon", 4},
                                                                           {"2027-01-01", 5}}) {
        ASSERT_TRUE(apply(
            pc, op_at(kBatchCreatedOp, records::BatchCreated{batch, kTea, "L-1", expiry}, wall)));
    }
    EXPECT_EQ(rows_of(pc.connection, "SELECT batch_no, expiry_date FROM batches"),
              (std::vector<std::string>{"L-1|2025-12-31"}));
    EXPECT_EQ(normalized_expiry("2026-3-5"), "2026-03-05");
    EXPECT_EQ(normalized_expiry("2026-02-30"), std::nullopt);
    EXPECT_EQ(normalized_expiry("2026-03-05x"), std::nullopt);
    const records::BatchMoved moved{
        types::Id(8),
        {{types::Id(60), kTea, batch, types::Qty(-2000), std::nullopt},
         {types::Id(60), kTea, types::Id(41), types::Qty(-1000), types::Id(59)}}};
    ASSERT_TRUE(apply(pc, op_at(kBatchMovedOp, moved, 6)));
    ASSERT_TRUE(apply(pc, op_at(kBatchMovedOp, moved, 6)));
    EXPECT_EQ(rows_of(pc.connection,
                      "SELECT qty, pick_no, source_movement_id IS NULL "
                      "FROM batch_moves ORDER BY pick_no"),
              (std::vector<std::string>{"-2000|0|1", "-1000|1|0"}));
    // Without its stock movement a batch row counts in no balance.
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM batch_balances"), 0);
}

TEST(InvSchema, MigrationsRunOnceAndCarryRowsForward) {
    TestPc pc = inv_pc();
    EXPECT_EQ(rows_of(pc.connection,
                      "SELECT group_concat(version) FROM (SELECT version FROM "
                      "schema_migrations WHERE component = 'inv' ORDER BY version)"),
              (std::vector<std::string>{"1,2,3,4,5,6,7,8"}));
    // A database at version 3 runs 4 to 8: unit rows get their price clock, items no size.
    auto c = store::open_in_memory_store().value();
    auto steps = engine::testing::program_registry().migrations();
    std::vector<store::Migration> first;
    for (const auto& step : steps) {
        if (step.component != "inv" || step.version <= 3) {
            first.push_back(step);
        }
    }
    ASSERT_TRUE(store::run_component_migrations(c, first));
    ASSERT_TRUE(c.execute("DELETE FROM units WHERE id = ?1", kBox));
    ASSERT_TRUE(
        c.execute("INSERT INTO item_units(item_id, unit_id, factor_milli, hlc) "
                  "VALUES (?1, ?2, 2000, x'0102')",
                  kTea, kBox));
    ASSERT_TRUE(c.execute(
        "INSERT INTO items(id, code, name, search_text, item_type, tax_class_id, base_unit_id, "
        "retail_price, currency, created_hlc, updated_hlc) VALUES (?1, 'T', 'T', '', 'stock', "
        "?2, ?2, 1, 'LKR', x'00', x'00')",
        kTea, kPcs));
    EXPECT_EQ(store::run_component_migrations(c, steps), 5U);
    EXPECT_EQ(store::run_component_migrations(c, steps), 0U);
    EXPECT_EQ(rows_of(c, "SELECT hex(price_hlc) FROM item_units"),
              (std::vector<std::string>{"0102"}));
    EXPECT_EQ(rows_of(c, "SELECT photo_size FROM items"), (std::vector<std::string>{"NULL"}));
    // Seeding again fills only what is missing.
    ASSERT_TRUE(c.execute("UPDATE units SET name = 'Stück' WHERE id = ?1", kPcs));
    ASSERT_TRUE(seed_units(c));
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM units"), 14);
    EXPECT_EQ(rows_of(c, "SELECT name FROM units WHERE code = 'pcs'"),
              (std::vector<std::string>{"Stück"}));
}

TEST(InvSchema, LowStockViewListsStockItemsAtOrBelowTheirMinimum) {
    TestPc pc = inv_pc();
    struct Case {
        std::string code;
        std::string type;
        std::optional<std::int64_t> min;
        std::optional<std::int64_t> on_hand;
        bool active;
        bool listed;
    };
    const Case cases[] = {
        {"A", "stock", 5000, 5000, true, true},       {"B", "stock", 0, std::nullopt, true, true},
        {"C", "stock", 5000, 6000, true, false},      {"D", "service", 5000, 0, true, false},
        {"E", "stock", std::nullopt, 0, true, false}, {"F", "stock", 5000, 0, false, false},
    };
    std::uint64_t n = 1;
    for (const Case& c : cases) {
        const types::Id id(n++);
        ASSERT_TRUE(pc.connection.execute(
            "INSERT INTO items(id, code, name, search_text, item_type, tax_class_id, base_unit_id, "
            "retail_price, currency, min_qty, active, created_hlc, updated_hlc) VALUES "
            "(?1, ?2, ?2, '', ?3, ?4, ?4, 1, 'LKR', ?5, ?6, x'00', x'00')",
            id, c.code, c.type, kPcs, c.min, c.active));
        if (c.on_hand) {
            ASSERT_TRUE(pc.connection.execute(
                "INSERT INTO stock_balances(item_id, location_id, on_hand, value_at_cost, "
                "avg_cost, last_movement_hlc) VALUES (?1, ?2, ?3, 0, 0, x'00')",
                id, types::Id(3001), *c.on_hand));
        }
    }
    EXPECT_EQ(rows_of(pc.connection,
                      "SELECT i.code, v.on_hand FROM v_low_stock v "
                      "JOIN items i ON i.id = v.item_id ORDER BY i.code"),
              (std::vector<std::string>{"A|5000", "B|0"}));
}

}  // namespace
}  // namespace vilo::core::inv::testing
