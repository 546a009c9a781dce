// The return lines of a voided receipt.
//
// Voiding a completed receipt gives back every one of its lines as it was sold: each
// receipt line becomes one `PosReturnLine` with a new id, the receipt line's id as the line
// it returns, its figures taken over and the goods going back to stock. The base quantity
// must come out exact; the first line that cannot be converted fails the whole void and no
// lines are returned.
#pragma once

#include <expected>
#include <span>
#include <vector>

#include "vilo-core/doc/document.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/records/pos_return_line.h"

namespace vilo::core::pos {

// One return line per receipt line, in the given order. Fails with `NotFound` "line item" or
// "line unit" for a line without an item or a unit, `Validation` "unit factor must be
// positive" for a factor below 1, `InexactUnitConversion` when the quantity is not a whole
// number of thousandths of the base unit, and `Validation` "quantity too large" when the
// base quantity does not fit 64 bits.
std::expected<std::vector<records::PosReturnLine>, engine::CoreError> void_lines_from_sale_lines(
    std::span<const doc::DocumentLine> lines);

}  // namespace vilo::core::pos
