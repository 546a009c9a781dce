// One stock movement as the purchasing payloads carry it.
//
// Issuing a debit note and posting a goods received note list the movements they make, each
// with its own id, so every PC posts the same movements (and posts each only once).
#pragma once

#include <cstdint>
#include <optional>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"

namespace vilo::core::records {

VILO_ENUM(MovementType, Sale, SaleReturn, Receipt, SupplierReturn, Adjustment, StockTake,
          TransferIn, TransferOut, Opening)

struct StockMovement {
    types::Id id;
    types::Id item_id;
    types::Qty qty_delta;  // signed, thousandths of the base unit
    types::Money unit_cost;
    MovementType movement_type = MovementType::Sale;
    std::optional<types::Id> document_id;
    std::optional<types::Id> document_line_id;
    VILO_RECORD(StockMovement, id, item_id, qty_delta, unit_cost, movement_type, document_id,
                document_line_id)
};

}  // namespace vilo::core::records
