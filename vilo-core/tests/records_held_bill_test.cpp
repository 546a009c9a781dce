#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "vilo-core/pos/discount.h"
#include "vilo-core/pos/held_bill_json.h"
#include "vilo-core/records/held_line.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;
using engine::CoreError;
using pos::DiscountValue;
using ::testing::HasSubstr;

HeldLine plain_line() {
    return HeldLine{
        kA,    kB,           "Tea",       kA, 1000, types::Qty(-1500), types::Money(-250),
        false, std::nullopt, std::nullopt};
}

const std::string kPlainJson =
    R"({"line_id":")" + kAText + R"(","item_id":")" + kBText +
    R"(","description":"Tea","unit_id":")" + kAText +
    R"(","factor_milli":1000,"qty":-1500,"unit_price":-250,)"
    R"("price_overridden":false,"override_reason":null,"discount":null})";

std::string encoding_message(const CoreError& error) {
    const auto* encoding = error.get_if<CoreError::Encoding>();
    return encoding ? encoding->message : "not an Encoding error: " + error.message();
}

TEST(RecordsHeldLine, CompactForm) {
    const HeldLine line{kA,
                        kB,
                        "Tea",
                        kA,
                        1000,
                        types::Qty(2000),
                        types::Money(150),
                        true,
                        "x",
                        DiscountValue{line_discount::Rate{types::Rate(50000)}}};
    EXPECT_EQ(enc::encode_payload(line),
              hex("01 AC02 03 546561 01 D00F A01F AC02 01 01 01 78 01 01 A08D06"));
    EXPECT_EQ(enc::encode_payload(plain_line()),
              hex("01 AC02 03 546561 01 D00F B717 F303 00 00 00"));
    expect_round_trip(line);
    expect_round_trip(plain_line());

    // A discount variant, an option tag or a bool byte out of range fails the line.
    const enc::Bytes good = *enc::encode_payload(line);
    struct Case {
        std::string name;
        std::size_t at;
        std::uint8_t byte;
        std::string error;
    };
    const Case cases[] = {
        {"bool 2", 14, 2, "invalid bool byte 2"},
        {"reason tag 2", 15, 2, "invalid option tag 2"},
        {"discount tag 2", 18, 2, "invalid option tag 2"},
        {"discount variant 2", 19, 2, "variant index 2 out of range (2 variants)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enc::Bytes bad = good;
        bad[c.at] = c.byte;
        const auto read = enc::decode_payload<HeldLine>(bad);
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().message, c.error);
    }
    const enc::Bytes cut(good.begin(), good.end() - 1);
    EXPECT_EQ(error_of(enc::decode_payload<HeldLine>(cut)), "unexpected end of input");
}

TEST(RecordsHeldLine, LinesJsonWritesEveryKeyAndReadsBack) {
    const HeldLine with_discount{kB,
                                 kA,
                                 "Cake \"big\"",
                                 kB,
                                 12000,
                                 types::Qty(2000),
                                 types::Money(99),
                                 true,
                                 "damaged box",
                                 DiscountValue{line_discount::Amount{types::Money(25000)}}};
    const std::vector<HeldLine> lines{plain_line(), with_discount};
    const auto text = pos::held_lines_to_json(lines);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "[" + kPlainJson + R"(,{"line_id":")" + kBText + R"(","item_id":")" + kAText +
                         R"(","description":"Cake \"big\"","unit_id":")" + kBText +
                         R"(","factor_milli":12000,"qty":2000,"unit_price":99,)"
                         R"("price_overridden":true,"override_reason":"damaged box",)"
                         R"("discount":{"Amount":25000}}])");
    EXPECT_EQ(pos::held_lines_from_json(*text), lines);
    EXPECT_EQ(pos::held_lines_to_json({}), "[]");
    EXPECT_EQ(pos::held_lines_from_json(" [ ] \n"), std::vector<HeldLine>{});
}

TEST(RecordsHeldLine, LinesJsonReading) {
    const std::string base = R"("line_id":")" + kAText + R"(","item_id":")" + kBText +
                             R"(","description":"Tea","unit_id":")" + kAText +
                             R"(","factor_milli":1000,"qty":-1500,"unit_price":-250,)"
                             R"("price_overridden":false)";
    const std::string lower_ids = R"("line_id":")" + std::string(25, '0') + R"(1","item_id":")" +
                                  std::string(24, '0') + R"(9c","description":"Tea","unit_id":")" +
                                  kAText +
                                  R"(","factor_milli":1000,"qty":-1500,)"
                                  R"("unit_price":-250,"price_overridden":false)";
    const std::string positional = "[\"" + kAText + "\",\"" + kBText + "\",\"Tea\",\"" + kAText +
                                   "\",1000,-1500,-250,false,null,null]";
    struct Good {
        std::string name;
        std::string text;
    };
    const Good goods[] = {
        {"optional keys left out", "[{" + base + "}]"},
        {"optional keys null", "[" + kPlainJson + "]"},
        {"extra key skipped", "[{" + base + R"(,"colour":{"a":[1,{"b":null}]}}])"},
        {"keys in another order", R"([{"qty":-1500,"unit_price":-250,)" +
                                      base.substr(0, base.find(R"(,"qty")")) +
                                      R"(,"price_overridden":false}])"},
        {"lower-case ids", "[{" + lower_ids + "}]"},
        {"positional line", "[" + positional + "]"},
    };
    for (const Good& g : goods) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(pos::held_lines_from_json(g.text), std::vector<HeldLine>{plain_line()});
    }

    struct Bad {
        std::string name;
        std::string text;
        std::string fragment;
    };
    const std::string no_qty =
        R"({"line_id":")" + kAText + R"(","item_id":")" + kBText +
        R"(","description":"Tea","unit_id":")" + kAText +
        R"(","factor_milli":1000,"unit_price":-250,"price_overridden":false})";
    const Bad bads[] = {
        {"missing qty", "[" + no_qty + "]", "missing field `qty`"},
        {"qty twice", "[{" + base + R"(,"qty":1}])", "duplicate field `qty`"},
        {"short id", R"([{"line_id":")" + kAText.substr(1) + "\"}]", "invalid"},
        {"long id", R"([{"line_id":")" + kAText + "0\"}]", "invalid"},
        {"id with I", R"([{"line_id":")" + kAText.substr(0, 25) + "I\"}]", "invalid"},
        {"nine values",
         "[[\"" + kAText + "\",\"" + kBText + "\",\"Tea\",\"" + kAText +
             "\",1000,-1500,-250,false,null]]",
         "struct HeldLine with 10 elements"},
        {"fraction", "[{" + base.substr(0, base.find(R"("qty")")) + R"("qty":1.5}])",
         "invalid type: floating point `1.5`"},
        {"past 64 bits",
         "[{" + base.substr(0, base.find(R"("qty")")) + R"("qty":9223372036854775808}])",
         "9223372036854775808"},
        {"text after the array", "[" + kPlainJson + "] x", "trailing characters"},
        {"bare discount name", "[{" + base + R"(,"discount":"Rate"}])", "invalid type"},
    };
    for (const Bad& b : bads) {
        SCOPED_TRACE(b.name);
        const auto read = pos::held_lines_from_json(b.text);
        ASSERT_FALSE(read.has_value());
        const std::string message = encoding_message(read.error());
        EXPECT_THAT(message, HasSubstr(b.fragment));
        EXPECT_THAT(message, ::testing::MatchesRegex(".* at line [0-9]+ column [0-9]+"));
    }
}

TEST(RecordsHeldLine, BillDiscountJson) {
    struct Case {
        std::string name;
        std::optional<DiscountValue> discount;
        std::string text;
    };
    const Case cases[] = {
        {"none", std::nullopt, "null"},
        {"rate", DiscountValue{line_discount::Rate{types::Rate(50000)}}, R"({"Rate":50000})"},
        {"amount", DiscountValue{line_discount::Amount{types::Money(-7)}}, R"({"Amount":-7})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pos::bill_discount_to_json(c.discount), c.text);
        const auto read = pos::bill_discount_from_json(c.text);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, c.discount);
    }
    const auto rate_object = pos::bill_discount_from_json(R"( {"Rate":{"x":1}} )");
    ASSERT_FALSE(rate_object.has_value());
    EXPECT_EQ(rate_object.error().kind(), CoreError::Kind::Encoding);
    const auto unknown = pos::bill_discount_from_json(R"({"Percent":5})");
    ASSERT_FALSE(unknown.has_value());
    EXPECT_THAT(encoding_message(unknown.error()), HasSubstr("Percent"));
    EXPECT_FALSE(pos::bill_discount_from_json("null null").has_value());
}

TEST(PosResolveDiscount, AmountsAndRates) {
    struct Case {
        std::string name;
        DiscountValue discount;
        std::int64_t base;
        std::string what;
        std::optional<std::int64_t> amount;
        std::string error;
    };
    using line_discount::Amount;
    using line_discount::Rate;
    const Case cases[] = {
        {"whole line", Rate{types::Rate(1'000'000)}, 1000, "line", 1000, ""},
        {"a third, rounded down", Rate{types::Rate(333'333)}, 10'000, "line", 3333, ""},
        {"half rounds away from zero", Rate{types::Rate(5'000)}, 100, "line", 1, ""},
        {"negative half rounds away from zero", Rate{types::Rate(500'000)}, -3, "bill", -2, ""},
        {"zero rate", Rate{types::Rate(0)}, 999, "bill", 0, ""},
        {"past the whole", Rate{types::Rate(1'000'001)}, 1000, "line", std::nullopt,
         "the discount is more than the line"},
        {"negative rate", Rate{types::Rate(-1)}, 1000, "line", std::nullopt,
         "the discount is more than the line"},
        {"large base, no overflow", Rate{types::Rate(999'999)}, 9'000'000'000'000'000'000, "bill",
         8'999'991'000'000'000'000, ""},
        {"amount", Amount{types::Money(250)}, 1000, "bill", 250, ""},
        {"amount equal to the base", Amount{types::Money(1000)}, 1000, "bill", 1000, ""},
        {"amount above the base", Amount{types::Money(1001)}, 1000, "bill", std::nullopt,
         "the discount is more than the bill"},
        {"negative amount", Amount{types::Money(-1)}, 1000, "line", std::nullopt,
         "a discount cannot be negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = pos::pos_resolve_discount(c.discount, types::Money(c.base), c.what);
        if (c.amount) {
            EXPECT_EQ(got, types::Money(*c.amount));
        } else {
            ASSERT_FALSE(got.has_value());
            EXPECT_EQ(got.error(), CoreError::validation(c.error));
        }
    }
}

}  // namespace
}  // namespace vilo::core::records::testing
