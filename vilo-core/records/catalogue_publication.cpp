// The encodings of the catalogue publication records and the versioned publication reader.
#include "vilo-core/records/catalogue_publication.h"

#include <utility>

#include "vilo-types/encoding/registration.h"

namespace vilo::core::records {

Publication upgrade_publication(PublicationV1 old) {
    return types::encoding::upgrade_by_name<Publication>(std::move(old));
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

VILO_ENCODING_REGISTER(records::PubRow)
VILO_ENCODING_REGISTER_VERSIONED(records::Publication, records::PublicationV1,
                                 records::upgrade_publication)
VILO_ENCODING_REGISTER(records::PublicationWithdrawn)
VILO_ENCODING_REGISTER(records::PublicationSent)
