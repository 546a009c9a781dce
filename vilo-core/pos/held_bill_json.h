// The stored text of a held bill: its lines and its bill discount.
//
// Applying "pos.bill.held" writes the payload's lines into `pos_held_bills.lines_json` as a
// JSON array of `HeldLine` objects and the bill discount into `bill_discount_json` (`null`
// when the bill has none); resuming and listing held bills read them back. The operation's
// payload is the record of truth: these texts are derived from it on every PC. A text that
// does not read fails with `Encoding` carrying the reader's message and position; nothing is
// repaired or skipped.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/records/held_line.h"
#include "vilo-core/records/sales_line_in.h"

namespace vilo::core::pos {

// A discount of a line or of the whole bill: an amount, or a rate in millionths.
using DiscountValue = records::LineDiscount;

std::expected<std::string, engine::CoreError> held_lines_to_json(
    const std::vector<records::HeldLine>& lines);

std::expected<std::vector<records::HeldLine>, engine::CoreError> held_lines_from_json(
    std::string_view text);

std::expected<std::string, engine::CoreError> bill_discount_to_json(
    const std::optional<DiscountValue>& discount);

std::expected<std::optional<DiscountValue>, engine::CoreError> bill_discount_from_json(
    std::string_view text);

}  // namespace vilo::core::pos
