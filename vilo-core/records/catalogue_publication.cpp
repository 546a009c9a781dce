// The encodings of the catalogue publication records and the versioned publication reader.
#include "vilo-core/records/catalogue_publication.h"

#include <utility>

#include "vilo-types/encoding/codec.h"

namespace vilo::core::records {

namespace {

PubRow upgrade_row(PubRowV1 old) {
    std::vector<PubUnit> units;
    units.reserve(old.units.size());
    for (PubUnitV1& unit : old.units) {
        units.push_back(PubUnit{unit.unit_id, std::move(unit.unit_code), unit.price, std::nullopt});
    }
    return PubRow{old.row_index,
                  old.item_id,
                  old.parent_item_id,
                  std::move(old.code),
                  std::move(old.name),
                  std::move(old.alt_name),
                  std::move(old.description),
                  std::move(old.category_name),
                  std::move(old.photo_hash),
                  std::move(units),
                  old.badge};
}

}  // namespace

Publication upgrade_publication(PublicationV1 old) {
    std::vector<PubRow> rows;
    rows.reserve(old.rows.size());
    for (PubRowV1& row : old.rows)
        rows.push_back(upgrade_row(std::move(row)));
    return Publication{old.id,
                       std::move(old.number),
                       std::move(old.period_key),
                       old.seq,
                       old.catalogue_id,
                       old.party_id,
                       std::move(old.title),
                       std::move(old.texts),
                       old.price_list_id,
                       old.published_at,
                       old.valid_until,
                       old.layout,
                       old.show,
                       std::move(old.currency),
                       old.tax_inclusive,
                       std::move(rows),
                       std::move(old.skipped),
                       std::move(old.pdf_hash),
                       old.pdf_size,
                       old.published_by};
}

types::encoding::Result<Publication> read_publication(std::uint16_t version,
                                                      types::encoding::ByteView bytes) {
    return types::encoding::read_payload_v2<Publication, PublicationV1>(
        kPublicationCreatedKind, version, bytes, upgrade_publication);
}

types::encoding::Result<nlohmann::ordered_json> describe_publication(
    std::uint16_t version, types::encoding::ByteView bytes) {
    return types::encoding::describe_payload_v2<Publication, PublicationV1>(
        kPublicationCreatedKind, version, bytes, upgrade_publication);
}

}  // namespace vilo::core::records

namespace records = vilo::core::records;

VILO_ENCODING_INSTANTIATE(records::PubRow)
VILO_ENCODING_INSTANTIATE(records::Publication)
VILO_ENCODING_INSTANTIATE(records::PublicationV1)
VILO_ENCODING_INSTANTIATE(records::PublicationWithdrawn)
VILO_ENCODING_INSTANTIATE(records::PublicationSent)
