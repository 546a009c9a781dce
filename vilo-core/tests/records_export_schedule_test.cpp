#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vilo-core/records/accountant_export.h"
#include "vilo-core/records/report_schedule.h"
#include "vilo-core/tests/records_json_cases.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;

enc::Bytes text(std::string_view s) {
    return enc::Bytes(s.begin(), s.end());
}

AccountantExportV1 old_export() {
    return AccountantExportV1{kA, "2024-01", "2024-03", ExportFormat::Csv, {0xAB}, 300, {}, {}};
}

const enc::Bytes kOldBytes = concat(
    {hex("01 07"), text("2024-01"), hex("07"), text("2024-03"), hex("01 01 AB AC 02 00 00")});

TEST(RecordsAccountantExport, CompactFormAndColumns) {
    AccountantExport empty = upgrade_export(old_export());
    empty.target = ExportTarget::GenericCsv;
    empty.granularity = ExportGranularity::DailySummary;
    // No files: `contents` is the single count byte 0, and the column holds "[]".
    EXPECT_EQ(enc::encode_payload(empty), concat({kOldBytes, hex("04 01")}));
    EXPECT_EQ(enc::to_json_text(empty.contents), "[]");
    EXPECT_EQ(enc::to_json_text(empty.months), "[]");

    const AccountantExport full{kB,
                                "2023-07",
                                "2024-06",
                                ExportFormat::Xml,
                                {},
                                0,
                                {{"sales.csv", 12}, {"journal.csv", 4'294'967'295u}},
                                {{"2024-06", PeriodState::Closed, true, 2, 1, {0x01, 0x02}}},
                                ExportTarget::Xero,
                                ExportGranularity::PosDaily};
    EXPECT_EQ(enc::to_json_text(full.contents),
              R"([{"name":"sales.csv","rows":12},{"name":"journal.csv","rows":4294967295}])");
    EXPECT_EQ(enc::to_json_text(full.months),
              R"([{"period_key":"2024-06","state":"Closed","changed":true,"late":2,"issues":1,)"
              R"("digest":[1,2]}])");
    EXPECT_EQ(enc::to_json_text(empty),
              R"({"id":")" + kAText +
                  R"(","period_from":"2024-01","period_to":"2024-03",)"
                  R"("format":"Csv","blob":[171],"size":300,"contents":[],"months":[],)"
                  R"("target":"GenericCsv","granularity":"DailySummary"})");
    expect_round_trip(empty);
    expect_round_trip(full);
    expect_round_trip(ExportFile{"", 0});

    struct Column {
        std::string_view got;
        std::string_view expected;
    };
    const Column columns[] = {
        {export_format_column(ExportFormat::Xlsx), "xlsx"},
        {export_format_column(ExportFormat::Csv), "csv"},
        {export_format_column(ExportFormat::Xml), "xml"},
        {export_target_column(ExportTarget::Bundle), "bundle"},
        {export_target_column(ExportTarget::Tally), "tally"},
        {export_target_column(ExportTarget::Qbo), "qbo"},
        {export_target_column(ExportTarget::Xero), "xero"},
        {export_target_column(ExportTarget::GenericCsv), "generic_csv"},
        {export_granularity_column(ExportGranularity::PerDocument), "per_document"},
        {export_granularity_column(ExportGranularity::DailySummary), "daily_summary"},
        {export_granularity_column(ExportGranularity::PosDaily), "pos_daily"},
    };
    for (const Column& c : columns)
        EXPECT_EQ(c.got, c.expected);
}

TEST(RecordsAccountantExport, ReadsEachPayloadVersion) {
    AccountantExport as_bundle = upgrade_export(old_export());
    ASSERT_EQ(as_bundle.target, ExportTarget::Bundle);
    ASSERT_EQ(as_bundle.granularity, ExportGranularity::PerDocument);
    AccountantExport for_tally = as_bundle;
    for_tally.target = ExportTarget::Tally;
    for_tally.granularity = ExportGranularity::PosDaily;

    struct Case {
        std::string name;
        std::uint16_t version;
        enc::Bytes bytes;
        std::optional<AccountantExport> expected;
        std::string error;
    };
    const Case cases[] = {
        {"v1 eight fields", 1, kOldBytes, as_bundle, ""},
        {"v1 with the two enums appended", 1, concat({kOldBytes, hex("01 02")}), for_tally, ""},
        {"v1 with one byte too many", 1, concat({kOldBytes, hex("01")}), std::nullopt,
         "acc.export.created: a v1 payload that doesn't read"},
        {"v1 with three bytes too many", 1, concat({kOldBytes, hex("01 02 00")}), std::nullopt,
         "acc.export.created: a v1 payload that doesn't read"},
        {"v2 ten fields", 2, concat({kOldBytes, hex("01 02")}), for_tally, ""},
        {"v3 reads the current layout", 3, concat({kOldBytes, hex("01 02")}), for_tally, ""},
        {"v2 of eight fields", 2, kOldBytes, std::nullopt,
         "acc.export.created: unexpected end of input"},
        {"v2 format index 3", 2, concat({hex("01 00 00 03"), hex("00 00 00 00 00 00")}),
         std::nullopt, "acc.export.created: variant index 3 out of range (3 variants)"},
        {"v2 target index 5", 2, concat({kOldBytes, hex("05 00")}), std::nullopt,
         "acc.export.created: variant index 5 out of range (5 variants)"},
        {"v0", 0, kOldBytes, std::nullopt, "acc.export.created: no reader for v0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_versioned_read(read_accountant_export(c.version, c.bytes),
                              describe_accountant_export(c.version, c.bytes), c.expected, c.error);
    }
}

ReportSchedule weekdays() {
    return ReportSchedule{kA,
                          "sales.daily_summary",
                          R"({ "range" : "yesterday",  "x":[1,2] })",
                          ChannelKind::Whatsapp,
                          "+254700000001",
                          "07:30",
                          0x1F,
                          device_of(0xAA),
                          true,
                          1'700'000'000'000};
}

TEST(RecordsReportSchedule, CompactAndJsonForms) {
    const ReportSchedule s = weekdays();
    EXPECT_EQ(enc::encode_payload(s),
              concat({hex("01 13"), text("sales.daily_summary"), hex("25"), text(s.params_json),
                      hex("02 0D"), text("+254700000001"), hex("05"), text("07:30"), hex("1F"),
                      enc::Bytes(32, 0xAA), hex("01 80 D0 95 FF BC 31")}));
    EXPECT_EQ(
        enc::to_json_text(s),
        R"({"id":")" + kAText +
            R"(","report_id":"sales.daily_summary",)"
            R"("params_json":"{ \"range\" : \"yesterday\",  \"x\":[1,2] }","channel":"whatsapp",)"
            R"("recipient":"+254700000001","time_local":"07:30","days":31,"run_on_device_id":")" +
            repeat("aa", 32) + R"(","enabled":true,"active_from":1700000000000})");
    // `days` is one raw byte, also above 127.
    ReportSchedule all_bits = s;
    all_bits.days = 0xFF;
    const enc::Bytes bytes = *enc::encode_payload(all_bits);
    EXPECT_EQ(bytes.size(), enc::encode_payload(s)->size());
    expect_round_trip(s);
    expect_round_trip(all_bits);
    expect_round_trip(ReportSchedule{});

    const ScheduleRan ran{kB, "2024-03-15", device_of(0x01), kA};
    EXPECT_EQ(enc::encode_payload(ran),
              concat({hex("AC 02 0A"), text("2024-03-15"), enc::Bytes(32, 0x01), hex("01")}));
    expect_round_trip(ran);
}

TEST(RecordsReportSchedule, Refusals) {
    enc::Bytes channel_three = *enc::encode_payload(weekdays());
    const std::size_t channel_at = 2 + 19 + 1 + weekdays().params_json.size();
    ASSERT_EQ(channel_three[channel_at], 0x02);
    channel_three[channel_at] = 0x03;
    enc::Bytes enabled_two = *enc::encode_payload(weekdays());
    const std::size_t enabled_at = enabled_two.size() - 7;
    ASSERT_EQ(enabled_two[enabled_at], 0x01);
    enabled_two[enabled_at] = 0x02;
    struct Case {
        std::string name;
        enc::Bytes bytes;
        std::string error;
    };
    const Case cases[] = {
        {"channel 3", channel_three, "rep.schedule.set: variant index 3 out of range (3 variants)"},
        {"enabled 2", enabled_two, "rep.schedule.set: invalid bool byte 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = enc::read_payload<ReportSchedule>(kScheduleSetKind, 1, c.bytes);
        ASSERT_FALSE(got.has_value());
        EXPECT_EQ(got.error().message, c.error);
    }
    std::string days_256 = *enc::to_json_text(weekdays());
    days_256.replace(days_256.find("\"days\":31"), 9, "\"days\":256");
    expect_refused<ReportSchedule>({{"days past a byte", days_256, "expected u8"}});
}

TEST(RecordsReportSchedule, DueOnTheWeekdaysOfItsBits) {
    struct Case {
        std::uint8_t days;
        const char* date;
        bool due;
    };
    const Case cases[] = {
        {0x1F, "2024-03-11", true},   // Monday
        {0x1F, "2024-03-15", true},   // Friday
        {0x1F, "2024-03-16", false},  // Saturday
        {0x1F, "2024-03-17", false},  // Sunday
        {0x7F, "2024-03-16", true},  {0x7F, "2024-03-17", true},  {0x40, "2024-03-17", true},
        {0x40, "2024-03-18", false}, {0x00, "2024-03-13", false}, {0x80, "2024-03-11", false},
        {0x80, "2024-03-17", false}, {0x04, "2024-03-13", true},  // Wednesday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " days " + std::to_string(c.days));
        EXPECT_EQ(schedule_due_on(c.days, *types::CalendarDate::parse(c.date)), c.due);
    }
}

}  // namespace
}  // namespace vilo::core::records::testing
