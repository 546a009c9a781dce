// The encodings of the sale records and the versioned sale reader.
#include "vilo-core/records/pos_sale.h"

#include <utility>

#include "vilo-types/encoding/registration.h"

namespace vilo::core::records {

SaleCompleted upgrade_sale_completed(SaleCompletedV1 old) {
    SaleCompleted sale = types::encoding::upgrade_by_name<SaleCompleted>(std::move(old));
    sale.due_date = sale.doc_date;
    return sale;
}

types::encoding::Result<SaleCompleted> read_sale_completed(std::uint16_t version,
                                                           types::encoding::ByteView bytes) {
    return types::encoding::read_payload_v2<SaleCompleted, SaleCompletedV1>(
        kSaleCompletedKind, version, bytes, upgrade_sale_completed);
}

types::encoding::Result<nlohmann::ordered_json> describe_sale_completed(
    std::uint16_t version, types::encoding::ByteView bytes) {
    return types::encoding::describe_payload_v2<SaleCompleted, SaleCompletedV1>(
        kSaleCompletedKind, version, bytes, upgrade_sale_completed);
}

}  // namespace vilo::core::records

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::SaleLine)
VILO_ENCODING_REGISTER(records::SalePayment)
VILO_ENCODING_REGISTER(records::SaleOverride)
VILO_ENCODING_REGISTER_VERSIONED(records::SaleCompleted, records::SaleCompletedV1,
                                 records::upgrade_sale_completed)
