// The encodings of the customer change in both its layouts, and its versioned reader.
#include "vilo-core/records/customer_updated.h"

#include <utility>

#include "vilo-types/encoding/registration.h"

namespace vilo::core::records {

CustomerUpdated upgrade_customer_updated(CustomerUpdatedV1 v1) {
    return types::encoding::upgrade_by_name<CustomerUpdated>(std::move(v1));
}

types::encoding::Result<CustomerUpdated> read_customer_updated(std::uint16_t version,
                                                               types::encoding::ByteView bytes) {
    return types::encoding::read_payload_v2<CustomerUpdated, CustomerUpdatedV1>(
        kCustomerUpdatedKind, version, bytes, upgrade_customer_updated);
}

}  // namespace vilo::core::records

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::PhoneEntry)
VILO_ENCODING_REGISTER_VERSIONED(records::CustomerUpdated, records::CustomerUpdatedV1,
                                 records::upgrade_customer_updated)
