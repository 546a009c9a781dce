// The encodings of the price list records and the versioned creation reader.
#include "vilo-core/records/price_list.h"

#include <utility>

#include "vilo-types/encoding/registration.h"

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

VILO_ENCODING_REGISTER(records::PriceRule)
VILO_ENCODING_REGISTER(records::ListRounding)
VILO_ENCODING_REGISTER_VERSIONED(records::PriceListCreated, records::PriceListCreatedV1,
                                 records::upgrade_price_list_created)
VILO_ENCODING_REGISTER(records::PriceListUpdated)
VILO_ENCODING_REGISTER(records::PriceListDeactivated)
VILO_ENCODING_REGISTER(records::PriceListItemSet)
VILO_ENCODING_REGISTER(records::PriceListDatesSet)
VILO_ENCODING_REGISTER(records::PriceListCategoryRuleSet)
