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

types::encoding::Result<PriceListItemSet> read_price_list_item_set(
    std::uint16_t version, types::encoding::ByteView bytes) {
    return types::encoding::read_payload<PriceListItemSet>(kPriceListItemSetKind, version, bytes);
}

types::encoding::Result<PriceListUpdated> read_price_list_updated(std::uint16_t version,
                                                                  types::encoding::ByteView bytes) {
    return types::encoding::read_payload<PriceListUpdated>(kPriceListUpdatedKind, version, bytes);
}

types::encoding::Result<PriceListDatesSet> read_price_list_dates_set(
    std::uint16_t version, types::encoding::ByteView bytes) {
    return types::encoding::read_payload<PriceListDatesSet>(kPriceListDatesSetKind, version, bytes);
}

types::encoding::Result<PriceListDeactivated> read_price_list_deactivated(
    std::uint16_t version, types::encoding::ByteView bytes) {
    return types::encoding::read_payload<PriceListDeactivated>(kPriceListDeactivatedKind, version,
                                                               bytes);
}

types::encoding::Result<PriceListCategoryRuleSet> read_price_list_category_rule(
    std::uint16_t version, types::encoding::ByteView bytes) {
    return types::encoding::read_payload<PriceListCategoryRuleSet>(kPriceListCategoryRuleSetKind,
                                                                   version, bytes);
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
