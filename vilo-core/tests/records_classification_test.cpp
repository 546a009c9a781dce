// The payloads of categories and brands, bulk price changes, queued labels and a catalogue's
// sort order: their compact bytes where the layout matters (three-state parents, the sort's
// index and list, the label flag), their JSON names, and the round trip of every record.
#include <gtest/gtest.h>

#include <string>

#include "vilo-core/records/catalogue_records.h"
#include "vilo-core/records/category_records.h"
#include "vilo-core/records/label_records.h"
#include "vilo-core/records/price_change_records.h"
#include "vilo-core/tests/records_test_util.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;

TEST(RecordsClassification, ParentIsAThreeStateChange) {
    CategoryFields top;
    top.parent_id = std::optional<types::Id>();
    CategoryFields moved;
    moved.parent_id = kB;
    CategoryFields renamed;
    renamed.name = "Tea";
    struct Case {
        std::string name;
        CategoryFields fields;
        std::string bytes;
        std::string json;
    };
    const Case cases[] = {
        {"left as it is", renamed, "01 00 01 03 546561 00",
         R"({"code":null,"name":"Tea","parent_id":null})"},
        {"made top level", top, "01 00 00 01 00", R"({"code":null,"name":null,"parent_id":null})"},
        {"moved under 300", moved, "01 00 00 01 01 AC02",
         R"({"code":null,"name":null,"parent_id":")" + kBText + R"("})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CategoryUpdated update{kA, c.fields};
        EXPECT_EQ(enc::encode_payload(update), hex(c.bytes));
        EXPECT_EQ(enc::decode_payload_exact<CategoryUpdated>(hex(c.bytes)), update);
        EXPECT_EQ(enc::to_json_value(update).value()["fields"].dump(), c.json);
    }
    EXPECT_EQ(enc::encode_payload(CategoryCreated{kA, std::nullopt, "AB", "Bakery"}),
              hex("01 00 02 4142 06 42616B657279"));
}

TEST(RecordsClassification, PriceLinesAreWrittenAsOldAndNew) {
    const PriceChangeLine line{kA, kB, types::Money(999), types::Money(1099)};
    EXPECT_EQ(enc::to_json_text(line), R"({"item_id":")" + kAText + R"(","unit_id":")" + kBText +
                                           R"(","old":999,"new":1099})");
    EXPECT_EQ(enc::encode_payload(line), hex("01 01 AC02 CE0F 9611"));
    // The label flag is one byte, 0 or 1; any other byte is refused.
    PriceChangeApplied change{kA, {{kB}, {}, {}}, "pct", 100000, "none", {line}, true, {id(7)}};
    enc::Bytes bytes = enc::encode_payload(change).value();
    const std::size_t flag = bytes.size() - 3;
    EXPECT_EQ(bytes[flag], 1);
    bytes[flag] = 2;
    EXPECT_FALSE(enc::decode_payload<PriceChangeApplied>(bytes));
}

TEST(RecordsClassification, SortByIsAnIndexWithTheManualList) {
    struct Case {
        std::string name;
        SortBy sort;
        std::string bytes;
        std::string json;
    };
    const Case cases[] = {
        {"by category", sort_by::CategoryThenName{}, "00", R"("CategoryThenName")"},
        {"by code", sort_by::Code{}, "02", R"("Code")"},
        {"two items by hand", sort_by::Manual{{kA, kB}}, "03 02 01 AC02",
         R"({"Manual":[")" + kAText + R"(",")" + kBText + R"("]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(enc::encode_payload(c.sort), hex(c.bytes));
        EXPECT_EQ(enc::to_json_text(c.sort), c.json);
    }
    EXPECT_FALSE(enc::decode_payload<SortBy>(hex("04")));
    EXPECT_FALSE(enc::from_json_text<SortBy>(R"("Manual")"));
}

TEST(RecordsClassification, EveryRecordRoundTrips) {
    expect_round_trip(CategoryCreated{kA, kB, "ÉÉ", "Pâtisserie"});
    CategoryFields all;
    all.code = "X";
    all.name = "Y";
    all.parent_id = kB;
    expect_round_trip(CategoryUpdated{kA, all});
    expect_round_trip(BrandUpdated{kB, BrandFields{"Acme"}});
    expect_round_trip(BrandUpdated{kB, BrandFields{}});
    expect_round_trip(PriceChangeApplied{kA,
                                         {{kB}, {id(3)}, {kA, kB}},
                                         "amount",
                                         -250,
                                         "end_99",
                                         {{kA, std::nullopt, types::Money(5), types::Money(0)},
                                          {kA, kB, types::Money(10), types::Money(99)}},
                                         false,
                                         {}});
    expect_round_trip(LabelQueued{kA, kB, std::nullopt, id(9), 999, "price_change", id(4)});
    expect_round_trip(SortBy{sort_by::Name{}});
    expect_round_trip(SortBy{sort_by::Manual{{kB}}});
}

}  // namespace
}  // namespace vilo::core::records::testing
