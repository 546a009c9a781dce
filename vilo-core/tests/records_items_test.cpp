// The item master's payloads: their compact bytes, JSON, three-state changes, the kinds' reading
// rule, and the round trip of every record.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "vilo-core/engine/projection.h"
#include "vilo-core/inv/item_events.h"
#include "vilo-core/inv/units.h"
#include "vilo-core/records/item_records.h"
#include "vilo-core/tests/engine_test_support.h"
#include "vilo-core/tests/records_test_util.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;

ItemCreated full_item() {
    ItemCreated item{kA,
                     "CC-1",
                     7,
                     "Café Crème",
                     "කෝපි",
                     "காபி",
                     kB,
                     id(9),
                     "a drink",
                     "stock",
                     id(2001),
                     id(1001),
                     types::Money(123456),
                     "LKR",
                     enc::Bytes{1, 2},
                     "none",
                     types::Qty(2000),
                     std::nullopt,
                     types::Qty(0),
                     id(77),
                     "A-3"};
    return item;
}

TEST(RecordsItems, SmallRecordsHaveTheirBytes) {
    struct Case {
        std::string name;
        enc::Result<enc::Bytes> bytes;
        std::string hex_bytes;
    };
    const Case cases[] = {
        {"unit removed (5, 1001)", enc::encode_payload(ItemUnitRemoved{id(5), id(1001)}),
         "05 E907"},
        {"tracking batch", enc::encode_payload(ItemTrackingSet{kA, Tracking::Batch}), "01 01"},
        {"photo removed", enc::encode_payload(ItemPhotoSet{kA, std::nullopt}), "01 00"},
        {"photo set",
         enc::encode_payload(ItemPhotoSet{kA, PhotoRef{std::array<std::uint8_t, 32>{0xAB}, 300}}),
         "01 01 AB" + repeat(" 00", 31) + " AC02"},
        {"typed barcode",
         enc::encode_payload(
             BarcodeAdded{kA, kB, std::nullopt, "AB", "code128", false, std::nullopt}),
         "01 AC02 00 02 4142 07 636F6465313238 00 00"},
        {"import of 300 created", enc::encode_payload(ImportCompleted{kA, "x", 300, 0, 0}),
         "01 01 78 AC02 00 00"},
        {"unit created", enc::encode_payload(UnitCreated{kB, "kg", "Kilo", true}),
         "AC02 02 6B67 04 4B696C6F 01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.bytes.has_value());
        EXPECT_EQ(*c.bytes, hex(c.hex_bytes));
    }
    EXPECT_EQ(enc::to_json_text(ItemUnitRemoved{id(5), id(1001)}),
              R"({"item_id":"00000000000000000000000005","unit_id":"000000000000000000000000Z9"})");
    EXPECT_EQ(enc::to_json_text(ItemTrackingSet{kA, Tracking::Serial}),
              R"({"id":")" + kAText + R"(","tracking":"Serial"})");
    const auto photo = enc::to_json_value(ItemPhotoSet{kA, PhotoRef{{7}, 9}});
    ASSERT_TRUE(photo);
    EXPECT_EQ((*photo)["photo"]["hash"].size(), 32U);
    EXPECT_EQ((*photo)["photo"]["hash"][0], 7);
    EXPECT_EQ((*photo)["photo"]["size"], 9);
}

TEST(RecordsItems, FieldChangesHaveThreeStates) {
    struct Case {
        std::string name;
        ItemFields fields;
        std::string min_qty_bytes;
    };
    ItemFields cleared;
    cleared.min_qty = std::optional<types::Qty>();
    ItemFields two_units;
    two_units.min_qty = types::Qty(2000);
    const Case cases[] = {
        {"unchanged", ItemFields{}, "00"},
        {"cleared", cleared, "01 00"},
        {"set to 2,000", two_units, "01 01 A01F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ItemUpdated update{kA, c.fields, std::nullopt};
        // id, ten fields before min_qty, min_qty, four after it, then price_from.
        const enc::Bytes expected = concat({hex("01"), hex(repeat("00 ", 10)), hex(c.min_qty_bytes),
                                            hex(repeat("00 ", 4)), hex("00")});
        EXPECT_EQ(enc::encode_payload(update), expected);
        EXPECT_EQ(enc::decode_payload<ItemUpdated>(expected), update);
    }
    // JSON writes unchanged and cleared alike.
    EXPECT_EQ(
        enc::to_json_value(ItemUpdated{kA, cleared, std::nullopt}).value()["fields"]["min_qty"],
        nullptr);
    expect_round_trip(ItemUpdated{kA, two_units, types::Money(5)});
}

TEST(RecordsItems, KindsReadTheirPayloadsByTheReaderRule) {
    const enc::Bytes tracking = *enc::encode_payload(ItemTrackingSet{kA, Tracking::Batch});
    struct Case {
        std::string name;
        std::uint16_t version;
        enc::Bytes bytes;
        std::string error;  // empty: reads as Batch
    };
    const Case cases[] = {
        {"v1", 1, tracking, ""},
        {"a later version reads as v1", 3, tracking, ""},
        {"extra bytes are ignored", 1, concat({tracking, hex("FF FF")}), ""},
        {"v0 has no reader", 0, tracking, "encoding: inv.item.tracking_set: no reader for v0"},
        {"tracking index 3", 1, hex("01 03"), "encoding: inv.item.tracking_set: "},
        {"cut short", 1, hex("01"), "encoding: inv.item.tracking_set: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        oplog::Envelope op;
        op.kind = std::string(kItemTrackingSetKind);
        op.schema_ver = c.version;
        op.payload = c.bytes;
        const auto read = engine::read_op_payload<ItemTrackingSet>(op);
        if (c.error.empty()) {
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(read->tracking, Tracking::Batch);
        } else {
            ASSERT_FALSE(read.has_value());
            const std::string message = read.error().message();
            EXPECT_EQ(message.substr(0, c.error.size()), c.error) << message;
            EXPECT_GT(message.size() + (c.version == 0 ? 1 : 0), c.error.size());
        }
    }
    // The registered describer follows the same rule.
    const auto json =
        engine::testing::program_registry().describe_payload(kItemTrackingSetKind, 1, tracking);
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["tracking"], "Batch");
    EXPECT_FALSE(
        engine::testing::program_registry().describe_payload(kItemTrackingSetKind, 0, tracking));
}

TEST(RecordsItems, EveryRecordRoundTrips) {
    expect_round_trip(full_item());
    ItemCreated typed = full_item();
    typed.code_seq.reset();
    typed.photo_hash.reset();
    typed.name_alt1.reset();
    expect_round_trip(typed);
    ItemFields all;
    all.code = "X";
    all.name = "Y";
    all.name_alt1 = std::optional<std::string>();
    all.category_id = kB;
    all.retail_price = types::Money(-1);
    all.preferred_supplier_id = std::optional<types::Id>();
    all.shelf_location = "S";
    // A cleared field reads back only from the compact form: JSON writes it as unchanged.
    const ItemUpdated lossy{kB, all, types::Money(4)};
    EXPECT_EQ(enc::decode_payload_exact<ItemUpdated>(*enc::encode_payload(lossy)), lossy);
    expect_passed(
        enc::find_record(typeid(ItemUpdated))->check_compact(*enc::encode_payload(lossy)));
    all.name_alt1 = "alt";
    all.preferred_supplier_id = kA;
    expect_round_trip(ItemUpdated{kB, all, types::Money(4)});
    expect_round_trip(RecordRef{kB});
    expect_round_trip(ItemPhotoSet{kA, PhotoRef{{1, 2, 3}, 1'000'000}});
    expect_round_trip(ItemTrackingSet{kA, Tracking::Serial});
    expect_round_trip(ItemUnitSet{kA, kB, 12'000, types::Money(900), true, false});
    expect_round_trip(ItemUnitRemoved{kA, kB});
    expect_round_trip(BarcodeAdded{kA, kB, id(1013), "2000000000015", "ean13", true, 1});
    expect_round_trip(UnitCreated{id(5000), "crate", "Crate", false});
    expect_round_trip(ImportCompleted{kA, "stock – März.xlsx", 3, 4294967295U, 0});
    // A non-ASCII file name survives; a count past 32 bits is refused.
    EXPECT_EQ(enc::decode_payload<ImportCompleted>(
                  *enc::encode_payload(ImportCompleted{kA, "ශ්‍රී.xlsx", 0, 0, 0}))
                  ->file_name,
              "ශ්‍රී.xlsx");
    EXPECT_FALSE(enc::decode_payload<ImportCompleted>(hex("01 00 8080808010 00 00")));
    EXPECT_FALSE(enc::decode_payload<UnitCreated>(hex("01 00 00 02")));
}

}  // namespace
}  // namespace vilo::core::records::testing
