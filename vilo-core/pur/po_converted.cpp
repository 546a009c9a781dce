// Reading the purchase order conversion payload.

#include "vilo-core/pur/po_converted.h"

#include "vilo-types/encoding/codec.h"
#include "vilo-types/try.h"

namespace vilo::core::pur {

std::expected<PoConverted, engine::CoreError> read_po_converted_payload(const oplog::Envelope& op) {
    return VILO_TRY(
        types::encoding::read_payload<PoConverted>(kPoConvertedKind, op.schema_ver, op.payload));
}

}  // namespace vilo::core::pur

VILO_ENCODING_INSTANTIATE(vilo::core::pur::PoConverted)
