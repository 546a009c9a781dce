// One line of a sales document as the user entered it, and the discount of a line.
//
// The draft and update events of quotations, invoices and credit notes carry their lines as
// `SalesLineIn` in the compact form; applying them keeps each line's record as JSON text in
// `document_lines.extra_json`, from which the sales domain reads the lines back. The record
// holds the discount as entered (an amount, or a rate of the line's gross); turning it into
// an amount is the point of sale's discount resolution. `LineDiscount` is shared with other
// line records and is written in JSON only as its one-key object ({"Rate":50000}).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "vilo-core/records/catalogue_price.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"
#include "vilo-types/rate.h"

namespace vilo::core::records {

namespace line_discount {
struct Amount {
    types::Money value;  // for the whole line
    VILO_VALUE_VARIANT(Amount, value)
};
struct Rate {
    types::Rate value;  // a share of the line's gross; 1,000,000 is all of it
    VILO_VALUE_VARIANT(Rate, value)
};
}  // namespace line_discount

using LineDiscount = std::variant<line_discount::Amount, line_discount::Rate>;

// On a credit-note line: what becomes of the credited goods.
VILO_ENUM(CreditDisposition, Restock, WriteOff)

struct SalesLineIn {
    types::Id line_id;                 // also the id of its `document_lines` row
    std::optional<types::Id> item_id;  // absent on a free-text line
    std::string description;
    types::Qty qty;  // thousandths of the line's unit
    std::optional<types::Id> unit_id;
    std::int64_t unit_factor = 1000;  // to the base unit, thousandths, as when entered
    std::string unit_text;
    types::Money unit_price;
    std::optional<LineDiscount> discount;
    std::optional<types::Id> tax_class_id;
    bool is_service = false;
    std::optional<std::string> note;
    bool price_overridden = false;  // set by hand rather than taken from the price list
    // The line it was taken from: a converted document's line, or the credited invoice line.
    std::optional<types::Id> source_line_id;
    std::optional<CreditDisposition> disposition;
    std::optional<CataloguePrice> catalogue_price;
    VILO_RECORD(SalesLineIn, line_id, item_id, description, qty, unit_id, unit_factor, unit_text,
                unit_price, discount, tax_class_id, is_service, note, price_overridden,
                source_line_id, disposition, catalogue_price)
};

}  // namespace vilo::core::records
