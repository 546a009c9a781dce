// The encodings of the supplier bill records and the versioned issue reader.
#include "vilo-core/records/supplier_bill.h"

#include <utility>

#include "vilo-types/encoding/registration.h"

namespace vilo::core::records {

BillIssued upgrade_bill_issued(BillIssuedV1 old) {
    return types::encoding::upgrade_by_name<BillIssued>(std::move(old));
}

types::encoding::Result<BillIssued> read_bill_issued(std::uint16_t version,
                                                     types::encoding::ByteView bytes) {
    return types::encoding::read_payload_v2<BillIssued, BillIssuedV1>(kBillIssuedKind, version,
                                                                      bytes, upgrade_bill_issued);
}

types::encoding::Result<nlohmann::ordered_json> describe_bill_issued(
    std::uint16_t version, types::encoding::ByteView bytes) {
    return types::encoding::describe_payload_v2<BillIssued, BillIssuedV1>(
        kBillIssuedKind, version, bytes, upgrade_bill_issued);
}

}  // namespace vilo::core::records

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::BillHeader)
VILO_ENCODING_REGISTER(records::BillPatch)
VILO_ENCODING_REGISTER(records::ThreeWayWarning)
VILO_ENCODING_REGISTER(records::ThreeWayOutcome)
VILO_ENCODING_REGISTER(records::BillDrafted)
VILO_ENCODING_REGISTER(records::BillUpdated)
VILO_ENCODING_REGISTER_VERSIONED(records::BillIssued, records::BillIssuedV1,
                                 records::upgrade_bill_issued)
