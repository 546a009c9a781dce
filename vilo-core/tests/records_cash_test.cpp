// The payload records of money accounts, transfers, register floats and reviews, digital
// payment events, cheque layouts and the till's shifts: their compact bytes, JSON forms and
// version rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vilo-core/records/cash_transfer.h"
#include "vilo-core/records/cheque_layout.h"
#include "vilo-core/records/digital_payment_events.h"
#include "vilo-core/records/money_account_records.h"
#include "vilo-core/records/pos_shift_records.h"
#include "vilo-core/records/shift_cash.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;

TEST(RecordsCash, EveryRecordRoundTripsThroughEachForm) {
    expect_round_trip(AccountCreated{kA, "card", "Cards", "LKR", "", "", "", "card_acquirer"});
    expect_round_trip(AccountUpdated{kB, "Safe", "b", "br", "no", std::nullopt, false});
    expect_round_trip(OpeningSet{kA, kB, types::Money(-20000), 1'700'000'000'000});
    expect_round_trip(TransferPosted{kA, "TRF-A24-00001", "FY2024", 1, kA, kB, types::Money(5), 9,
                                     "slip", "", kB});
    expect_round_trip(ShiftReview{kA, "ok", true});
    expect_round_trip(DigitalMatched{kA, std::nullopt, ""});
    expect_round_trip(DigitalDisputed{kA, "why"});
    expect_round_trip(DigitalResolved{kA, DigitalOutcome::WrittenOff, kB});
    expect_round_trip(ShiftOpened{kA, "S-A-0001", "", 1, device_of(7), kB, kA, types::Money(500),
                                  std::vector<DenominationCount>{{types::Money(100), 5}}});
    expect_round_trip(ShiftClosed{kA, kB, types::Money(5), types::Money(4), std::nullopt,
                                  types::Money(-1), "short", "{}", kA});
    expect_round_trip(CashMoved{kA, kB, "CIO-1", "", 1, CashDirection::Out, types::Money(20000),
                                "petty_expense", std::nullopt, kB});
    expect_round_trip(DrawerOpened{kA, types::Id(), "test", kB, std::nullopt});
}

TEST(RecordsCash, JsonFormsNameTheFieldsInOrder) {
    EXPECT_EQ(enc::to_json_text(OpeningSet{kA, kB, types::Money(-20000), 7}),
              R"({"account_id":")" + kAText + R"(","movement_id":")" + kBText +
                  R"(","amount":-20000,"date_ms":7})");
    EXPECT_EQ(
        enc::to_json_text(DigitalResolved{kA, DigitalOutcome::WrittenOff, std::nullopt}),
        R"({"payment_id":")" + kAText + R"(","outcome":"written_off","writeoff_expense":null})");
    EXPECT_EQ(enc::to_json_text(CashMoved{kA, kB, "N", "", 2, CashDirection::In, types::Money(1),
                                          "other", std::nullopt, std::nullopt}),
              R"({"id":")" + kAText + R"(","shift_id":")" + kBText +
                  R"(","number":"N","period_key":"","seq":2,"direction":"in","amount":1,)"
                  R"("category":"other","note":null,"override_by":null})");
    EXPECT_EQ(enc::to_json_text(FloatCounted{kA, kA, kB, types::Money(-3), kB, std::nullopt}),
              R"({"shift_id":")" + kAText + R"(","account_id":")" + kAText +
                  R"(","movement_id":")" + kBText + R"(","amount":-3,"source_account_id":")" +
                  kBText + R"(","source_movement_id":null})");
}

TEST(RecordsCash, AFirstLayoutFloatReadsItsFourFieldsFirst) {
    const FloatCountedV1 v1{kA, kB, kA, types::Money(70)};
    const auto v1_bytes = enc::encode_payload(v1).value();
    const FloatCounted full{kA, kB, kA, types::Money(70), kB, kA};
    const auto full_bytes = enc::encode_payload(full).value();
    const auto read = [](std::uint16_t version, const enc::Bytes& bytes) {
        return enc::read_payload_v2<FloatCounted, FloatCountedV1>(kFloatCountedKind, version, bytes,
                                                                  upgrade_float_counted);
    };
    EXPECT_EQ(read(1, v1_bytes), (FloatCounted{kA, kB, kA, types::Money(70), {}, {}}));
    EXPECT_EQ(read(1, full_bytes), full);
    EXPECT_EQ(read(2, full_bytes), full);
    auto longer = full_bytes;
    longer.push_back(0);
    EXPECT_EQ(error_of(read(1, longer)),
              "csh.register.float_counted: a v1 payload that doesn't read");
    EXPECT_EQ(error_of(read(0, v1_bytes)), "csh.register.float_counted: no reader for v0");
}

TEST(RecordsCash, LayoutPlacesAreVarintsOfAtMostThreeBytes) {
    const ChequeLayout small{100, 50, {1, 2}, 3, {4, 5}, {6, 7}, 8, {9, 10}, true};
    EXPECT_EQ(enc::encode_payload(small).value(), hex("64 32 01 02 03 04 05 06 07 08 09 0A 01"));
    ChequeLayout wide = small;
    wide.width = 65535;
    const auto bytes = enc::encode_payload(wide).value();
    EXPECT_EQ(bytes, hex("FFFF03 32 01 02 03 04 05 06 07 08 09 0A 01"));
    EXPECT_EQ(enc::decode_payload_exact<ChequeLayout>(bytes).value().width, 65535);
    struct Bad {
        const char* what;
        enc::Bytes bytes;
        const char* error;
    };
    for (const Bad& b : {Bad{"third byte 4", hex("FFFF04 32 01 02 03 04 05 06 07 08 09 0A 01"),
                             "bad varint: too long or too large for u16"},
                         Bad{"ac_payee 2", hex("64 32 01 02 03 04 05 06 07 08 09 0A 02"),
                             "invalid bool byte 2"}}) {
        SCOPED_TRACE(b.what);
        EXPECT_EQ(error_of(enc::read_payload<ChequeLayout>(kChequeLayoutSetKind, 1, b.bytes)),
                  std::string("csh.account.cheque_layout_set: ") + b.error);
    }
    EXPECT_EQ(enc::to_json_text(ChequeLayoutSet{kA, small}),
              R"({"account_id":")" + kAText +
                  R"(","layout":{"width":100,"height":50,"date":{"x":1,"y":2},"date_pitch":3,)"
                  R"("payee":{"x":4,"y":5},"words":{"x":6,"y":7},"words_width":8,)"
                  R"("figures":{"x":9,"y":10},"ac_payee":true}})");
}

}  // namespace
}  // namespace vilo::core::records::testing
