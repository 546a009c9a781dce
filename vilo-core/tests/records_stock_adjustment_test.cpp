#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "vilo-core/records/stock_adjustment.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;
using types::Money;
using types::Qty;

// 2.5 of a unit whose factor is 12,000 taken out: -2500 of the unit, -30000 of the base unit.
const AdjustmentLine kBoxesOut{id(10), id(11), id(12), Qty(-2500), Qty(-30'000), Money(450)};

StockAdjusted damaged() {
    return StockAdjusted{id(1),     "ADJ-1",      "2024-05",   300,         1000,
                         "damaged", std::nullopt, {kBoxesOut}, std::nullopt};
}

TEST(RecordsStockAdjustment, CompactBytes) {
    struct Case {
        std::string name;
        enc::Result<enc::Bytes> got;
        enc::Bytes expected;
    };
    StockAdjusted approved = damaged();
    approved.note = "box";
    approved.override_by = id(5);
    approved.lines.clear();
    const Case cases[] = {
        {"line", enc::encode_payload(kBoxesOut), hex("0A 0B 0C 87 27 DF D4 03 84 07")},
        // No note and no approver: 00 before the lines and 00 after them.
        {"adjustment", enc::encode_payload(damaged()),
         concat({hex("01 05 41 44 4A 2D 31 07 32 30 32 34 2D 30 35 AC 02 E8 07 07 64 61 6D 61 67 "
                     "65 64 00 01"),
                 hex("0A 0B 0C 87 27 DF D4 03 84 07"), hex("00")})},
        {"with note and approver, no lines", enc::encode_payload(approved),
         hex("01 05 41 44 4A 2D 31 07 32 30 32 34 2D 30 35 AC 02 E8 07 07 64 61 6D 61 67 65 64 "
             "01 03 62 6F 78 00 01 05")},
        {"opening line",
         enc::encode_payload(OpeningStockLine{id(20), id(21), Qty(12'000), Money(-1)}),
         hex("14 15 C0 BB 01 01")},
        // No lines: the document id followed by the byte 00.
        {"opening stock without lines", enc::encode_payload(OpeningStockSet{id(7), {}}),
         hex("07 00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.got.has_value()) << c.got.error().message;
        EXPECT_EQ(*c.got, c.expected);
    }
}

TEST(RecordsStockAdjustment, JsonForms) {
    EXPECT_EQ(enc::to_json_text(damaged()),
              R"({"document_id":"00000000000000000000000001","number":"ADJ-1",)"
              R"("period_key":"2024-05","seq":300,"doc_date":1000,"reason":"damaged",)"
              R"("note":null,"lines":[{"line_id":"0000000000000000000000000A",)"
              R"("item_id":"0000000000000000000000000B","unit_id":"0000000000000000000000000C",)"
              R"("qty_delta":-2500,"base_qty_delta":-30000,"unit_cost":450}],)"
              R"("override_by":null})");
    EXPECT_EQ(enc::to_json_text(OpeningStockSet{id(7), {}}),
              R"({"document_id":"00000000000000000000000007","lines":[]})");
}

TEST(RecordsStockAdjustment, RoundTripsAndSigns) {
    const auto back = enc::decode_payload_exact<AdjustmentLine>(*enc::encode_payload(kBoxesOut));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->qty_delta, Qty(-2500));
    EXPECT_EQ(back->base_qty_delta, Qty(-30'000));
    const auto from_json = enc::from_json_text<AdjustmentLine>(*enc::to_json_text(kBoxesOut));
    ASSERT_TRUE(from_json.has_value());
    EXPECT_EQ(from_json->base_qty_delta, Qty(-30'000));

    expect_round_trip(damaged());
    StockAdjusted full = damaged();
    full.note = "found behind the shelf";
    full.override_by = id(99);
    full.lines.push_back(AdjustmentLine{id(13), id(11), id(14), Qty(1), Qty(12), Money(0)});
    expect_round_trip(full);
    expect_round_trip(OpeningStockSet{id(7), {}});
    expect_round_trip(OpeningStockSet{
        id(7),
        {OpeningStockLine{id(1), id(2), Qty(5000), Money(250)},
         OpeningStockLine{id(3), id(4), Qty(-1), Money(-9'223'372'036'854'775'807 - 1)}}});
}

TEST(RecordsStockAdjustment, Describers) {
    const enc::Bytes good = *enc::encode_payload(damaged());
    enc::Bytes bad_note_tag = good;
    bad_note_tag[27] = 2;
    struct Case {
        std::string name;
        std::string_view kind;
        std::uint16_t version;
        enc::Bytes bytes;
        std::string error;
    };
    const Case cases[] = {
        {"v0", kStockAdjustedKind, 0, good, "inv.stock.adjusted: no reader for v0"},
        {"note tag 2", kStockAdjustedKind, 1, bad_note_tag,
         "inv.stock.adjusted: invalid option tag 2"},
        {"cut short", kStockAdjustedKind, 1, enc::Bytes(good.begin(), good.end() - 1),
         "inv.stock.adjusted: unexpected end of input"},
        {"opening v0", kOpeningStockSetKind, 0, hex("07 00"),
         "inv.opening_stock.set: no reader for v0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto described =
            c.kind == kStockAdjustedKind
                ? enc::describe_payload<StockAdjusted>(c.kind, c.version, c.bytes)
                : enc::describe_payload<OpeningStockSet>(c.kind, c.version, c.bytes);
        ASSERT_FALSE(described.has_value());
        EXPECT_EQ(described.error().message, c.error);
    }
    const auto later = enc::describe_payload<StockAdjusted>(kStockAdjustedKind, 4, good);
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ((*later)["lines"][0]["base_qty_delta"], -30000);
}

}  // namespace
}  // namespace vilo::core::records::testing
