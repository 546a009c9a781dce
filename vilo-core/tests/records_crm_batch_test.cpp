#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vilo-core/records/batch_records.h"
#include "vilo-core/records/lost_reason.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;
using ::testing::HasSubstr;

TEST(RecordsLostReason, EveryReason) {
    struct Case {
        LostReason reason;
        std::uint8_t byte;
        std::string json;
        std::string label;
    };
    const Case cases[] = {
        {LostReason::Price, 0, "Price", "crm-lost-price"},
        {LostReason::Stock, 1, "Stock", "crm-lost-stock"},
        {LostReason::Competitor, 2, "Competitor", "crm-lost-competitor"},
        {LostReason::NoDecision, 3, "NoDecision", "crm-lost-no-decision"},
        {LostReason::Timing, 4, "Timing", "crm-lost-timing"},
        {LostReason::Other, 5, "Other", "crm-lost-other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(enc::encode_payload(c.reason), enc::Bytes{c.byte});
        EXPECT_EQ(enc::to_json_text(c.reason), "\"" + c.json + "\"");
        EXPECT_EQ(enc::from_json_text<LostReason>("{\"" + c.json + "\":null}"), c.reason);
        EXPECT_EQ(lost_reason_label_key(c.reason), c.label);
        expect_round_trip(c.reason);
    }
    EXPECT_EQ(error_of(enc::decode_payload<LostReason>(hex("06"))),
              "variant index 6 out of range (6 variants)");
    EXPECT_THAT(error_of(enc::from_json_text<LostReason>(R"("nodecision")")),
                HasSubstr("unknown variant `nodecision`"));

    const EnquiryLostPayload lost{kB, LostReason::NoDecision, "will call back"};
    EXPECT_EQ(enc::encode_payload(lost),
              concat({hex("AC02 03 0E"), enc::Bytes{'w', 'i', 'l', 'l', ' ', 'c', 'a', 'l', 'l',
                                                    ' ', 'b', 'a', 'c', 'k'}}));
    EXPECT_EQ(enc::to_json_text(lost),
              R"({"id":")" + kBText + R"(","reason":"NoDecision","note":"will call back"})");
    expect_round_trip(lost);
}

TEST(RecordsBatch, Forms) {
    const BatchCreated no_expiry{kA, kB, "L-7", std::nullopt};
    EXPECT_EQ(enc::encode_payload(no_expiry), hex("01 AC02 03 4C2D37 00"));
    EXPECT_EQ(enc::to_json_text(no_expiry), R"({"id":")" + kAText + R"(","item_id":")" + kBText +
                                                R"(","batch_no":"L-7","expiry":null})");
    const BatchCreated dated{kA, kB, "L-8", "2025-01-31"};
    EXPECT_EQ(enc::encode_payload(dated).value().size(), 1u + 2 + 4 + 1 + 11);
    expect_round_trip(no_expiry);
    expect_round_trip(dated);

    EXPECT_EQ(enc::encode_payload(BatchMoved{}), hex("00 00"));
    EXPECT_EQ(enc::to_json_text(BatchMoved{}), R"({"document_id":null,"moves":[]})");
    const BatchMove out{kA, kB, kA, types::Qty(-1500), std::nullopt};
    EXPECT_EQ(enc::encode_payload(out), hex("01 AC02 01 B717 00"));
    const BatchMove back{kB, kB, kA, types::Qty(1500), kA};
    const BatchMoved moved{kB, {out, back}};
    EXPECT_EQ(enc::encode_payload(moved), hex("01 AC02 02 01AC0201B71700 AC02AC0201B81701 01"));
    EXPECT_EQ(enc::to_json_text(moved),
              R"({"document_id":")" + kBText + R"(","moves":[{"movement_id":")" + kAText +
                  R"(","item_id":")" + kBText + R"(","batch_id":")" + kAText +
                  R"(","qty":-1500,"source_movement_id":null},{"movement_id":")" + kBText +
                  R"(","item_id":")" + kBText + R"(","batch_id":")" + kAText +
                  R"(","qty":1500,"source_movement_id":")" + kAText + R"("}]})");
    expect_round_trip(out);
    expect_round_trip(moved);

    struct Bad {
        std::string name;
        enc::Bytes bytes;
        std::string error;
    };
    const Bad bads[] = {
        {"document tag 2", hex("02"), "inv.batch.moved: invalid option tag 2"},
        {"second move cut", hex("00 02 01AC0201B71700 AC02AC02"),
         "inv.batch.moved: unexpected end of input"},
        {"more moves than bytes", hex("00 FF01 00"), "inv.batch.moved: a list of 255 elements"},
        {"unfinished id", hex("01 FFFFFFFF"), "inv.batch.moved: unexpected end of input"},
    };
    for (const Bad& b : bads) {
        SCOPED_TRACE(b.name);
        const auto read = enc::read_payload<BatchMoved>(kBatchMovedKind, 1, b.bytes);
        ASSERT_FALSE(read.has_value());
        EXPECT_THAT(read.error().message, HasSubstr(b.error));
    }
    EXPECT_EQ(error_of(enc::read_payload<BatchCreated>(kBatchCreatedKind, 0, hex("01 01 00 00"))),
              "inv.batch.created: no reader for v0");
}

}  // namespace
}  // namespace vilo::core::records::testing
