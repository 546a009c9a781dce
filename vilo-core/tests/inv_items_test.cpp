// The item commands through the engine: creation with typed and automatic codes, the update's
// stale-edit test and checks, activation, photos, units and barcodes, and what a refused
// command leaves behind; the item code pieces; code lookup, unit factors and unit prices.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "inv_test_support.h"
#include "vilo-core/adm_settings/setting_set.h"
#include "vilo-core/inv/item_codes.h"
#include "vilo-core/numbering/number_series.h"

namespace vilo::core::inv::testing {
namespace {

using engine::CoreError;

std::int64_t ops(TestPc& pc) {
    return count(pc.connection, "SELECT COUNT(*) FROM oplog");
}

std::int64_t audits(TestPc& pc) {
    return count(pc.connection, "SELECT COUNT(*) FROM audit_log");
}

std::vector<std::string> series(TestPc& pc) {
    return rows_of(
        pc.connection,
        "SELECT series_key, period_key, next_seq FROM number_series ORDER BY series_key");
}

TEST(InvItemCodes, PrefixAndFormat) {
    struct Case {
        std::optional<std::string> category_code;
        std::string device;
        std::uint64_t number;
        std::string code;
    };
    const Case cases[] = {
        {"bev-1", "A", 7, "BEV-0007"},
        {std::nullopt, "B", 12345, "ITM-B12345"},
        {std::nullopt, "A", 10000, "ITM-10000"},
        {std::nullopt, "C2", 3, "ITM-C20003"},
        {"1-a", "A", 1, "1A-0001"},
        {"-.-", "A", 1, "ITM-0001"},
        {"", "", 5, "ITM-0005"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_item_code(item_code_prefix(c.category_code), c.device, c.number), c.code);
    }
}

TEST(InvItems, CreateTakesTypedOrAutomaticCodes) {
    for (const auto& [device, first] :
         std::vector<std::pair<std::string, std::string>>{{"A", "ITM-0001"}, {"B", "ITM-B0001"}}) {
        SCOPED_TRACE(device);
        TestPc pc = inv_pc(device);
        NewItem blank = new_item("  Tea  ", "   ");
        blank.name_alt1 = "  ";
        blank.shelf_location = " A-3 ";
        const ItemRecord item = load(pc, create(pc, blank));
        EXPECT_EQ(item.code, first);
        EXPECT_EQ(item.name, "Tea");
        EXPECT_EQ(item.name_alt1, std::nullopt);
        EXPECT_EQ(item.shelf_location, "A-3");
        EXPECT_EQ(item.currency, "USD");
        EXPECT_EQ(item.tracking, "none");
        EXPECT_EQ(series(pc), (std::vector<std::string>{"item_code||2"}));
        EXPECT_EQ(load(pc, create(pc, new_item("Milk"))).code,
                  device == "A" ? "ITM-0002" : "ITM-B0002");
    }
    TestPc pc = inv_pc();
    create(pc, new_item("Cola", "ABC"));
    EXPECT_EQ(inv_create_item(*pc.engine, pc.connection, as(kOwner), new_item("Other", " abc ")),
              std::unexpected(CoreError::validation("item code abc is already used")));
    EXPECT_TRUE(series(pc).empty());
}

TEST(InvItems, RefusalsLeaveNothingBehind) {
    TestPc pc = inv_pc();
    const std::int64_t ops_before = ops(pc);
    const std::int64_t audits_before = audits(pc);
    NewItem bad_category = new_item("Tea");
    bad_category.category_id = types::Id(999);
    NewItem bad_unit = new_item("Tea");
    bad_unit.base_unit_id = types::Id(1099);
    NewItem bad_tax = new_item("Tea");
    bad_tax.tax_class_id = types::Id(1);
    NewItem bad_brand = new_item("Tea");
    bad_brand.brand_id = types::Id(5);
    NewItem negative = new_item("Tea");
    negative.retail_price = types::Money(-1);
    NewItem levels = new_item("Tea");
    levels.min_qty = types::Qty(5000);
    levels.max_qty = types::Qty(4000);
    NewItem bad_reorder = levels;
    bad_reorder.reorder_qty = types::Qty(-1);
    struct Case {
        std::string name;
        NewItem item;
        types::Id user;
        CoreError error;
    };
    const Case cases[] = {
        {"no name", new_item("  "), kOwner, CoreError::validation("item name is required")},
        {"negative price", negative, kOwner, CoreError::validation("price cannot be negative")},
        {"max below min", levels, kOwner, CoreError::validation("minimum is above maximum")},
        {"negative reorder", bad_reorder, kOwner,
         CoreError::validation("stock levels cannot be negative")},
        {"cashier", new_item("Tea"), kCashier, CoreError::forbidden("inv.item.edit")},
        {"tax class", bad_tax, kOwner, CoreError::validation("unknown tax class")},
        {"unit", bad_unit, kOwner, CoreError::validation("unknown unit")},
        {"category, before a code is reserved", bad_category, kOwner,
         CoreError::validation("unknown category")},
        {"brand", bad_brand, kOwner, CoreError::validation("unknown brand")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(inv_create_item(*pc.engine, pc.connection, as(c.user), c.item),
                  std::unexpected(c.error));
    }
    EXPECT_EQ(ops(pc), ops_before);
    EXPECT_EQ(audits(pc), audits_before);
    EXPECT_TRUE(series(pc).empty());
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM items"), 0);

    // A PC that is not a device of the business cannot number an automatic code.
    TestPc unpaired = inv_pc("");
    EXPECT_EQ(inv_create_item(*unpaired.engine, unpaired.connection, as(kOwner), new_item("Tea")),
              std::unexpected(CoreError::validation("this PC is not paired with the business")));
    EXPECT_TRUE(
        inv_create_item(*unpaired.engine, unpaired.connection, as(kOwner), new_item("Tea", "T-1")));
}

TEST(InvItems, UpdateChecksInOrderAndJudgesStaleEditsByTheClock) {
    TestPc pc = inv_pc();
    const types::Id tea = create(pc, new_item("Tea", "TEA"));
    create(pc, new_item("Cola", "COLA"));
    NewItem inactive = new_item("Old", "OLD");
    const types::Id old = create(pc, inactive);
    ASSERT_TRUE(inv_set_item_active(*pc.engine, pc.connection, as(kOwner), old, false));
    ItemRecord item = load(pc, tea);

    auto update = [&](const records::ItemFields& patch, const types::Id& user = kOwner) {
        return inv_update_item(*pc.engine, pc.connection, as(user), tea, item.updated_hlc, patch);
    };
    records::ItemFields price;
    price.retail_price = types::Money(10'000);
    records::ItemFields code_of_cola;
    code_of_cola.code = " cola ";
    records::ItemFields own_code;
    own_code.code = "tea";
    records::ItemFields old_code;
    old_code.code = "old";
    records::ItemFields blank_name;
    blank_name.name = " ";
    records::ItemFields negative;
    negative.retail_price = types::Money(-5);
    records::ItemFields levels;
    levels.max_qty = types::Qty(1000);
    levels.min_qty = types::Qty(2000);
    EXPECT_EQ(update(price, kClerk), std::unexpected(CoreError::forbidden("inv.item.price_edit")));
    EXPECT_EQ(update(code_of_cola),
              std::unexpected(CoreError::validation("item code cola is already used")));
    EXPECT_EQ(update(blank_name), std::unexpected(CoreError::validation("item name is required")));
    EXPECT_EQ(update(negative), std::unexpected(CoreError::validation("price cannot be negative")));
    EXPECT_EQ(update(levels), std::unexpected(CoreError::validation("minimum is above maximum")));
    EXPECT_EQ(
        inv_update_item(*pc.engine, pc.connection, as(kOwner), types::Id(4), item.updated_hlc, {}),
        std::unexpected(CoreError::not_found("item")));

    // Its own code, and the code of an inactive item, pass; the clerk may change anything but
    // the price.
    records::ItemFields name;
    name.name = "Green tea";
    ASSERT_TRUE(update(own_code));
    item = load(pc, tea);
    ASSERT_TRUE(update(old_code, kClerk));
    // The editor's copy is stale now, whatever field it changes.
    EXPECT_EQ(update(name),
              std::unexpected(CoreError(CoreError::Conflict{
                  kClerk, static_cast<std::int64_t>(load(pc, tea).updated_hlc.wall_ms)})));
    item = load(pc, tea);
    ASSERT_TRUE(update(name));
    item = load(pc, tea);
    EXPECT_EQ(item.code, "old");
    EXPECT_EQ(item.name, "Green tea");

    // Clearing the minimum passes against a stored maximum.
    records::ItemFields bounds;
    bounds.min_qty = types::Qty(3000);
    bounds.max_qty = types::Qty(3000);
    ASSERT_TRUE(update(bounds));
    item = load(pc, tea);
    records::ItemFields clear_min;
    clear_min.min_qty = std::optional<types::Qty>();
    ASSERT_TRUE(update(clear_min));
    item = load(pc, tea);
    EXPECT_EQ(item.min_qty, std::nullopt);
    EXPECT_EQ(item.max_qty, types::Qty(3000));

    // The base unit may change until the item has a stock movement; the same unit always passes.
    records::ItemFields unit;
    unit.base_unit_id = kBox;
    ASSERT_TRUE(pc.connection.execute(
        "INSERT INTO stock_movements(id, item_id, location_id, qty_delta, unit_cost, "
        "movement_type, hlc, device_id) VALUES (?1, ?2, ?3, 1000, 0, 'receipt', zeroblob(44), "
        "zeroblob(32))",
        types::Id(77), tea, types::Id(3001)));
    EXPECT_EQ(update(unit), std::unexpected(CoreError::validation(
                                "the base unit cannot change once the item has stock movements")));
    unit.base_unit_id = kPcs;
    EXPECT_TRUE(update(unit));

    // The price change carries the stored price.
    item = load(pc, tea);
    records::ItemFields new_price;
    new_price.retail_price = types::Money(12'500);
    ASSERT_TRUE(update(new_price));
    EXPECT_EQ(load(pc, tea).retail_price, types::Money(12'500));
    const auto details = rows_of(pc.connection,
                                 "SELECT json_extract(details_json, '$.price_from') FROM audit_log "
                                 "WHERE action = 'inv.item.updated' ORDER BY seq DESC LIMIT 1");
    EXPECT_EQ(details, (std::vector<std::string>{"10000"}));
}

TEST(InvItems, ActivationPhotoUnitsAndBarcodes) {
    TestPc pc = inv_pc();
    const types::Id tea = create(pc, new_item("Tea", "TEA"));
    const types::Id missing(404);
    const auto before = ops(pc);
    ASSERT_TRUE(inv_set_item_active(*pc.engine, pc.connection, as(kOwner), tea, false));
    ASSERT_TRUE(inv_set_item_active(*pc.engine, pc.connection, as(kOwner), tea, false));
    EXPECT_EQ(ops(pc), before + 2);
    EXPECT_FALSE(load(pc, tea).active);
    ASSERT_TRUE(inv_set_item_active(*pc.engine, pc.connection, as(kOwner), tea, true));
    EXPECT_EQ(inv_set_item_active(*pc.engine, pc.connection, as(kOwner), missing, true),
              std::unexpected(CoreError::not_found("item")));

    const records::PhotoRef photo{{9, 9}, 2048};
    ASSERT_TRUE(inv_set_item_photo(*pc.engine, pc.connection, as(kOwner), tea, photo));
    EXPECT_EQ(load(pc, tea).photo, (ItemPhoto{photo.hash, 2048}));
    ASSERT_TRUE(inv_set_item_photo(*pc.engine, pc.connection, as(kOwner), tea, std::nullopt));
    EXPECT_EQ(load(pc, tea).photo, std::nullopt);
    EXPECT_EQ(photo_blob_size(pc.connection, photo.hash), 2048);

    // Units: the clerk may not give a unit its own price, not even on an unknown item.
    const ItemUnitInput priced{missing, kBox, 12'000, types::Money(100), false, true};
    EXPECT_EQ(inv_set_item_unit(*pc.engine, pc.connection, as(kClerk), priced),
              std::unexpected(CoreError::forbidden("inv.item.price_edit")));
    EXPECT_EQ(inv_set_item_unit(*pc.engine, pc.connection, as(kClerk),
                                {missing, kBox, 12'000, std::nullopt, false, true}),
              std::unexpected(CoreError::not_found("item")));
    EXPECT_TRUE(inv_set_item_unit(*pc.engine, pc.connection, as(kClerk),
                                  {tea, kBox, 12'000, std::nullopt, false, true}));
    EXPECT_TRUE(inv_set_item_unit(*pc.engine, pc.connection, as(kClerk),
                                  {tea, kBox, 24'000, std::nullopt, false, true}));
    EXPECT_EQ(inv_set_item_unit(*pc.engine, pc.connection, as(kOwner),
                                {tea, kPcs, 1000, std::nullopt, false, false}),
              std::unexpected(CoreError::validation("the base unit is not an alternative unit")));
    EXPECT_EQ(inv_set_item_unit(*pc.engine, pc.connection, as(kOwner),
                                {tea, kBox, 0, std::nullopt, false, false}),
              std::unexpected(CoreError::validation("conversion factor must be positive")));
    EXPECT_EQ(inv_set_item_unit(*pc.engine, pc.connection, as(kOwner),
                                {tea, kBox, 10, types::Money(-1), false, false}),
              std::unexpected(CoreError::validation("price cannot be negative")));
    const auto units = item_units_of(pc.connection, tea);
    ASSERT_TRUE(units);
    ASSERT_EQ(units->size(), 1U);
    EXPECT_EQ((*units)[0].factor_milli, 24'000);
    EXPECT_EQ((*units)[0].unit_code, "box");
    // Removing a unit the item never had is recorded all the same.
    const auto with_units = ops(pc);
    EXPECT_TRUE(inv_remove_item_unit(*pc.engine, pc.connection, as(kOwner), tea, kPack));
    EXPECT_TRUE(inv_remove_item_unit(*pc.engine, pc.connection, as(kOwner), tea, kBox));
    EXPECT_EQ(ops(pc), with_units + 2);
    EXPECT_TRUE(item_units_of(pc.connection, tea)->empty());

    // Barcodes: exact duplicates of one item are refused, other items and other cases are not.
    const types::Id cola = create(pc, new_item("Cola", "COLA"));
    add_barcode(pc, tea, " 4006381333931 ");
    EXPECT_EQ(
        inv_add_barcode(*pc.engine, pc.connection, as(kOwner), tea, std::nullopt, "4006381333931"),
        std::unexpected(CoreError::validation("this item already has that barcode")));
    EXPECT_EQ(
        inv_add_barcode(*pc.engine, pc.connection, as(kOwner), tea, std::nullopt, "4006381333932"),
        std::unexpected(CoreError::validation("wrong check digit")));
    add_barcode(pc, cola, "4006381333931");
    add_barcode(pc, tea, "ABC");
    const types::Id lower = add_barcode(pc, tea, "abc");
    const auto barcodes = load_item_barcodes(pc.connection, tea);
    ASSERT_TRUE(barcodes);
    ASSERT_EQ(barcodes->size(), 3U);
    EXPECT_EQ((*barcodes)[0],
              (ItemBarcodeRow{(*barcodes)[0].id, "4006381333931", "ean13", std::nullopt, false}));
    EXPECT_EQ((*barcodes)[2].code, "abc");
    ASSERT_TRUE(inv_remove_barcode(*pc.engine, pc.connection, as(kOwner), lower));
    EXPECT_TRUE(inv_remove_barcode(*pc.engine, pc.connection, as(kOwner), types::Id(31337)));
    EXPECT_EQ(load_item_barcodes(pc.connection, tea)->size(), 2U);
    add_barcode(pc, tea, "abc");  // a removed code may be added again, as a new barcode
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM item_barcodes WHERE code = 'abc'"), 2);
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM pending_apply"), 1);
}

TEST(InvItems, GeneratedBarcodesFollowThePcAndTheSeries) {
    struct Case {
        std::string device;
        InternalBarcodeKind kind;
        std::optional<std::string> prefix;
        std::uint64_t series_at;  // the sequence already used
        std::string code;
        std::string symbology;
    };
    const Case cases[] = {
        {"A", InternalBarcodeKind::Ean13, std::nullopt, 0, "2000000000015", "ean13"},
        {"C", InternalBarcodeKind::Ean13, "7", 41, "2072000000425", "ean13"},
        {"L", InternalBarcodeKind::Ean13, std::nullopt, 0, "VL000001", "code128"},
        {"AB", InternalBarcodeKind::Ean13, std::nullopt, 0, "VAB000001", "code128"},
        {"A", InternalBarcodeKind::Code128, std::nullopt, 0, "VA000001", "code128"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TestPc pc = inv_pc(c.device);
        const types::Id tea = create(pc, new_item("Tea", "TEA"));
        if (c.prefix) {
            auto draft = adm_settings::setting_operation("inv.business_barcode_prefix",
                                                         nlohmann::ordered_json(*c.prefix));
            ASSERT_TRUE(draft);
            std::vector<engine::OpDraft> drafts;
            drafts.push_back(std::move(*draft));
            pc.write(std::move(drafts));
        }
        if (c.series_at > 0) {
            auto tx = store::Transaction::begin(pc.connection);
            auto ctx = pc.context();
            ASSERT_TRUE(numbering::bump_number_series(ctx, "barcode_internal",
                                                      pc.engine->device_id(), "", c.series_at));
            ASSERT_TRUE(tx->commit());
        }
        const auto generated =
            inv_generate_internal_barcode(*pc.engine, pc.connection, as(kOwner), tea, kBox, c.kind);
        ASSERT_TRUE(generated) << generated.error().message();
        EXPECT_EQ(generated->code, c.code);
        EXPECT_EQ(rows_of(pc.connection,
                          "SELECT code, symbology, internal, hex(unit_id) FROM item_barcodes"),
                  (std::vector<std::string>{c.code + "|" + c.symbology + "|1|" +
                                            "000000000000000000000000000003F1"}));
        // The series moved past the number the code carries.
        EXPECT_EQ(series(pc), (std::vector<std::string>{"barcode_internal||" +
                                                        std::to_string(c.series_at + 2)}));
    }
}

TEST(InvItems, AGenerationRefusedAfterItsNumberKeepsTheNumber) {
    TestPc pc = inv_pc("A");
    const types::Id tea = create(pc, new_item("Tea", "TEA"));
    // A prefix stored as something other than a JSON text cannot be read.
    ASSERT_TRUE(pc.connection.exec(
        "INSERT INTO settings(key, value_json, hlc) VALUES ('inv.business_barcode_prefix', '5', "
        "zeroblob(44))"));
    const auto ops_before = ops(pc);
    const auto refused = inv_generate_internal_barcode(*pc.engine, pc.connection, as(kOwner), tea,
                                                       std::nullopt, InternalBarcodeKind::Ean13);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), CoreError::Kind::Encoding);
    EXPECT_EQ(ops(pc), ops_before);
    EXPECT_TRUE(series(pc).empty());
    EXPECT_EQ(inv_generate_internal_barcode(*pc.engine, pc.connection, as(kCashier), tea,
                                            std::nullopt, InternalBarcodeKind::Code128),
              std::unexpected(CoreError::forbidden("inv.item.edit")));
    const auto code128 = inv_generate_internal_barcode(*pc.engine, pc.connection, as(kOwner), tea,
                                                       std::nullopt, InternalBarcodeKind::Code128);
    ASSERT_TRUE(code128);
    EXPECT_EQ(code128->code, "VA000001");
}

TEST(InvLookup, ScansMatchBarcodesExactlyThenCodes) {
    TestPc pc = inv_pc();
    const types::Id tea = create(pc, new_item("Tea", "ABC-1"));
    const types::Id cola = create(pc, new_item("Cola", "COLA"));
    const types::Id milk = create(pc, new_item("Milk", "MILK"));
    set_unit(pc, cola, kBox, 2'500);
    add_barcode(pc, cola, "ABC-1", kBox);  // the same text as Tea's code
    add_barcode(pc, milk, "777");
    add_barcode(pc, tea, "777");
    add_barcode(pc, tea, "X9", kPack);  // a unit the item does not have
    ASSERT_TRUE(pc.connection.execute(
        "INSERT INTO stock_balances(item_id, location_id, on_hand, value_at_cost, avg_cost, "
        "last_movement_hlc) VALUES (?1, ?2, 4500, 0, 0, zeroblob(44))",
        tea, types::Id(3001)));

    auto hits = [&](std::string_view text) { return lookup_item_by_code(pc.connection, text); };
    EXPECT_EQ(hits("ABC-1"), (std::vector<CodeHit>{{cola, kBox, "Cola", 2'500, types::Money(25'000),
                                                    types::Qty(0), false}}));
    EXPECT_EQ(hits(" abc-1 "), (std::vector<CodeHit>{{tea, kPcs, "Tea", 1000, types::Money(10'000),
                                                      types::Qty(4500), false}}));
    EXPECT_TRUE(hits("x9")->empty());
    EXPECT_EQ(hits("X9")->at(0).unit_id, kPcs);
    EXPECT_TRUE(hits("   ")->empty());
    const auto shared = hits("777");
    ASSERT_TRUE(shared);
    ASSERT_EQ(shared->size(), 2U);
    EXPECT_EQ(shared->at(0).item_id, tea);  // "ABC-1" sorts before "MILK"
    EXPECT_TRUE(shared->at(0).ambiguous && shared->at(1).ambiguous);

    // A removed unit sells the base unit; an inactive item is never found.
    ASSERT_TRUE(inv_remove_item_unit(*pc.engine, pc.connection, as(kOwner), cola, kBox));
    EXPECT_EQ(hits("ABC-1")->at(0).unit_id, kPcs);
    EXPECT_EQ(hits("ABC-1")->at(0).unit_price, types::Money(10'000));
    ASSERT_TRUE(inv_set_item_active(*pc.engine, pc.connection, as(kOwner), milk, false));
    EXPECT_EQ(hits("777")->size(), 1U);
    EXPECT_FALSE(hits("777")->at(0).ambiguous);
    ASSERT_TRUE(inv_set_item_active(*pc.engine, pc.connection, as(kOwner), cola, false));
    EXPECT_EQ(hits("ABC-1")->at(0).item_id, tea);
}

TEST(InvLookup, UnitFactorsAndPrices) {
    TestPc pc = inv_pc();
    NewItem rice = new_item("Rice", "RICE");
    rice.retail_price = types::Money(123'456);
    const types::Id item = create(pc, rice);
    NewItem cheap_item = new_item("Pin", "PIN");
    cheap_item.retail_price = types::Money(1);
    const types::Id pin = create(pc, cheap_item);
    set_unit(pc, item, kBag, 2'500);
    set_unit(pc, item, kBox, 12'000, 1'400'000);
    set_unit(pc, pin, kBag, 500);
    set_unit(pc, pin, kBox, 499);
    struct Case {
        types::Id item;
        types::Id unit;
        std::int64_t factor;
        std::int64_t price;
    };
    const Case cases[] = {
        {item, kPcs, 1000, 123'456}, {item, kBag, 2'500, 308'640}, {item, kBox, 12'000, 1'400'000},
        {pin, kBag, 500, 1},         {pin, kBox, 499, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(item_unit_factor(pc.connection, c.item, c.unit), c.factor);
        EXPECT_EQ(item_unit_retail_price(pc.connection, c.item, c.unit), types::Money(c.price));
    }
    const auto not_set_up =
        std::unexpected(CoreError::validation("this unit is not set up for the item"));
    EXPECT_EQ(item_unit_factor(pc.connection, item, kPack), not_set_up);
    EXPECT_EQ(item_unit_retail_price(pc.connection, item, kPack), not_set_up);
    EXPECT_EQ(item_unit_factor(pc.connection, types::Id(3), kPcs),
              std::unexpected(CoreError::not_found("item")));
    EXPECT_EQ(effective_sale_unit(pc.connection, item, kPcs, kPack), kPcs);
    EXPECT_EQ(effective_sale_unit(pc.connection, item, kPcs, kBag), kBag);
}

}  // namespace
}  // namespace vilo::core::inv::testing
