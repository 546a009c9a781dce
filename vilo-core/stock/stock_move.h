// One stock movement as the stock ledger posts it.
//
// A movement changes one item's stock by a signed quantity (thousandths of the base unit)
// at a unit cost, and says which document and line made it. It is the same record that the
// purchasing payloads carry. The ledger keys movements by their id and skips one it already
// holds, so posting the same movement twice adds nothing.
#pragma once

#include <string_view>

#include "vilo-core/records/stock_movement.h"

namespace vilo::core::stock {

using records::MovementType;
using StockMoveIn = records::StockMovement;

// The `stock_movements.movement_type` text: "sale", "sale_return", "receipt", ...
std::string_view movement_type_column(MovementType type);

}  // namespace vilo::core::stock
