#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vilo-core/records/pos_sale.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;
using types::Money;
using types::Qty;
using types::Rate;

SaleLine tea_line() {
    return SaleLine{id(10),  1,         id(11),        "Tea",     Qty(2500),     id(12),
                    1000,    Qty(2500), Money(12'500), false,     std::nullopt,  Money(0),
                    Rate(0), Money(0),  id(13),        Money(-1), Money(31'250), Money(1)};
}

SalePayment store_credit_payment() {
    return SalePayment{id(20),        PaymentMethod::StoreCredit,
                       Money(31'250), std::nullopt,
                       std::nullopt,  std::nullopt,
                       std::nullopt};
}

// A walk-in style sale: no price list, not resumed from a held bill, no approvals.
SaleCompleted plain_sale() {
    return SaleCompleted{id(1),
                         "R1",
                         "2024-05",
                         300,
                         id(2),
                         id(6001),
                         1000,
                         id(4001),
                         std::nullopt,
                         id(3),
                         {tea_line()},
                         Money(0),
                         Money(31'250),
                         Money(0),
                         TaxBreakdown{{Money(-1)}, {}, Money(-1)},
                         Money(0),
                         Money(31'250),
                         {store_credit_payment()},
                         std::nullopt,
                         {},
                         1000};
}

const enc::Bytes kTeaLine =
    hex("0A 02 0B 03 54 65 61 88 27 0C D0 0F 88 27 A8 C3 01 00 00 00 00 00 0D 01 A4 E8 03 02");
const enc::Bytes kStoreCredit = hex("14 05 A4 E8 03 00 00 00 00");

enc::Bytes plain_sale_v1_bytes() {
    return concat({hex("01 02 52 31 07 32 30 32 34 2D 30 35 AC 02 02 F1 2E E8 07 A1 1F 00 03"),
                   hex("01"), kTeaLine, hex("00 A4 E8 03 00"), hex("01 01 00 01"),
                   hex("00 A4 E8 03"), hex("01"), kStoreCredit, hex("00 00")});
}

TEST(RecordsPosSale, CompactBytes) {
    struct Case {
        std::string name;
        enc::Result<enc::Bytes> got;
        enc::Bytes expected;
    };
    SalePayment cash{id(21),     PaymentMethod::Cash,   Money(1750), Money(2000),
                     Money(250), std::string("till 1"), std::nullopt};
    SalePayment untendered = cash;
    untendered.tendered.reset();
    untendered.change.reset();
    untendered.reference.reset();
    SaleLine negative = tea_line();
    negative.qty = Qty(-1000);
    negative.line_total = Money(-1000);
    negative.override_reason = "price match";
    negative.price_overridden = true;
    const Case cases[] = {
        // Field by field, with 12,500 written as the zigzag 25,000 = A8 C3 01.
        {"sale line", enc::encode_payload(tea_line()), kTeaLine},
        {"negative quantity and total, overridden price", enc::encode_payload(negative),
         hex("0A 02 0B 03 54 65 61 CF 0F 0C D0 0F 88 27 A8 C3 01 01 01 0B 70 72 69 63 65 20 6D "
             "61 74 63 68 00 00 00 0D 01 CF 0F 02")},
        {"store credit is the byte 05", enc::encode_payload(store_credit_payment()), kStoreCredit},
        {"cash with tender and change", enc::encode_payload(cash),
         hex("15 00 AC 1B 01 A0 1F 01 F4 03 01 06 74 69 6C 6C 20 31 00")},
        {"cash without a recorded tender", enc::encode_payload(untendered),
         hex("15 00 AC 1B 00 00 00 00")},
        {"override", enc::encode_payload(SaleOverride{"pos.credit_sale", id(5)}),
         concat(
             {hex("0F"),
              enc::Bytes{'p', 'o', 's', '.', 'c', 'r', 'e', 'd', 'i', 't', '_', 's', 'a', 'l', 'e'},
              hex("05")})},
        // No price list, no held bill and no overrides are 00, 00 and 00.
        {"whole sale", enc::encode_payload(plain_sale()),
         concat({plain_sale_v1_bytes(), hex("E8 07")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.got.has_value()) << c.got.error().message;
        EXPECT_EQ(*c.got, c.expected);
    }
}

TEST(RecordsPosSale, ZigzagAmounts) {
    struct Case {
        std::int64_t amount;
        enc::Bytes bytes;
    };
    const Case cases[] = {
        {0, hex("00")},        {-1, hex("01")}, {1, hex("02")}, {12'500, hex("A8 C3 01")},
        {-1000, hex("CF 0F")},  // zigzag 1999
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // The breakdown's total is the last of its fields, after two empty lists.
        const TaxBreakdown only_total{{}, {}, Money(c.amount)};
        EXPECT_EQ(enc::encode_payload(only_total), concat({hex("00 00"), c.bytes}));
    }
}

TEST(RecordsPosSale, JsonForm) {
    SaleLine negative = tea_line();
    negative.qty = Qty(-1000);
    EXPECT_EQ(enc::to_json_text(negative),
              R"({"line_id":"0000000000000000000000000A","line_no":1,)"
              R"("item_id":"0000000000000000000000000B","description":"Tea","qty":-1000,)"
              R"("unit_id":"0000000000000000000000000C","unit_factor_milli":1000,)"
              R"("base_qty":2500,"unit_price":12500,"price_overridden":false,)"
              R"("override_reason":null,"discount_amount":0,"discount_rate":0,)"
              R"("bill_discount_share":0,"tax_class_id":"0000000000000000000000000D",)"
              R"("tax_amount":-1,"line_total":31250,"unit_cost":1})");
    EXPECT_EQ(enc::to_json_text(store_credit_payment()),
              R"({"payment_id":"0000000000000000000000000M","method":"store_credit",)"
              R"("amount":31250,"tendered":null,"change":null,"reference":null,"provider":null})");

    const auto tree = enc::to_json_value(plain_sale());
    ASSERT_TRUE(tree.has_value());
    std::vector<std::string> keys;
    for (const auto& item : tree->items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"document_id",
                                              "number",
                                              "period_key",
                                              "seq",
                                              "shift_id",
                                              "register_account_id",
                                              "doc_date",
                                              "customer_id",
                                              "price_list_id",
                                              "cashier_id",
                                              "lines",
                                              "bill_discount",
                                              "subtotal",
                                              "discount_total",
                                              "tax_breakdown",
                                              "rounding_adjustment",
                                              "total",
                                              "payments",
                                              "resumed_from_held_id",
                                              "overrides",
                                              "due_date"}));
    EXPECT_TRUE((*tree)["price_list_id"].is_null());
    EXPECT_TRUE((*tree)["resumed_from_held_id"].is_null());
    EXPECT_EQ((*tree)["overrides"].dump(), "[]");
    EXPECT_EQ((*tree)["tax_breakdown"].dump(), R"({"per_line":[-1],"per_rate":[],"total":-1})");
    EXPECT_EQ((*tree)["payments"][0]["method"], "store_credit");
}

TEST(RecordsPosSale, PaymentMethodNamesAndRefusals) {
    const std::pair<PaymentMethod, std::string> names[] = {
        {PaymentMethod::Cash, "cash"},     {PaymentMethod::Card, "card"},
        {PaymentMethod::Qr, "qr"},         {PaymentMethod::MobileMoney, "mobile_money"},
        {PaymentMethod::Credit, "credit"}, {PaymentMethod::StoreCredit, "store_credit"},
    };
    for (const auto& [method, name] : names) {
        SalePayment payment = store_credit_payment();
        payment.method = method;
        const auto tree = enc::to_json_value(payment);
        ASSERT_TRUE(tree.has_value());
        EXPECT_EQ((*tree)["method"], name);
        expect_round_trip(payment);
    }

    enc::Bytes index_six = kStoreCredit;
    index_six[1] = 6;
    const auto refused = enc::decode_payload<SalePayment>(index_six);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message, "variant index 6 out of range (6 variants)");

    const auto unknown = enc::from_json_text<SalePayment>(
        R"({"payment_id":"0000000000000000000000000M","method":"cheque","amount":1,)"
        R"("tendered":null,"change":null,"reference":null,"provider":null})");
    ASSERT_FALSE(unknown.has_value());
    EXPECT_NE(unknown.error().message.find("unknown variant `cheque`, expected one of `cash`, "
                                           "`card`, `qr`, `mobile_money`, `credit`, "
                                           "`store_credit`"),
              std::string::npos)
        << unknown.error().message;
}

TEST(RecordsPosSale, RoundTrips) {
    expect_round_trip(tea_line());
    SaleLine full = tea_line();
    full.price_overridden = true;
    full.override_reason = "damaged box";
    full.discount_amount = Money(-500);
    full.discount_rate = Rate(125'000);
    full.bill_discount_share = Money(7);
    full.line_no = -3;
    expect_round_trip(full);
    expect_round_trip(SalePayment{id(1), PaymentMethod::Card, Money(5), Money(-5), Money(0),
                                  std::string("ref \"7\""), std::string("Bank é")});
    SaleCompleted sale = plain_sale();
    expect_round_trip(sale);
    sale.price_list_id = id(5001);
    sale.resumed_from_held_id = id(77);
    sale.overrides = {{"pos.price.override", id(8)}, {"cus.credit.override", id(9)}};
    sale.tax_breakdown.per_rate = {
        RateTotal{id(30), "VAT 16%", 160'000, Money(150'000), Money(24'000)}};
    sale.lines.push_back(full);
    sale.payments.push_back(SalePayment{id(22), PaymentMethod::Credit, Money(1), std::nullopt,
                                        std::nullopt, std::nullopt, std::nullopt});
    expect_round_trip(sale);
}

TEST(RecordsPosSale, ReadingByVersion) {
    const SaleCompleted sale = plain_sale();
    const enc::Bytes current = *enc::encode_payload(sale);
    const enc::Bytes v1 = plain_sale_v1_bytes();
    SaleCompleted v1_read = sale;
    v1_read.due_date = v1_read.doc_date;
    SaleCompleted later_due = sale;
    later_due.due_date = 86'401'000;
    const enc::Bytes later_due_bytes = *enc::encode_payload(later_due);
    enc::Bytes trailing = current;
    trailing.push_back(0x00);
    const enc::Bytes short_by_one(current.begin(), current.end() - 1);

    struct Case {
        std::string name;
        std::uint16_t version;
        enc::Bytes bytes;
        std::optional<SaleCompleted> read;
        std::string error;
    };
    const Case cases[] = {
        {"v2 payload", 2, current, sale, ""},
        {"later version reads the current layout", 7, current, sale, ""},
        {"v2 ignores bytes after the last field", 2, trailing, sale, ""},
        {"v1 twenty-field layout is due on the sale date", 1, v1, v1_read, ""},
        {"v1 holding all twenty-one fields", 1, later_due_bytes, later_due, ""},
        {"v1 with a byte too many in both layouts", 1, trailing, std::nullopt,
         "pos.sale.completed: a v1 payload that doesn't read"},
        {"v0 has no reader", 0, current, std::nullopt, "pos.sale.completed: no reader for v0"},
        {"v2 one byte short", 2, short_by_one, std::nullopt,
         "pos.sale.completed: unexpected end of input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_versioned_read(read_sale_completed(c.version, c.bytes),
                              describe_sale_completed(c.version, c.bytes), c.read, c.error);
    }
}

}  // namespace
}  // namespace vilo::core::records::testing
