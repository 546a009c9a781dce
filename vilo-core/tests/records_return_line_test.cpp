#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "vilo-core/acc/code_clash_attention.h"
#include "vilo-core/crm/segment_params.h"
#include "vilo-core/cus/name_text.h"
#include "vilo-core/pos/held_attention.h"
#include "vilo-core/pos/void_lines.h"
#include "vilo-core/pur/pur_errors.h"
#include "vilo-core/pur/supplier_balance.h"
#include "vilo-core/records/pos_return_line.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-store/connection.h"
#include "vilo-store/statement.h"
#include "vilo-types/device_id.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;
using engine::CoreError;
using ::testing::HasSubstr;

doc::DocumentLine receipt_line(std::int64_t qty, std::int64_t factor) {
    doc::DocumentLine line;
    line.id = types::Id(types::Uint128{77});
    line.line_no = 3;
    line.item_id = kA;
    line.description = "Sugar";
    line.qty = types::Qty(qty);
    line.unit_id = kB;
    line.unit_factor = factor;
    line.unit_price = types::Money(120);
    line.line_total = types::Money(180);
    line.unit_cost = types::Money(90);
    line.discount_amount = types::Money(5);
    line.discount_rate = types::Rate(10000);
    line.tax_class_id = kB;
    line.tax_amount = types::Money(25);
    line.source_line_id = kA;
    return line;
}

TEST(RecordsPosReturnLine, Forms) {
    const PosReturnLine restock{kA,
                                std::nullopt,
                                kB,
                                "Tea",
                                types::Qty(2000),
                                kA,
                                500,
                                types::Qty(1000),
                                types::Money(300),
                                std::nullopt,
                                types::Money(0),
                                types::Money(600),
                                types::Money(0),
                                ReturnDisposition::Restock,
                                std::nullopt};
    EXPECT_EQ(enc::encode_payload(restock),
              hex("01 00 AC02 03 546561 A01F 01 E807 D00F D804 00 00 B009 00 00 00"));
    EXPECT_EQ(enc::to_json_text(restock),
              R"({"line_id":")" + kAText + R"(","original_line_id":null,"item_id":")" + kBText +
                  R"(","description":"Tea","qty":2000,"unit_id":")" + kAText +
                  R"(","unit_factor_milli":500,"base_qty":1000,"unit_price":300,)"
                  R"("tax_class_id":null,"tax_amount":0,"line_total":600,"unit_cost":0,)"
                  R"("disposition":"restock","writeoff_movement_id":null})");
    PosReturnLine written_off = restock;
    written_off.disposition = ReturnDisposition::WriteOff;
    written_off.writeoff_movement_id = kB;
    written_off.original_line_id = kB;
    written_off.tax_class_id = kA;
    const enc::Bytes off_bytes = *enc::encode_payload(written_off);
    EXPECT_EQ(enc::Bytes(off_bytes.end() - 4, off_bytes.end()), hex("01 01 AC02"));
    EXPECT_THAT(*enc::to_json_text(written_off), HasSubstr(R"("disposition":"write_off")"));
    expect_round_trip(restock);
    expect_round_trip(written_off);
    expect_round_trip(std::vector<PosReturnLine>{restock, written_off});

    enc::Bytes bad = off_bytes;
    bad[bad.size() - 4] = 2;
    EXPECT_EQ(error_of(enc::decode_payload<PosReturnLine>(bad)),
              "variant index 2 out of range (2 variants)");
    EXPECT_THAT(error_of(enc::from_json_text<ReturnDisposition>(R"("WriteOff")")),
                HasSubstr("unknown variant `WriteOff`"));
}

TEST(PosVoidLines, ConvertsEveryLine) {
    const doc::DocumentLine first = receipt_line(1500, 2000);
    doc::DocumentLine bare = receipt_line(-250, 1000);
    bare.id = types::Id(types::Uint128{78});
    bare.unit_cost.reset();
    bare.tax_class_id.reset();
    const std::vector<doc::DocumentLine> lines{first, bare};

    const auto got = pos::void_lines_from_sale_lines(lines);
    ASSERT_TRUE(got.has_value()) << got.error().message();
    ASSERT_EQ(got->size(), 2u);
    const PosReturnLine expected_first{(*got)[0].line_id,
                                       first.id,
                                       kA,
                                       "Sugar",
                                       types::Qty(1500),
                                       kB,
                                       2000,
                                       types::Qty(3000),
                                       types::Money(120),
                                       kB,
                                       types::Money(25),
                                       types::Money(180),
                                       types::Money(90),
                                       ReturnDisposition::Restock,
                                       std::nullopt};
    EXPECT_EQ((*got)[0], expected_first);
    EXPECT_EQ((*got)[1].base_qty, types::Qty(-250));
    EXPECT_EQ((*got)[1].unit_cost, types::Money(0));
    EXPECT_EQ((*got)[1].tax_class_id, std::nullopt);
    EXPECT_THAT(*enc::to_json_text((*got)[1]), HasSubstr(R"("tax_class_id":null)"));
    for (std::size_t i = 0; i < got->size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*got)[i].original_line_id, lines[i].id);
        EXPECT_NE((*got)[i].line_id, lines[i].id);
        EXPECT_EQ((*got)[i].disposition, ReturnDisposition::Restock);
        EXPECT_EQ((*got)[i].writeoff_movement_id, std::nullopt);
    }
    EXPECT_NE((*got)[0].line_id, (*got)[1].line_id);
    EXPECT_EQ(pos::void_lines_from_sale_lines({}), std::vector<PosReturnLine>{});
}

TEST(PosVoidLines, RefusesLinesThatCannotBeReturned) {
    doc::DocumentLine no_item = receipt_line(1000, 1000);
    no_item.item_id.reset();
    doc::DocumentLine no_unit = receipt_line(1000, 1000);
    no_unit.unit_id.reset();
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::string name;
        std::vector<doc::DocumentLine> lines;
        CoreError error;
    };
    const Case cases[] = {
        {"inexact base quantity",
         {receipt_line(1, 1500)},
         CoreError(CoreError::InexactUnitConversion{})},
        {"zero factor",
         {receipt_line(max, 0)},
         CoreError::validation("unit factor must be positive")},
        {"negative factor",
         {receipt_line(1000, -1000)},
         CoreError::validation("unit factor must be positive")},
        {"no item", {no_item}, CoreError::not_found("line item")},
        {"second line without a unit",
         {receipt_line(1000, 1000), no_unit},
         CoreError::not_found("line unit")},
        {"base quantity past 64 bits",
         {receipt_line(max, 2000)},
         CoreError::validation("quantity too large")},
        {"negative base quantity past 64 bits",
         {receipt_line(std::numeric_limits<std::int64_t>::min(), 2000)},
         CoreError::validation("quantity too large")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = pos::void_lines_from_sale_lines(c.lines);
        ASSERT_FALSE(got.has_value());
        EXPECT_EQ(got.error(), c.error);
    }
    // The largest quantity converts exactly.
    EXPECT_EQ(pos::void_lines_from_sale_lines(std::vector{receipt_line(max, 1000)})->at(0).base_qty,
              types::Qty(max));
}

TEST(SmallHelpers, AttentionItems) {
    const std::vector<std::string> numbers{"H-0007", "H-0002"};
    const attention::Items held = pos::pos_att_resumed_twice(numbers);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0], (attention::AttentionItem{{{"number", "H-0007"}},
                                                 "vilo://pos/held",
                                                 std::nullopt,
                                                 "pos",
                                                 "pos-att-resumed-twice",
                                                 1}));
    EXPECT_EQ(held[1].args,
              (std::vector<std::pair<std::string, std::string>>{{"number", "H-0002"}}));
    EXPECT_TRUE(pos::pos_att_resumed_twice({}).empty());

    const std::vector<std::string> codes{"4100"};
    EXPECT_EQ(acc::acc_att_code_clash(codes),
              (attention::Items{attention::AttentionItem{{{"code", "4100"}},
                                                         "vilo://acc/chart",
                                                         std::nullopt,
                                                         "acc",
                                                         "acc-att-code-clash",
                                                         1}}));
    EXPECT_TRUE(acc::acc_att_code_clash({}).empty());
}

TEST(SmallHelpers, PurchasingErrors) {
    EXPECT_EQ(pur::pur_mixed_suppliers_error(), CoreError::validation("pur-err-mixed-suppliers"));
    EXPECT_EQ(pur::pur_validation_error("pur-err-batch-expired"),
              CoreError::validation("pur-err-batch-expired"));
}

TEST(SmallHelpers, TextParamsBindInOrder) {
    store::SqlParams params;
    EXPECT_TRUE(crm::bind_texts_as_params({}, params).empty());
    EXPECT_TRUE(params.empty());

    params = {std::int64_t{1}, std::string("x")};
    const std::vector<std::string> tags{"vip", "it's"};
    EXPECT_EQ(crm::bind_texts_as_params(tags, params), (std::vector<std::string>{"?3", "?4"}));
    ASSERT_EQ(params.size(), 4u);
    EXPECT_EQ(params[2], store::SqlParam(std::string("vip")));
    EXPECT_EQ(params[3], store::SqlParam(std::string("it's")));

    store::SqlParams nine(9, store::SqlParam(std::int64_t{0}));
    const std::vector<std::string> one{"a"};
    EXPECT_EQ(crm::bind_texts_as_params(one, nine), std::vector<std::string>{"?10"});

    // The placeholders select by the bound texts in the tag condition of a segment query.
    auto connection = store::open_in_memory_store();
    ASSERT_TRUE(connection.has_value());
    ASSERT_TRUE(connection
                    ->exec("CREATE TABLE l(id INTEGER, tags_json TEXT);"
                           "INSERT INTO l VALUES (1, '[\"vip\"]'), (2, '[\"it''s\",\"x\"]'),"
                           "(3, '[\"other\"]');")
                    .has_value());
    auto statement = connection->prepare(
        "SELECT count(*) FROM l WHERE id >= ?1 AND ?2 = 'x' AND EXISTS (SELECT 1 FROM "
        "json_each(l.tags_json) t WHERE t.value IN (?3, ?4))");
    ASSERT_TRUE(statement.has_value());
    ASSERT_TRUE(statement->bind_params(params).has_value());
    ASSERT_EQ(statement->step(), true);
    EXPECT_EQ(statement->column_int64(0), 2);
    EXPECT_FALSE(statement->bind_params(nine).has_value());
}

TEST(SmallHelpers, SupplierBalance) {
    auto connection = store::open_in_memory_store();
    ASSERT_TRUE(connection.has_value());
    const auto without_table = pur::supplier_balance_of(*connection, kA);
    ASSERT_FALSE(without_table.has_value());
    EXPECT_EQ(without_table.error().kind(), CoreError::Kind::Sqlite);
    ASSERT_TRUE(connection
                    ->exec("CREATE TABLE supplier_balances(party_id BLOB PRIMARY KEY, "
                           "balance INTEGER)")
                    .has_value());
    ASSERT_TRUE(connection
                    ->execute("INSERT INTO supplier_balances VALUES (?1, ?2), (?3, ?4)", kA,
                              std::int64_t{-12'345}, kB, std::string("lots"))
                    .has_value());
    EXPECT_EQ(pur::supplier_balance_of(*connection, kA), types::Money(-12'345));
    EXPECT_EQ(pur::supplier_balance_of(*connection, types::Id(types::Uint128{5})), types::Money(0));
    const auto text_balance = pur::supplier_balance_of(*connection, kB);
    ASSERT_FALSE(text_balance.has_value());
    EXPECT_EQ(text_balance.error().kind(), CoreError::Kind::Sqlite);
}

TEST(SmallHelpers, HexText) {
    std::string out = "id=";
    out += types::hex_encode(std::vector<std::uint8_t>{0x00, 0x0F, 0xA5});
    EXPECT_EQ(out, "id=000fa5");
    out += types::hex_encode({});
    EXPECT_EQ(out, "id=000fa5");
    EXPECT_EQ(types::hex_encode(std::vector<std::uint8_t>{0x10, 0x9B, 0xFF}), "109bff");
}

TEST(SmallHelpers, LettersAndNumbersKept) {
    struct Case {
        std::string name;
        std::string source;
        std::string expected;
    };
    const Case cases[] = {
        {"ampersand between blanks", "Tom & Jerry", "Tom   Jerry"},
        {"accented letter", "Caf\u00e9-Bar", "Caf\u00e9 Bar"},
        {"digit of another script", "Shop \u096B", "Shop \u096B"},
        {"non-Latin letters", "\u03bb\u03cc\u03b3\u03bf\u03c2!", "\u03bb\u03cc\u03b3\u03bf\u03c2 "},
        {"letter number and other number", "\u2163\u00bd", "\u2163\u00bd"},
        {"numero sign", "\u2116 5", "  5"},
        {"currency sign", "\u20ac10", " 10"},
        {"emoji", "A\U0001F600B", "A B"},
        {"control and tab", "a\tb\n", "a b "},
        {"case kept, nothing trimmed", "  ACME  Ltd. ", "  ACME  Ltd  "},
        {"malformed byte",
         "a\xff"
         "b",
         "a b"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = ">";
        cus::alnum_or_space(c.source, out);
        EXPECT_EQ(out, ">" + c.expected);
    }
}

}  // namespace
}  // namespace vilo::core::records::testing
