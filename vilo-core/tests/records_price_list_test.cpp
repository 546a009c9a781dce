#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "vilo-core/records/price_list.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;
using types::Money;
using types::Rate;

const PriceRule kFixed = price_rule::Fixed{};
const PriceRule kTwelveAndAHalf = price_rule::PctOffRetail{Rate(125'000)};

TEST(RecordsPriceList, CompactBytes) {
    struct Case {
        std::string name;
        enc::Result<enc::Bytes> got;
        enc::Bytes expected;
    };
    const Case cases[] = {
        // Rule Fixed and rounding None are the bytes 00 and 00.
        {"created, fixed",
         enc::encode_payload(PriceListCreated{id(1), "W", "group", kFixed, ListRounding::None}),
         hex("01 01 57 05 67 72 6F 75 70 00 00")},
        // 12.5 % is the index 1, then the zigzag of 125,000.
        {"created, 12.5 % off, to 50",
         enc::encode_payload(PriceListCreated{id(1), "", "", kTwelveAndAHalf, ListRounding::To50}),
         hex("01 00 00 01 90 A1 0F 04")},
        {"updated, name only",
         enc::encode_payload(PriceListUpdated{id(2), "N", std::nullopt, std::nullopt}),
         hex("02 01 01 4E 00 00")},
        {"updated, rule and rounding",
         enc::encode_payload(PriceListUpdated{id(2), std::nullopt, kFixed, ListRounding::To100}),
         hex("02 00 01 00 01 05")},
        {"deactivated", enc::encode_payload(PriceListDeactivated{id(2)}), hex("02")},
        // Removing the base-unit price: two 00 bytes after the two ids.
        {"item price removed",
         enc::encode_payload(PriceListItemSet{id(1), id(2), std::nullopt, std::nullopt}),
         hex("01 02 00 00")},
        {"item price set", enc::encode_payload(PriceListItemSet{id(1), id(2), id(3), Money(-3)}),
         hex("01 02 01 03 01 05")},
        {"dates cleared", enc::encode_payload(PriceListDatesSet{id(1), std::nullopt, std::nullopt}),
         hex("01 00 00")},
        {"dates set", enc::encode_payload(PriceListDatesSet{id(1), 128, 86'400'000}),
         hex("01 01 80 01 01 80 B8 99 29")},
        {"category rule removed",
         enc::encode_payload(PriceListCategoryRuleSet{id(1), id(4), std::nullopt}),
         hex("01 04 00")},
        {"category rule set",
         enc::encode_payload(PriceListCategoryRuleSet{id(1), id(4), Rate(1'000'000)}),
         hex("01 04 01 80 89 7A")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.got.has_value()) << c.got.error().message;
        EXPECT_EQ(*c.got, c.expected);
    }
}

TEST(RecordsPriceList, JsonForms) {
    struct Case {
        std::string name;
        enc::Result<std::string> got;
        std::string expected;
    };
    const Case cases[] = {
        {"fixed, no rounding",
         enc::to_json_text(PriceListCreated{id(1), "W", "group", kFixed, ListRounding::None}),
         R"({"id":"00000000000000000000000001","name":"W","kind":"group","rule":"Fixed",)"
         R"("rounding":"None"})"},
        {"percentage off",
         enc::to_json_text(PriceListCreated{id(1), "", "", kTwelveAndAHalf, ListRounding::To5}),
         R"({"id":"00000000000000000000000001","name":"","kind":"",)"
         R"("rule":{"PctOffRetail":125000},"rounding":"To5"})"},
        {"name only", enc::to_json_text(PriceListUpdated{id(2), "N", std::nullopt, std::nullopt}),
         R"({"id":"00000000000000000000000002","name":"N","rule":null,"rounding":null})"},
        {"item price removed",
         enc::to_json_text(PriceListItemSet{id(1), id(2), std::nullopt, std::nullopt}),
         R"({"price_list_id":"00000000000000000000000001",)"
         R"("item_id":"00000000000000000000000002","unit_id":null,"price":null})"},
        {"dates cleared", enc::to_json_text(PriceListDatesSet{id(1), std::nullopt, std::nullopt}),
         R"({"id":"00000000000000000000000001","effective_from":null,"effective_to":null})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.got.has_value()) << c.got.error().message;
        EXPECT_EQ(*c.got, c.expected);
    }
}

TEST(RecordsPriceList, RoundTrips) {
    for (ListRounding rounding : {ListRounding::None, ListRounding::To1, ListRounding::To5,
                                  ListRounding::To10, ListRounding::To50, ListRounding::To100}) {
        expect_round_trip(PriceListCreated{id(1), "List é", "retail", kTwelveAndAHalf, rounding});
    }
    expect_round_trip(
        PriceListCreated{id(1), "", "", price_rule::PctOffRetail{Rate(-1)}, ListRounding::None});
    expect_round_trip(PriceListUpdated{id(2), std::nullopt, std::nullopt, std::nullopt});
    expect_round_trip(PriceListUpdated{id(2), "x", kTwelveAndAHalf, ListRounding::To10});
    expect_round_trip(PriceListDeactivated{id(9)});
    expect_round_trip(PriceListItemSet{id(1), id(2), id(3), Money(0)});
    expect_round_trip(PriceListItemSet{id(1), id(2), std::nullopt, std::nullopt});
    expect_round_trip(PriceListDatesSet{id(1), 0, std::nullopt});
    expect_round_trip(PriceListDatesSet{id(1), std::nullopt, 18'446'744'073'709'551'615u});
    expect_round_trip(PriceListCategoryRuleSet{id(1), id(4), Rate(50'000)});
    expect_round_trip(PriceListCategoryRuleSet{id(1), id(4), std::nullopt});
}

TEST(RecordsPriceList, CreatedByVersion) {
    const PriceListCreated fixed_none{id(1), "W", "group", kFixed, ListRounding::None};
    const enc::Bytes four_fields = hex("01 01 57 05 67 72 6F 75 70 00");
    const PriceListCreated pct{id(1), "W", "group", kTwelveAndAHalf, ListRounding::To10};
    const enc::Bytes pct_four = hex("01 01 57 05 67 72 6F 75 70 01 90 A1 0F");
    PriceListCreated pct_none = pct;
    pct_none.rounding = ListRounding::None;
    struct Case {
        std::string name;
        std::uint16_t version;
        enc::Bytes bytes;
        std::optional<PriceListCreated> read;
        std::string error;
    };
    const Case cases[] = {
        {"v1 four fields read with rounding None", 1, four_fields, fixed_none, ""},
        {"v1 percentage rule", 1, pct_four, pct_none, ""},
        {"v1 label on the five-field form", 1, concat({pct_four, hex("03")}), pct, ""},
        {"v1 that reads in neither form", 1, concat({pct_four, hex("03 00")}), std::nullopt,
         "sal.price_list.created: a v1 payload that doesn't read"},
        {"v1 with a rounding index out of range", 1, concat({pct_four, hex("06")}), std::nullopt,
         "sal.price_list.created: a v1 payload that doesn't read"},
        {"v2", 2, concat({pct_four, hex("03")}), pct, ""},
        {"v2 ignores what follows", 2, concat({pct_four, hex("03 FF")}), pct, ""},
        {"v2 without the rounding", 2, pct_four, std::nullopt,
         "sal.price_list.created: unexpected end of input"},
        {"v2 rule index 2", 2, hex("01 01 57 05 67 72 6F 75 70 02 00"), std::nullopt,
         "sal.price_list.created: variant index 2 out of range (2 variants)"},
        {"v2 rounding index 6", 2, concat({four_fields, hex("06")}), std::nullopt,
         "sal.price_list.created: variant index 6 out of range (6 variants)"},
        {"v0", 0, concat({four_fields, hex("00")}), std::nullopt,
         "sal.price_list.created: no reader for v0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_versioned_read(read_price_list_created(c.version, c.bytes),
                              describe_price_list_created(c.version, c.bytes), c.read, c.error);
    }
}

TEST(RecordsPriceList, OtherKindsAndJsonRefusals) {
    const auto bad_tag =
        enc::describe_payload<PriceListItemSet>(kPriceListItemSetKind, 1, hex("01 02 02"));
    ASSERT_FALSE(bad_tag.has_value());
    EXPECT_EQ(bad_tag.error().message, "sal.price_list.item_set: invalid option tag 2");
    const auto v0 =
        enc::describe_payload<PriceListDatesSet>(kPriceListDatesSetKind, 0, hex("01 00 00"));
    ASSERT_FALSE(v0.has_value());
    EXPECT_EQ(v0.error().message, "sal.price_list.dates_set: no reader for v0");

    // The percentage rule carries a value, so its bare name is not a rule.
    const auto bare = enc::from_json_text<PriceListUpdated>(
        R"({"id":"00000000000000000000000002","name":null,"rule":"PctOffRetail","rounding":null})");
    ASSERT_FALSE(bare.has_value());
    EXPECT_EQ(bare.error().message.rfind("invalid type", 0), 0u) << bare.error().message;
    const auto fixed_object = enc::from_json_text<PriceListUpdated>(
        R"({"id":"00000000000000000000000002","rule":{"Fixed":null}})");
    ASSERT_TRUE(fixed_object.has_value()) << fixed_object.error().message;
    EXPECT_EQ(fixed_object->rule, kFixed);
    EXPECT_FALSE(fixed_object->name.has_value());
    EXPECT_FALSE(fixed_object->rounding.has_value());
}

}  // namespace
}  // namespace vilo::core::records::testing
