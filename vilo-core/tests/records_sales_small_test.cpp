#include <gtest/gtest.h>

#include <string>

#include "vilo-core/records/sales_doc_extra.h"
#include "vilo-core/records/sales_document_small.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;

TEST(RecordsSalesSmall, QuotationDecisionForms) {
    // An empty note is the single byte 00.
    EXPECT_EQ(enc::encode_payload(QuotationDecision{id(300), ""}), hex("AC 02 00"));
    EXPECT_EQ(enc::encode_payload(QuotationDecision{id(1), "ok"}), hex("01 02 6F 6B"));
    EXPECT_EQ(enc::to_json_text(QuotationDecision{id(1), "ok"}),
              R"({"id":"00000000000000000000000001","note":"ok"})");
    expect_round_trip(QuotationDecision{id(1), ""});
    expect_round_trip(QuotationDecision{id(2), "accepted by phone, \"call back\""});

    struct Case {
        std::string name;
        std::string_view kind;
        std::uint16_t version;
        enc::Bytes bytes;
        std::string error;
    };
    const Case cases[] = {
        {"v0", kQuotationAcceptedKind, 0, hex("01 00"), "sal.quotation.accepted: no reader for v0"},
        {"note cut short", kQuotationCancelledKind, 1, hex("01 02 6F"),
         "sal.quotation.cancelled: length 2 exceeds the 1 remaining bytes"},
        {"note not UTF-8", kQuotationCancelledKind, 1, hex("01 01 FF"),
         "sal.quotation.cancelled: text is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto described = enc::describe_payload<QuotationDecision>(c.kind, c.version, c.bytes);
        ASSERT_FALSE(described.has_value());
        EXPECT_EQ(described.error().message, c.error);
    }
}

TEST(RecordsSalesSmall, DeliveryExtraReading) {
    using delivery_note::Extra;
    const Extra all{"KBX 123A", "Achieng", id(9)};
    struct Case {
        std::string name;
        std::string text;
        Extra expected;
    };
    const Case cases[] = {
        {"empty object", "{}", Extra{}},
        {"other members of the document are skipped",
         R"({"one_off":{"name":"A","phone":"1"},"vehicle":"KBX 123A","tax_breakdown":)"
         R"({"per_line":[],"per_rate":[],"total":0},"driver":"Achieng",)"
         R"("source_order_id":"00000000000000000000000009"})",
         all},
        {"null members are absent", R"({"vehicle":null,"driver":null,"source_order_id":null})",
         Extra{}},
        {"lower-case id", R"( { "source_order_id" : "0000000000000000000000000a" } )",
         Extra{std::nullopt, std::nullopt, id(10)}},
        {"array in field order", R"(["KBX 123A","Achieng","00000000000000000000000009"])", all},
        {"array ending early", R"(["KBX 123A"])", Extra{"KBX 123A", std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = enc::from_json_text<Extra>(c.text);
        ASSERT_TRUE(read.has_value()) << read.error().message;
        EXPECT_EQ(*read, c.expected);
    }
    EXPECT_EQ(enc::to_json_text(all), R"({"vehicle":"KBX 123A","driver":"Achieng",)"
                                      R"("source_order_id":"00000000000000000000000009"})");
    EXPECT_EQ(enc::to_json_text(Extra{}),
              R"({"vehicle":null,"driver":null,"source_order_id":null})");
    expect_round_trip(all);
    expect_round_trip(Extra{});
}

TEST(RecordsSalesSmall, DeliveryExtraRefusals) {
    using delivery_note::Extra;
    struct Case {
        std::string name;
        std::string text;
        std::string error_start;
    };
    const Case cases[] = {
        {"twice", R"({"driver":"A","driver":"B"})", "duplicate field `driver`"},
        {"not an id", R"({"source_order_id":"0000000000000000000000000I"})", "invalid id"},
        {"short id", R"({"source_order_id":"123"})", "invalid id"},
        {"number for a text", R"({"vehicle":7})", "invalid type"},
        {"a string", R"("KBX")", "invalid type"},
        {"text after the object", R"({} x)", "trailing characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = enc::from_json_text<Extra>(c.text);
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().message.rfind(c.error_start, 0), 0u) << read.error().message;
        EXPECT_NE(read.error().message.find(" at line 1 column "), std::string::npos)
            << read.error().message;
    }
}

TEST(RecordsSalesSmall, CreditReasonNames) {
    const std::pair<CreditReason, std::string> names[] = {
        {CreditReason::Returned, "Returned"},
        {CreditReason::Damaged, "Damaged"},
        {CreditReason::ExcessDelivered, "ExcessDelivered"},
        {CreditReason::PriceCorrection, "PriceCorrection"},
        {CreditReason::Other, "Other"},
    };
    for (const auto& [reason, name] : names) {
        SCOPED_TRACE(name);
        const CreditHeader header{id(4), reason};
        EXPECT_EQ(enc::to_json_text(header),
                  R"({"invoice_id":"00000000000000000000000004","reason":")" + name + R"("})");
        EXPECT_EQ(
            enc::from_json_text<CreditHeader>(
                R"({"invoice_id":"00000000000000000000000004","reason":{")" + name + R"(":null}})"),
            header);
    }
    const auto unknown = enc::from_json_text<CreditHeader>(
        R"({"invoice_id":"00000000000000000000000004","reason":"price_correction"})");
    ASSERT_FALSE(unknown.has_value());
    EXPECT_EQ(unknown.error().message.rfind(
                  "unknown variant `price_correction`, expected one of `Returned`, `Damaged`, "
                  "`ExcessDelivered`, `PriceCorrection`, `Other`",
                  0),
              0u)
        << unknown.error().message;
}

}  // namespace
}  // namespace vilo::core::records::testing
