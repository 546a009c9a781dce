#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vilo-core/records/catalogue_publication.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;
using types::Money;

PubRow bare_row() {
    return PubRow{65'535,
                  id(7),
                  std::nullopt,
                  "A",
                  "B",
                  std::nullopt,
                  std::nullopt,
                  "",
                  std::nullopt,
                  {PubUnit{id(1001), "pc", Money(0), Money(-5)}},
                  StockBadge::Hidden};
}

Publication small_publication() {
    return Publication{
        id(1),
        "C1",
        "2024-06",
        5,
        std::nullopt,
        std::nullopt,
        "T",
        PubTexts{"H", "", "", ""},
        id(5001),
        1000,
        -1,
        PubLayout::List,
        Show{true, false, true, ShowAltName::Alt2, ShowUnits::AllSellable, ShowPrice::Hidden, true},
        "KES",
        true,
        {bare_row()},
        {Skipped{id(8), "X", SkipReason::NoPrice}},
        {0xAB},
        300,
        id(3)};
}

const enc::Bytes kHead =
    hex("01 02 43 31 07 32 30 32 34 2D 30 36 05 00 00 01 54 01 48 00 00 00 89 27 E8 07 01 01 "
        "01 00 01 02 01 02 01 03 4B 45 53 01");
const enc::Bytes kRowStart = hex("01 FF FF 03 07 00 01 41 01 42 00 00 00 00 01 E9 07 02 70 63 00");
const enc::Bytes kTail = hex("03 01 08 01 58 02 01 AB AC 02 03");

enc::Bytes current_bytes() {
    return concat({kHead, kRowStart, hex("01 09"), kTail});
}
enc::Bytes v1_bytes() {
    return concat({kHead, kRowStart, kTail});
}

TEST(RecordsCataloguePublication, CompactBytes) {
    struct Case {
        std::string name;
        enc::Result<enc::Bytes> got;
        enc::Bytes expected;
    };
    PubRow described = bare_row();
    described.parent_item_id = id(9);
    described.alt_name = "b";
    described.description = "d";
    described.photo_hash = std::vector<std::uint8_t>{1, 2};
    described.units.clear();
    described.row_index = 0;
    described.badge = StockBadge::InStock;
    const Case cases[] = {
        // No catalogue and no customer: two 00 bytes after the sequence number.
        {"publication", enc::encode_payload(small_publication()), current_bytes()},
        {"row without parent, alternate name, description and photo; 65535 in three bytes",
         enc::encode_payload(bare_row()),
         concat({hex("FF FF 03 07 00 01 41 01 42 00 00 00 00 "
                     "01 E9 07 02 70 63 00 01 09 03")})},
        {"row with every option and no units", enc::encode_payload(described),
         hex("00 07 01 09 01 41 01 42 01 01 62 01 01 64 00 01 02 01 02 00 00")},
        {"withdrawn", enc::encode_payload(PublicationWithdrawn{id(1), "old"}),
         hex("01 03 6F 6C 64")},
        // whatsapp and html are the bytes 2 and 1.
        {"sent",
         enc::encode_payload(
             PublicationSent{id(1), id(2), ChannelKind::Whatsapp, SendArtifact::Html, id(3)}),
         hex("01 02 02 01 03")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.got.has_value()) << c.got.error().message;
        EXPECT_EQ(*c.got, c.expected);
    }
}

TEST(RecordsCataloguePublication, JsonForm) {
    const auto tree = enc::to_json_value(small_publication());
    ASSERT_TRUE(tree.has_value());
    std::vector<std::string> keys;
    for (const auto& item : tree->items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "id",          "number",  "period_key", "seq",           "catalogue_id",
                        "party_id",    "title",   "texts",      "price_list_id", "published_at",
                        "valid_until", "layout",  "show",       "currency",      "tax_inclusive",
                        "rows",        "skipped", "pdf_hash",   "pdf_size",      "published_by"}));
    EXPECT_TRUE((*tree)["catalogue_id"].is_null());
    EXPECT_TRUE((*tree)["party_id"].is_null());
    EXPECT_EQ((*tree)["valid_until"], -1);
    EXPECT_EQ((*tree)["layout"], "List");
    EXPECT_EQ((*tree)["show"].dump(),
              R"({"photo":true,"code":false,"description":true,"alt_name":"Alt2",)"
              R"("units":"AllSellable","price":"Hidden","stock_badge":true})");
    EXPECT_EQ((*tree)["rows"][0].dump(),
              R"({"row_index":65535,"item_id":"00000000000000000000000007",)"
              R"("parent_item_id":null,"code":"A","name":"B","alt_name":null,)"
              R"("description":null,"category_name":"","photo_hash":null,)"
              R"("units":[{"unit_id":"000000000000000000000000Z9","unit_code":"pc",)"
              R"("price":0,"basis_price":-5}],"badge":"Hidden"})");
    EXPECT_EQ((*tree)["skipped"].dump(),
              R"([{"item_id":"00000000000000000000000008","name":"X","reason":"NoPrice"}])");
    EXPECT_EQ(enc::to_json_text(
                  PublicationSent{id(1), id(2), ChannelKind::Whatsapp, SendArtifact::Html, id(3)}),
              R"({"publication_id":"00000000000000000000000001",)"
              R"("party_id":"00000000000000000000000002","channel":"whatsapp",)"
              R"("artifact":"html","message_id":"00000000000000000000000003"})");

    PubRow empty_units = bare_row();
    empty_units.units.clear();
    const auto row_tree = enc::to_json_value(empty_units);
    ASSERT_TRUE(row_tree.has_value());
    EXPECT_EQ((*row_tree)["units"].dump(), "[]");
}

TEST(RecordsCataloguePublication, RoundTrips) {
    Publication full = small_publication();
    expect_round_trip(full);
    full.catalogue_id = id(40);
    full.party_id = id(41);
    full.valid_until = -86'400'000;
    PubRow described = bare_row();
    described.parent_item_id = id(9);
    described.alt_name = "b";
    described.description = "line\nbreak";
    described.photo_hash = std::vector<std::uint8_t>{};
    described.units.push_back(PubUnit{id(1002), "box", Money(-120'000), std::nullopt});
    full.rows.push_back(described);
    full.rows.push_back(PubRow{});
    full.skipped.push_back(Skipped{id(9), "Y", SkipReason::Inactive});
    full.pdf_hash.clear();
    expect_round_trip(full);
    expect_round_trip(Publication{});
    expect_round_trip(PublicationWithdrawn{id(1), ""});
    expect_round_trip(PublicationSent{id(1), id(2), ChannelKind::Sms, SendArtifact::Pdf, id(3)});
}

TEST(RecordsCataloguePublication, ReadingByVersion) {
    const Publication current = small_publication();
    Publication from_v1 = current;
    from_v1.rows[0].units[0].basis_price.reset();
    enc::Bytes v1_spare = v1_bytes();
    v1_spare.push_back(0x00);
    enc::Bytes current_spare = current_bytes();
    current_spare.push_back(0x00);
    const enc::Bytes current_short(current_spare.begin(), current_spare.end() - 2);
    struct Case {
        std::string name;
        std::uint16_t version;
        enc::Bytes bytes;
        std::optional<Publication> read;
        std::string error;
    };
    const Case cases[] = {
        {"v2", 2, current_bytes(), current, ""},
        {"v2 ignores bytes after the last field", 3, current_spare, current, ""},
        {"v1 written by an older program", 1, v1_bytes(), from_v1, ""},
        {"v1 label on a current payload", 1, current_bytes(), current, ""},
        {"v1 with a byte to spare in both layouts", 1, v1_spare, std::nullopt,
         "cat.publication.created: a v1 payload that doesn't read"},
        {"v0", 0, current_bytes(), std::nullopt, "cat.publication.created: no reader for v0"},
        {"v2 one byte short", 2, current_short, std::nullopt,
         "cat.publication.created: unexpected end of input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_versioned_read(read_publication(c.version, c.bytes),
                              describe_publication(c.version, c.bytes), c.read, c.error);
    }
    // A version-1 unit shows null for its basis price.
    const auto described = describe_publication(1, v1_bytes());
    ASSERT_TRUE(described.has_value());
    EXPECT_TRUE((*described)["rows"][0]["units"][0]["basis_price"].is_null());
}

TEST(RecordsCataloguePublication, CompactRefusals) {
    enc::Bytes badge_four = enc::encode_payload(bare_row()).value();
    badge_four.back() = 4;
    enc::Bytes reason_three = enc::encode_payload(Skipped{id(8), "X", SkipReason::NoPrice}).value();
    reason_three.back() = 3;
    enc::Bytes channel_three = enc::encode_payload(PublicationSent{id(1), id(2), ChannelKind::Sms,
                                                                   SendArtifact::Pdf, id(3)})
                                   .value();
    channel_three[2] = 3;
    enc::Bytes parent_tag_two = enc::encode_payload(bare_row()).value();
    parent_tag_two[4] = 2;
    struct Case {
        std::string name;
        enc::Result<bool> decoded;
        std::string error;
    };
    const Case cases[] = {
        {"badge 4", outcome(enc::decode_payload<PubRow>(badge_four)),
         "variant index 4 out of range (4 variants)"},
        {"skip reason 3", outcome(enc::decode_payload<Skipped>(reason_three)),
         "variant index 3 out of range (3 variants)"},
        {"row index 65536", outcome(enc::decode_payload<PubRow>(hex("80 80 04 07"))),
         "bad varint: too long or too large for u16"},
        {"parent tag 2", outcome(enc::decode_payload<PubRow>(parent_tag_two)),
         "invalid option tag 2"},
        {"sent on channel 3",
         outcome(enc::describe_payload<PublicationSent>(kPublicationSentKind, 1, channel_three)),
         "cat.publication.sent: variant index 3 out of range (3 variants)"},
        {"withdrawn v0",
         outcome(enc::describe_payload<PublicationWithdrawn>(kPublicationWithdrawnKind, 0,
                                                             hex("01 00"))),
         "cat.publication.withdrawn: no reader for v0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.decoded.has_value());
        EXPECT_EQ(c.decoded.error().message, c.error);
    }
}

// The JSON forms of Show are checked with its other cases, in records_catalogue_address_test.cpp.
TEST(RecordsCataloguePublication, JsonEnums) {
    EXPECT_EQ(enc::from_json_text<PublicationSent>(
                  R"({"publication_id":"00000000000000000000000001",)"
                  R"("party_id":"00000000000000000000000002","channel":{"whatsapp":null},)"
                  R"("artifact":{"html":null},"message_id":"00000000000000000000000003"})"),
              (PublicationSent{id(1), id(2), ChannelKind::Whatsapp, SendArtifact::Html, id(3)}));
}

}  // namespace
}  // namespace vilo::core::records::testing
