// The encodings of the price list records and the versioned creation reader.
#include "vilo-core/records/price_list.h"

#include <utility>

#include "vilo-types/encoding/codec.h"

namespace vilo::core::records {

PriceListCreated upgrade_price_list_created(PriceListCreatedV1 old) {
    return types::encoding::upgrade_by_name<PriceListCreated>(std::move(old));
}

types::encoding::Result<PriceListCreated> read_price_list_created(std::uint16_t version,
                                                                  types::encoding::ByteView bytes) {
    return types::encoding::read_payload_v2<PriceListCreated, PriceListCreatedV1>(
        kPriceListCreatedKind, version, bytes, upgrade_price_list_created);
}

types::encoding::Result<nlohmann::ordered_json> describe_price_list_created(
    std::uint16_t version, types::encoding::ByteView bytes) {
    return types::encoding::describe_payload_v2<PriceListCreated, PriceListCreatedV1>(
        kPriceListCreatedKind, version, bytes, upgrade_price_list_created);
}

}  // namespace vilo::core::records

namespace records = vilo::core::records;

VILO_ENCODING_INSTANTIATE(records::PriceRule)
VILO_ENCODING_INSTANTIATE(records::ListRounding)
VILO_ENCODING_INSTANTIATE(records::PriceListCreated)
VILO_ENCODING_INSTANTIATE(records::PriceListCreatedV1)
VILO_ENCODING_INSTANTIATE(records::PriceListUpdated)
VILO_ENCODING_INSTANTIATE(records::PriceListDeactivated)
VILO_ENCODING_INSTANTIATE(records::PriceListItemSet)
VILO_ENCODING_INSTANTIATE(records::PriceListDatesSet)
VILO_ENCODING_INSTANTIATE(records::PriceListCategoryRuleSet)
