// The tax of one document: per line, per rate and in total.
//
// The tax computation builds it once, and it is stored with the document under the key
// `tax_breakdown` of `documents.extra_json`; the shift report, the tax summary, the receipt
// view and the document print read it back and never recompute it. Every key is required
// and none may be null. Rates are in millionths (160000 is 16 %).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::records {

struct RateTotal {
    types::Id rate_id;
    std::string name;       // as printed on the document
    std::int64_t rate = 0;  // millionths
    types::Money taxable;   // net of tax
    types::Money tax;
    VILO_RECORD(RateTotal, rate_id, name, rate, taxable, tax)
};

struct TaxBreakdown {
    std::vector<types::Money> per_line;  // entry i is the tax of the line at position i
    std::vector<RateTotal> per_rate;     // in the order the rates first occur, line by line
    types::Money total;                  // the sum of `per_line`
    VILO_RECORD(TaxBreakdown, per_line, per_rate, total)
};

}  // namespace vilo::core::records
