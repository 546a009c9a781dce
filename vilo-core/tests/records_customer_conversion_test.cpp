// The customer change in both its layouts, the document conversion, and the permission a
// conversion needs.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "vilo-core/records/customer_updated.h"
#include "vilo-core/records/document_converted.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records {
namespace {

namespace enc = types::encoding;

TEST(CustomerUpdatedRecord, TheFirstLayoutReadsAsAPatchOfItsOwnFields) {
    CustomerUpdatedV1 v1{types::Id(5), {}};
    v1.fields.credit_limit = std::optional<types::Money>(types::Money(1500));
    const auto bytes = enc::encode_payload(v1).value();
    const auto read = read_customer_updated(1, bytes);
    ASSERT_TRUE(read) << read.error().message;
    CustomerUpdated expected{types::Id(5), {}};
    expected.fields.credit_limit = std::optional<types::Money>(types::Money(1500));
    EXPECT_EQ(*read, expected);
    EXPECT_TRUE(read->fields.changes_credit());

    CustomerUpdated phones{types::Id(5), {}};
    phones.fields.phones = std::vector<PhoneEntry>{{"077 1", "0771", std::nullopt, true}};
    EXPECT_FALSE(phones.fields.changes_credit());
    auto current = enc::encode_payload(phones).value();
    EXPECT_EQ(read_customer_updated(1, current).value(), phones);
    current.push_back(0);
    EXPECT_EQ(read_customer_updated(1, current).error().message,
              "cus.customer.updated: a v1 payload that doesn't read");
    EXPECT_EQ(read_customer_updated(2, current).value(), phones);
    EXPECT_EQ(read_customer_updated(0, current).error().message,
              "cus.customer.updated: no reader for v0");
}

TEST(CustomerUpdatedRecord, ClearedAndUnchangedFieldsBothShowNull) {
    CustomerUpdated cleared{types::Id(5), {}};
    cleared.fields.email = std::optional<std::string>{};
    const CustomerUpdated unchanged{types::Id(5), {}};
    const auto a = enc::to_json_value(cleared).value();
    const auto b = enc::to_json_value(unchanged).value();
    EXPECT_TRUE(a["fields"]["email"].is_null());
    EXPECT_EQ(a, b);
    EXPECT_NE(enc::encode_payload(cleared).value(), enc::encode_payload(unchanged).value());
}

TEST(DocumentConvertedRecord, EncodesItsLineMapAndNamesItsPermission) {
    const DocumentConverted empty{types::Id(1), types::Id(2), "invoice", {}};
    const auto bytes = enc::encode_payload(empty).value();
    EXPECT_EQ(bytes.back(), 0);
    EXPECT_EQ(enc::to_json_text(empty).value(),
              "{\"source_id\":\"" + types::Id(1).text() + "\",\"target_id\":\"" +
                  types::Id(2).text() + "\",\"target_type\":\"invoice\",\"line_map\":[]}");
    struct Case {
        const char* target;
        const char* permission;
    };
    for (const Case& c :
         {Case{"delivery_note", "sal.delivery.manage"}, Case{"sales_order", "sal.order.manage"},
          Case{"invoice", "sal.invoice.create"}, Case{"quotation", "sal.invoice.create"}}) {
        EXPECT_EQ(conversion_permission(c.target), c.permission) << c.target;
    }
}

}  // namespace
}  // namespace vilo::core::records
