// Payloads of the catalogue publication events, and the records a publication freezes.
//
// A publication is a numbered snapshot of a catalogue: its texts, display settings, currency,
// one row per item with the prices of the units it is offered in, the items the selection left
// out, and the hash of the PDF made from it. The catalogue core keeps the texts, the display
// settings, each row's units and the skipped items as JSON text in its tables, so those
// records read back from JSON as well as from the compact payload.
//
// Publications recorded before unit prices carried their list price (payload version 1) have
// units of three fields; they read into the current record with `basis_price` absent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/records/catalogue_records.h"
#include "vilo-core/records/channel_kind.h"
#include "vilo-core/records/crm_campaign.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::records {

inline constexpr std::string_view kPublicationCreatedKind = "cat.publication.created";
inline constexpr std::string_view kPublicationWithdrawnKind = "cat.publication.withdrawn";
inline constexpr std::string_view kPublicationSentKind = "cat.publication.sent";

// Page layout; the catalogue core stores it in its `layout` column as "grid" or "list".
VILO_ENUM(PubLayout, Grid, List)

// The file a delivery carried, the PDF or the interactive HTML file ("pdf", "html"); the
// same choice a campaign's publication names.
using SendArtifact = CampaignArtifact;

// The stock badge frozen with a row; Hidden shows none.
VILO_ENUM(StockBadge, InStock, Low, Out, Hidden)

struct PubRow {
    std::uint16_t row_index = 0;  // with the publication id, the row's key
    types::Id item_id;
    std::optional<types::Id> parent_item_id;
    std::string code;
    std::string name;
    std::optional<std::string> alt_name;
    std::optional<std::string> description;
    std::string category_name;  // empty when the item has no category
    std::optional<std::vector<std::uint8_t>> photo_hash;
    std::vector<PubUnit> units;  // in display order
    StockBadge badge = StockBadge::InStock;
    VILO_RECORD(PubRow, row_index, item_id, parent_item_id, code, name, alt_name, description,
                category_name, photo_hash, units, badge)
};

// The payload of cat.publication.created (payload version 2).
struct Publication {
    types::Id id;
    std::string number;
    std::string period_key;
    std::uint64_t seq = 0;
    std::optional<types::Id> catalogue_id;
    std::optional<types::Id> party_id;  // the customer whose prices it carries
    std::string title;
    PubTexts texts;
    types::Id price_list_id;
    std::uint64_t published_at = 0;  // milliseconds since 1970 UTC
    std::int64_t valid_until = 0;    // milliseconds since 1970 UTC, may lie before 1970
    PubLayout layout = PubLayout::Grid;
    Show show;
    std::string currency;
    bool tax_inclusive = false;
    std::vector<PubRow> rows;  // in display order
    std::vector<Skipped> skipped;
    std::vector<std::uint8_t> pdf_hash;
    std::uint64_t pdf_size = 0;
    types::Id published_by;
    VILO_RECORD(Publication, id, number, period_key, seq, catalogue_id, party_id, title, texts,
                price_list_id, published_at, valid_until, layout, show, currency, tax_inclusive,
                rows, skipped, pdf_hash, pdf_size, published_by)
};

// The payload of cat.publication.withdrawn.
struct PublicationWithdrawn {
    types::Id id;
    std::string reason;
    VILO_RECORD(PublicationWithdrawn, id, reason)
};

// The payload of cat.publication.sent: one delivery, recorded once per message id.
struct PublicationSent {
    types::Id publication_id;
    types::Id party_id;
    ChannelKind channel = ChannelKind::Email;
    SendArtifact artifact = SendArtifact::Pdf;
    types::Id message_id;
    VILO_RECORD(PublicationSent, publication_id, party_id, channel, artifact, message_id)
};

// ---- The version-1 layout of cat.publication.created --------------------------------------

struct PubUnitV1 {
    types::Id unit_id;
    std::string unit_code;
    types::Money price;
    VILO_RECORD(PubUnitV1, unit_id, unit_code, price)
};

struct PubRowV1 {
    std::uint16_t row_index = 0;
    types::Id item_id;
    std::optional<types::Id> parent_item_id;
    std::string code;
    std::string name;
    std::optional<std::string> alt_name;
    std::optional<std::string> description;
    std::string category_name;
    std::optional<std::vector<std::uint8_t>> photo_hash;
    std::vector<PubUnitV1> units;
    StockBadge badge = StockBadge::InStock;
    VILO_RECORD(PubRowV1, row_index, item_id, parent_item_id, code, name, alt_name, description,
                category_name, photo_hash, units, badge)
};

struct PublicationV1 {
    types::Id id;
    std::string number;
    std::string period_key;
    std::uint64_t seq = 0;
    std::optional<types::Id> catalogue_id;
    std::optional<types::Id> party_id;
    std::string title;
    PubTexts texts;
    types::Id price_list_id;
    std::uint64_t published_at = 0;
    std::int64_t valid_until = 0;
    PubLayout layout = PubLayout::Grid;
    Show show;
    std::string currency;
    bool tax_inclusive = false;
    std::vector<PubRowV1> rows;
    std::vector<Skipped> skipped;
    std::vector<std::uint8_t> pdf_hash;
    std::uint64_t pdf_size = 0;
    types::Id published_by;
    VILO_RECORD(PublicationV1, id, number, period_key, seq, catalogue_id, party_id, title, texts,
                price_list_id, published_at, valid_until, layout, show, currency, tax_inclusive,
                rows, skipped, pdf_hash, pdf_size, published_by)
};

// The current record of a version-1 publication: every unit's `basis_price` absent.
Publication upgrade_publication(PublicationV1 old);

// The payload of a cat.publication.created operation of schema `version`: version 0 has no
// reader; version 1 is read in the version-1 layout, else in the current one, each counting
// only when it uses every byte ("cat.publication.created: a v1 payload that doesn't read");
// version 2 and later read the current layout, ignoring bytes after it.
types::encoding::Result<Publication> read_publication(std::uint16_t version,
                                                      types::encoding::ByteView bytes);

// The audit description of the same payload: the JSON tree of what read_publication gives.
types::encoding::Result<nlohmann::ordered_json> describe_publication(
    std::uint16_t version, types::encoding::ByteView bytes);

}  // namespace vilo::core::records
