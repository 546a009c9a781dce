// Base quantities of purchase order and goods-received lines.
//
// A line counts in thousandths of its unit; its base quantity, in thousandths of the item's
// base unit, is the quantity times the unit factor divided by 1000 (a received line counts
// its free goods too). The product is taken on 128 bits; a factor that is not positive, a
// product that is not whole thousandths and a result beyond 64 bits are refused, since the
// lines may come from another PC.
#pragma once

#include <expected>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/records/purchase_lines.h"
#include "vilo-types/int128.h"
#include "vilo-types/qty.h"

namespace vilo::core::pur {

// `qty` thousandths of a unit of `unit_factor` thousandths of the base unit, in base
// thousandths; `qty` below 2^65 in size. Refusals: Validation "unit factor must be positive",
// InexactUnitConversion, Validation "quantity too large". Every line with a unit converts here.
std::expected<types::Qty, engine::CoreError> base_qty(types::Int128 qty, std::int64_t unit_factor);

// The same refusals as base_qty.
std::expected<types::Qty, engine::CoreError> ordered_base_qty(const records::PoLineIn& line);

// (`qty` + `free_qty`) in base thousandths.
std::expected<types::Qty, engine::CoreError> received_base_qty(const records::GrnLineIn& line);

}  // namespace vilo::core::pur
