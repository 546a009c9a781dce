// The encodings of the sale records and the versioned sale reader.
#include "vilo-core/records/pos_sale.h"

#include <utility>

#include "vilo-types/encoding/codec.h"

namespace vilo::core::records {

SaleCompleted upgrade_sale_completed(SaleCompletedV1 old) {
    return SaleCompleted{old.document_id,
                         std::move(old.number),
                         std::move(old.period_key),
                         old.seq,
                         old.shift_id,
                         old.register_account_id,
                         old.doc_date,
                         old.customer_id,
                         old.price_list_id,
                         old.cashier_id,
                         std::move(old.lines),
                         old.bill_discount,
                         old.subtotal,
                         old.discount_total,
                         std::move(old.tax_breakdown),
                         old.rounding_adjustment,
                         old.total,
                         std::move(old.payments),
                         old.resumed_from_held_id,
                         std::move(old.overrides),
                         old.doc_date};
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

VILO_ENCODING_INSTANTIATE(records::SaleLine)
VILO_ENCODING_INSTANTIATE(records::SalePayment)
VILO_ENCODING_INSTANTIATE(records::SaleOverride)
VILO_ENCODING_INSTANTIATE(records::SaleCompleted)
VILO_ENCODING_INSTANTIATE(records::SaleCompletedV1)
