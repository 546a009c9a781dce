#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "vilo-core/records/address.h"
#include "vilo-core/records/catalogue_records.h"
#include "vilo-core/tests/records_json_cases.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;

const std::string kA_ = "\"00000000000000000000000001\"";
const std::string kB_ = "\"0000000000000000000000009C\"";

const std::string kShowKeys =
    R"("photo":true,"code":false,"description":true,"alt_name":"Alt2","units":"AllSellable",)";

TEST(RecordsCatalogue, ShowEveryKeyRequired) {
    const Show excl{true, false, true, ShowAltName::Alt2, ShowUnits::AllSellable, ShowPrice::Excl,
                    false};
    EXPECT_EQ(enc::to_json_text(excl), "{" + kShowKeys + R"("price":"Excl","stock_badge":false})");
    expect_reads<Show>({"{" + kShowKeys + R"("price":"Excl","stock_badge":false})",
                        "{" + kShowKeys + R"("price":{"Excl":null},"stock_badge":false,"x":[]})",
                        R"( [true,false,true,"Alt2","AllSellable","Excl",false] )"},
                       excl);
    // Unit variants as one-key objects, an unknown member skipped, and the array form.
    expect_reads<Show>(
        {R"({"photo":true,"code":false,"description":true,"alt_name":{"Alt2":null},)"
         R"("units":"AllSellable","price":{"Hidden":null},"stock_badge":true,"extra":[1]})",
         R"([true,false,true,"Alt2","AllSellable","Hidden",true])"},
        Show{true, false, true, ShowAltName::Alt2, ShowUnits::AllSellable, ShowPrice::Hidden,
             true});
    expect_round_trip(excl);
    expect_round_trip(Show{});
    expect_refused<Show>({
        {"stock_badge missing", "{" + kShowKeys + R"("price":"Excl"})",
         "missing field `stock_badge`"},
        {"price in lower case", "{" + kShowKeys + R"("price":"excl","stock_badge":false})",
         "unknown variant `excl`, expected one of `Incl`, `Excl`, `Hidden`"},
        {"unit variant holding 0", "{" + kShowKeys + R"("price":{"Excl":0},"stock_badge":false})",
         "invalid type"},
        {"photo twice", "{" + kShowKeys + R"("photo":false,"price":"Incl","stock_badge":true})",
         "duplicate field `photo`"},
        {"six values", R"([true,false,true,"Alt2","AllSellable","Excl"])",
         "invalid length 6, expected struct Show with 7 elements"},
        {"text after the object", "{" + kShowKeys + R"("price":"Excl","stock_badge":false} {})",
         "trailing characters"},
        {"unknown price name in an array", R"([true,false,true,"None","BaseOnly","incl",true])",
         "unknown variant `incl`, expected one of `Incl`, `Excl`, `Hidden`"},
        {"unit variant holding a value in an array",
         R"([true,false,true,"None","BaseOnly",{"Excl":0},true])", "invalid type"},
        {"number for an enumeration", R"([true,false,true,1,"BaseOnly","Excl",true])",
         "invalid type"},
        {"stock_badge missing after other values",
         R"({"photo":true,"code":false,"description":true,"alt_name":"None",)"
         R"("units":"BaseOnly","price":"Incl"})",
         "missing field `stock_badge`"},
        {"six elements of other values", R"([true,false,true,"None","BaseOnly","Incl"])",
         "invalid length 6, expected struct Show with 7 elements"},
    });
}

TEST(RecordsCatalogue, SelectionTextsAndSkipped) {
    const Selection none{};
    expect_reads<Selection>(
        {R"({"category_ids":[],"brand_ids":[],"item_ids":[],"exclude_item_ids":[],)"
         R"("include_subcategories":false})"},
        none);
    const Selection some{{kA}, {kB, kA}, {}, {kB}, true};
    EXPECT_EQ(enc::to_json_text(some), R"({"category_ids":[)" + kA_ + R"(],"brand_ids":[)" + kB_ +
                                           "," + kA_ + R"(],"item_ids":[],"exclude_item_ids":[)" +
                                           kB_ + R"(],"include_subcategories":true})");
    expect_round_trip(some);
    expect_refused<Selection>({
        {"one bad id",
         R"({"category_ids":[)" + kA_ +
             R"(,"OOOOOOOOOOOOOOOOOOOOOOOOOO"],"brand_ids":[],"item_ids":[],)"
             R"("exclude_item_ids":[],"include_subcategories":false})",
         "invalid id"},
        {"flag missing",
         R"({"category_ids":[],"brand_ids":[],"item_ids":[],"exclude_item_ids":[]})",
         "missing field `include_subcategories`"},
    });

    const PubTexts texts{"Price list", "", "Prices valid 30 days", "Call 0700"};
    EXPECT_EQ(enc::to_json_text(texts), R"({"header":"Price list","intro":"","terms":)"
                                        R"("Prices valid 30 days","contact_block":"Call 0700"})");
    expect_round_trip(texts);
    // The column's default, an empty object, is not a publication's texts.
    expect_refused<PubTexts>({{"empty object", "{}", "missing field `header`"}});

    const std::vector<Skipped> skipped{{kA, "Old tea", SkipReason::Inactive},
                                       {kB, "Sample", SkipReason::NoPrice}};
    EXPECT_EQ(enc::to_json_text(skipped), R"([{"item_id":)" + kA_ +
                                              R"(,"name":"Old tea","reason":"Inactive"},)"
                                              R"({"item_id":)" +
                                              kB_ + R"(,"name":"Sample","reason":"NoPrice"}])");
    expect_round_trip(skipped);
    expect_reads<std::vector<Skipped>>({"[]"}, std::vector<Skipped>{});
    expect_reads<std::vector<Skipped>>(
        {R"([{"item_id":)" + kB_ + R"(,"name":"x","reason":{"NotEligible":null}}])"},
        std::vector<Skipped>{{kB, "x", SkipReason::NotEligible}});
    expect_refused<std::vector<Skipped>>({
        {"reason as shown on screen",
         R"([{"item_id":)" + kB_ + R"(,"name":"x","reason":"Not sold"}])",
         "unknown variant `Not sold`, expected one of `Inactive`, `NotEligible`, `NoPrice`"},
    });
}

TEST(RecordsCatalogue, PublishedUnits) {
    const std::vector<PubUnit> units{{kA, "PC", types::Money(100000), types::Money(90000)},
                                     {kB, "BOX", types::Money(-5), std::nullopt}};
    const std::string units_json = *enc::to_json_text(units);
    EXPECT_EQ(units_json, R"([{"unit_id":)" + kA_ +
                              R"(,"unit_code":"PC","price":100000,"basis_price":90000},)"
                              R"({"unit_id":)" +
                              kB_ + R"(,"unit_code":"BOX","price":-5,"basis_price":null}])");
    expect_round_trip(units);
    expect_reads<std::vector<PubUnit>>({"[]", "\t[]\n"}, std::vector<PubUnit>{});
    const PubUnit no_basis{kB, "BOX", types::Money(7), std::nullopt};
    expect_reads<std::vector<PubUnit>>(
        {R"([{"unit_id":)" + kB_ + R"(,"unit_code":"BOX","price":7}])",
         R"([{"unit_id":)" + kB_ + R"(,"unit_code":"BOX","price":7,"basis_price":null}])"},
        std::vector<PubUnit>{no_basis});
    expect_refused<std::vector<PubUnit>>({
        {"price missing", R"([{"unit_id":)" + kB_ + R"(,"unit_code":"BOX"}])",
         "missing field `price`"},
        {"price as text", R"([{"unit_id":)" + kB_ + R"(,"unit_code":"BOX","price":"7.00"}])",
         "expected i64"},
        {"unit_code twice",
         R"([{"unit_id":)" + kB_ + R"(,"unit_code":"A","unit_code":"B","price":7}])",
         "duplicate field `unit_code`"},
    });

    struct Case {
        std::string name;
        std::string json;
        std::uint8_t index;
        std::optional<PublishedUnit> expected;
    };
    const Case cases[] = {
        {"held to the basis price", units_json, 0, PublishedUnit{kA, types::Money(90000)}},
        {"shown price without a basis", units_json, 1, PublishedUnit{kB, types::Money(-5)}},
        {"index at the end", units_json, 2, std::nullopt},
        {"index far past the end", units_json, 255, std::nullopt},
        {"no units", "[]", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = published_unit(c.json, c.index);
        ASSERT_TRUE(got.has_value()) << got.error().message;
        EXPECT_EQ(*got, c.expected);
    }
    const auto broken = published_unit(R"([{"unit_id":1}])", 0);
    ASSERT_FALSE(broken.has_value());
    EXPECT_THAT(broken.error().message, ::testing::HasSubstr("at line 1 column"));
}

TEST(RecordsAddress, RecordReaders) {
    const Address main_st{"12 Main St", "", "Town", "", "00100", "KE"};
    EXPECT_EQ(enc::to_json_text(main_st),
              R"({"line1":"12 Main St","line2":"","city":"Town","region":"",)"
              R"("postal_code":"00100","country":"KE"})");
    expect_round_trip(main_st);
    EXPECT_EQ(address_from_column(std::nullopt), Address{});
    EXPECT_EQ(address_from_column(R"({"line1":"","line2":"","city":"","region":"",)"
                                  R"("postal_code":"","country":""})"),
              Address{});
    EXPECT_EQ(address_from_column(R"(  {"country":"KE","line1":"12 Main St","line2":"",)"
                                  R"("city":"Town","region":"","postal_code":"00100","pin":1} )"),
              main_st);
    expect_refused<Address>({
        {"postal_code missing",
         R"({"line1":"a","line2":"","city":"Town","region":"","country":"KE"})",
         "missing field `postal_code`"},
        {"city null",
         R"({"line1":"a","line2":"","city":null,"region":"","postal_code":"","country":"KE"})",
         "invalid type: null, expected a string"},
        {"city twice",
         R"({"line1":"a","line2":"","city":"x","city":"y","region":"","postal_code":"","country":""})",
         "duplicate field `city`"},
        {"number for a text",
         R"({"line1":12,"line2":"","city":"","region":"","postal_code":"","country":""})",
         "expected a string"},
    });
    EXPECT_FALSE(address_from_column("not json").has_value());
}

TEST(RecordsAddress, OneLine) {
    struct Case {
        std::string name;
        std::optional<std::string> column;
        std::optional<std::string> line;
    };
    const Case cases[] = {
        {"trimmed and joined",
         R"({"line1":" 12 Main St ","line2":"","city":"Town","region":"","postal_code":"",)"
         R"("country":"KE"})",
         "12 Main St, Town, KE"},
        {"a missing key does not stop the others",
         R"({"line1":"a","line2":"","city":"Town","region":"","country":"KE"})", "a, Town, KE"},
        {"null and non-text values skipped",
         R"({"line1":"a","line2":null,"city":null,"region":7,"postal_code":["x"],"country":"KE"})",
         "a, KE"},
        {"field order, not key order", R"({"country":"KE","city":"Town","line1":"Plot 4"})",
         "Plot 4, Town, KE"},
        {"white space in the Unicode sense",
         "{\"line1\":\"\\t\\u00a0Kilimani\\u3000\",\"city\":\" \\n \"}", "Kilimani"},
        {"inner spaces kept", R"({"line1":"  P.O.  Box 1  "})", "P.O.  Box 1"},
        {"NULL column", std::nullopt, std::nullopt},
        {"not JSON", "12 Main St", std::nullopt},
        {"cut short", R"({"line1":"a")", std::nullopt},
        {"not an object", R"(["12 Main St"])", std::nullopt},
        {"only blank texts",
         R"({"line1":"  ","line2":"","city":"","region":"","postal_code":"","country":""})",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(address_one_line(c.column), c.line);
    }
}

}  // namespace
}  // namespace vilo::core::records::testing
