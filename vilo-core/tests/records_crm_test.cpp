#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vilo-core/records/crm_campaign.h"
#include "vilo-core/records/segment_filter.h"
#include "vilo-core/tests/records_json_cases.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;

types::CalendarDate date(const char* text) {
    return *types::CalendarDate::parse(text);
}

SegmentFilter full_filter() {
    SegmentFilter f;
    f.tags_any = {"vip", "wholesale"};
    f.tags_all = {"nairobi"};
    f.lifecycle = {Lifecycle::Active, Lifecycle::Lapsed};
    f.source = {Source::WhatsApp, Source::SiteVisit};
    f.price_list = {kA, kB};
    f.spent = Spent{day_ref::DaysAgo{90}, day_ref::On{date("2024-03-31")}, types::Money(100000),
                    types::Money(-5)};
    f.last_purchase = LastPurchase{std::nullopt, day_ref::DaysAgo{0}};
    f.bought = Bought{bought_what::Brand{kB}, day_ref::On{date("2024-01-01")}, std::nullopt};
    f.balance = Balance{types::Money(0), 30};
    f.has_open_enquiry = false;
    f.consent = ConsentClause{ChannelKind::Whatsapp, true};
    return f;
}

TEST(RecordsSegmentFilter, EmptyObjectIsTheEmptyFilterAndWritesEveryKey) {
    expect_reads<SegmentFilter>({"{}", " { } ", "[]"}, SegmentFilter{});
    EXPECT_EQ(filter_to_json(SegmentFilter{}),
              R"({"tags_any":[],"tags_all":[],"lifecycle":[],"source":[],"price_list":[],)"
              R"("spent":null,"last_purchase":null,"bought":null,"balance":null,)"
              R"("has_open_enquiry":null,"consent":null})");
}

TEST(RecordsSegmentFilter, FullFilterInJson) {
    const SegmentFilter f = full_filter();
    EXPECT_EQ(
        filter_to_json(f),
        R"({"tags_any":["vip","wholesale"],"tags_all":["nairobi"],)"
        R"("lifecycle":["Active","Lapsed"],"source":["WhatsApp","SiteVisit"],)"
        R"("price_list":[")" +
            kAText + R"(",")" + kBText +
            R"("],)"
            R"("spent":{"from":{"DaysAgo":90},"to":{"On":"2024-03-31"},"min":100000,"max":-5},)"
            R"("last_purchase":{"before":null,"after":{"DaysAgo":0}},)"
            R"("bought":{"what":{"Brand":")" +
            kBText +
            R"("},"from":{"On":"2024-01-01"},"to":null},)"
            R"("balance":{"min":0,"overdue_days":30},"has_open_enquiry":false,)"
            R"("consent":{"channel":"whatsapp","allowed_only":true}})");
    expect_round_trip(f);
}

TEST(RecordsSegmentFilter, ClausesReadWithTheirOptionalPartsAbsent) {
    SegmentFilter spent_only;
    spent_only.spent = Spent{day_ref::DaysAgo{30}, std::nullopt, std::nullopt, std::nullopt};
    expect_reads<SegmentFilter>({R"({"spent":{"from":{"DaysAgo":30}}})",
                                 R"({"spent":{"from":{"DaysAgo":30},"to":null,"max":null}})"},
                                spent_only);

    SegmentFilter one_tag;
    one_tag.tags_any = {"vip"};
    expect_reads<SegmentFilter>({R"({"tags_any":["vip"],"colour":{"deep":[1,{"x":null}]}})",
                                 R"([["vip"]])", R"({"lifecycle":[],"tags_any":["vip"]})"},
                                one_tag);

    SegmentFilter enum_as_object;
    enum_as_object.lifecycle = {Lifecycle::Prospect};
    enum_as_object.consent = ConsentClause{ChannelKind::Sms, false};
    expect_reads<SegmentFilter>(
        {R"({"lifecycle":[{"Prospect":null}],"consent":{"channel":{"sms":null},"allowed_only":false}})",
         R"({"lifecycle":["Prospect"],"consent":["sms",false]})"},
        enum_as_object);
}

TEST(RecordsSegmentFilter, Refusals) {
    expect_refused<SegmentFilter>({
        {"spent without from", R"({"spent":{"to":null}})", "missing field `from`"},
        {"bare On", R"({"spent":{"from":"On"}})",
         "invalid type: unit variant, expected newtype variant"},
        {"channel in capitals", R"({"consent":{"channel":"EMAIL","allowed_only":true}})",
         "unknown variant `EMAIL`, expected one of `email`, `sms`, `whatsapp`"},
        {"number for a list", R"({"tags_any":5})", "expected a sequence"},
        {"text for has_open_enquiry", R"({"has_open_enquiry":"yes"})", "expected a boolean"},
        {"negative DaysAgo", R"({"spent":{"from":{"DaysAgo":-1}}})", "expected u32"},
        {"fractional DaysAgo", R"({"spent":{"from":{"DaysAgo":1.5}}})", "floating point"},
        {"negative overdue_days", R"({"balance":{"overdue_days":-3}})", "expected u32"},
        {"day that does not exist", R"({"spent":{"from":{"On":"2024-02-30"}}})",
         "expected a date YYYY-MM-DD"},
        {"date in another form",
         R"({"bought":{"what":{"Item":")" + kAText + R"("},"from":{"On":"30/01/2024"}}})",
         "expected a date YYYY-MM-DD"},
        {"DayRef neither string nor map", R"({"spent":{"from":5}})", "string or map"},
        {"bad id", R"({"bought":{"what":{"Item":"not-an-id"},"from":{"DaysAgo":1}}})",
         "invalid id"},
        {"unknown lifecycle", R"({"lifecycle":["Dormant"]})",
         "unknown variant `Dormant`, expected one of `Prospect`, `Active`, `Lapsed`, "
         "`Inactive`"},
        {"unknown source", R"({"source":["walk_in"]})", "unknown variant `walk_in`"},
        {"key twice", R"({"tags_all":[],"tags_all":[]})", "duplicate field `tags_all`"},
        {"Spent array of three", R"({"spent":[{"DaysAgo":1},null,null]})",
         "invalid length 3, expected struct Spent with 4 elements"},
        {"consent without allowed_only", R"({"consent":{"channel":"sms"}})",
         "missing field `allowed_only`"},
        {"twelve values", "[[],[],[],[],[],null,null,null,null,null,null,1]",
         "fewer elements in array"},
    });
}

TEST(RecordsSegmentFilter, StoredFilterFlagsWhatItCannotInterpret) {
    struct Case {
        std::string name;
        std::string text;
        std::int64_t version;
        bool partly_understood;
    };
    const Case cases[] = {
        {"written by this program", filter_to_json(full_filter()), 1, false},
        {"empty", "{}", 1, false},
        {"enum written as an object", R"({"lifecycle":[{"Prospect":null}]})", 1, false},
        {"array form", R"([["vip"]])", 1, false},
        {"unknown top-level key", R"({"tags_any":["vip"],"region":"coast"})", 1, true},
        {"unknown key inside a clause", R"({"spent":{"from":{"DaysAgo":3},"currency":"KES"}})", 1,
         true},
        {"newer format version", "{}", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto stored = read_stored_filter(c.text, c.version);
        ASSERT_TRUE(stored.has_value()) << stored.error().message;
        EXPECT_EQ(stored->partly_understood, c.partly_understood);
    }
    const auto one_tag = read_stored_filter(R"({"tags_any":["vip"],"region":"coast"})", 1);
    ASSERT_TRUE(one_tag.has_value());
    EXPECT_EQ(one_tag->filter.tags_any, std::vector<std::string>{"vip"});

    const auto broken = read_stored_filter(R"({"spent":{"to":null}})", 1);
    ASSERT_FALSE(broken.has_value());
    EXPECT_THAT(broken.error().message, ::testing::HasSubstr("missing field `from`"));
    EXPECT_FALSE(read_stored_filter("{", 1).has_value());
}

TEST(RecordsCampaign, UpdateFieldsTellUnchangedRemovedAndSetApart) {
    struct Case {
        std::string name;
        CampaignUpdated update;
        enc::Bytes bytes;
        std::string json;
    };
    const std::string nulls = R"("channel":null,"template_id":null,"segment_id":null,)";
    const Case cases[] = {
        {"name only", CampaignUpdated{kA, CampaignFields{"Spring", {}, {}, {}, {}}},
         concat({hex("01 01 06"), enc::Bytes{'S', 'p', 'r', 'i', 'n', 'g'}, hex("00 00 00 00")}),
         R"({"id":")" + kAText + R"(","fields":{"name":"Spring",)" + nulls +
             R"("publication":null}})"},
        {"attachment removed",
         CampaignUpdated{kA, CampaignFields{{}, {}, {}, {}, std::optional<CampaignPublication>{}}},
         hex("01 00 00 00 00 01 00"),
         R"({"id":")" + kAText + R"(","fields":{"name":null,)" + nulls + R"("publication":null}})"},
        {"attachment set",
         CampaignUpdated{
             kA,
             CampaignFields{
                 {}, ChannelKind::Sms, {}, {}, CampaignPublication{kB, CampaignArtifact::Html}}},
         hex("01 00 01 01 00 00 01 01 AC 02 01"),
         R"({"id":")" + kAText +
             R"(","fields":{"name":null,"channel":"sms","template_id":null,)"
             R"("segment_id":null,"publication":{"publication_id":")" +
             kBText + R"(","artifact":"html"}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(enc::encode_payload(c.update), c.bytes);
        EXPECT_EQ(enc::decode_payload_exact<CampaignUpdated>(c.bytes), c.update);
        EXPECT_EQ(enc::to_json_text(c.update), c.json);
    }
    // JSON cannot tell a removed attachment from an unchanged one.
    const auto removed = enc::from_json_text<CampaignUpdated>(cases[1].json);
    ASSERT_TRUE(removed.has_value());
    EXPECT_FALSE(removed->fields.publication.has_value());
    EXPECT_EQ(enc::from_json_text<CampaignFields>("{}"), CampaignFields{});
    expect_round_trip(cases[0].update);
    expect_round_trip(cases[2].update);
}

TEST(RecordsCampaign, PayloadForms) {
    const CampaignStarted nobody{kA, ChannelKind::Sms, std::nullopt, "Hi", std::nullopt, {}, 3, 2,
                                 kB};
    EXPECT_EQ(enc::encode_payload(nobody), hex("01 01 00 02 48 69 00 00 03 02 AC 02"));
    EXPECT_EQ(enc::to_json_text(nobody),
              R"({"id":")" + kAText +
                  R"(","channel":"sms","subject":null,"body":"Hi",)"
                  R"("publication":null,"recipients":[],"skipped_by_consent":3,"no_address":2,)"
                  R"("started_by":")" +
                  kBText + R"("})");

    const CampaignMessageStatus failed{kA, kB, CampaignMessageState::Failed, "bounced"};
    EXPECT_EQ(enc::encode_payload(failed),
              concat({hex("01 AC 02 01 01 07"), enc::Bytes{'b', 'o', 'u', 'n', 'c', 'e', 'd'}}));
    EXPECT_EQ(enc::to_json_text(failed), R"({"campaign_id":")" + kAText + R"(","party_id":")" +
                                             kBText + R"(","status":"Failed","error":"bounced"})");

    const CampaignPublication html{kB, CampaignArtifact::Html};
    EXPECT_EQ(enc::encode_payload(html), hex("AC 02 01"));
    EXPECT_EQ(enc::to_json_text(html),
              R"({"publication_id":")" + kBText + R"(","artifact":"html"})");
    EXPECT_EQ(enc::encode_payload(CampaignRef{kB}), hex("AC 02"));

    expect_round_trip(nobody);
    expect_round_trip(
        CampaignStarted{kB, ChannelKind::Email, "Offer", "Body", html, {kA, kB, kA}, 0, 0, kA});
    expect_round_trip(failed);
    expect_round_trip(CampaignMessageStatus{kA, kA, CampaignMessageState::Skipped, std::nullopt});
    expect_round_trip(CampaignCreated{kA, "Spring", ChannelKind::Whatsapp, kB, kA, html});
    expect_round_trip(CampaignCreated{kA, "", ChannelKind::Email, kB, kA, std::nullopt});
    expect_round_trip(CampaignRef{kA});
}

TEST(RecordsCampaign, Refusals) {
    struct Case {
        std::string name;
        enc::Result<CampaignCreated> got;
        std::string error;
    };
    const Case cases[] = {
        {"channel index 3", enc::decode_payload<CampaignCreated>(hex("01 00 03 01 01 00")),
         "variant index 3 out of range (3 variants)"},
        {"artifact index 2", enc::decode_payload<CampaignCreated>(hex("01 00 00 01 01 01 01 02")),
         "variant index 2 out of range (2 variants)"},
        {"publication tag 2", enc::decode_payload<CampaignCreated>(hex("01 00 00 01 01 02")),
         "invalid option tag 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.got.has_value());
        EXPECT_EQ(c.got.error().message, c.error);
    }
    const auto inner_tag = enc::decode_payload<CampaignFields>(hex("00 00 00 00 01 02"));
    ASSERT_FALSE(inner_tag.has_value());
    EXPECT_EQ(inner_tag.error().message, "invalid option tag 2");
    const auto status =
        enc::read_payload<CampaignMessageStatus>(kCampaignMessageStatusKind, 1, hex("01 01 04 00"));
    ASSERT_FALSE(status.has_value());
    EXPECT_EQ(status.error().message,
              "crm.campaign.message_status: variant index 4 out of range (4 variants)");

    expect_refused<CampaignPublication>({
        {"artifact in upper camel case",
         R"({"publication_id":")" + kBText + R"(","artifact":"Html"})",
         "unknown variant `Html`, expected one of `pdf`, `html`"},
        {"artifact missing", R"({"publication_id":")" + kBText + R"("})",
         "missing field `artifact`"},
    });
}

TEST(RecordsCampaign, MessageStateColumnValues) {
    EXPECT_EQ(campaign_message_state_column(CampaignMessageState::Queued), "queued");
    EXPECT_EQ(campaign_message_state_column(CampaignMessageState::Failed), "failed");
    EXPECT_EQ(campaign_message_state_column(CampaignMessageState::Sent), "sent");
    EXPECT_EQ(campaign_message_state_column(CampaignMessageState::Skipped), "skipped");
}

}  // namespace
}  // namespace vilo::core::records::testing
