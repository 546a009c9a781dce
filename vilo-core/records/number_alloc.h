// The number a document was given, with the series position it used.
//
// It travels with the event that numbers a document (a quotation sent, an invoice or credit
// note issued, a goods received note posted, a supplier bill or debit note issued), so that
// every PC records the same number and keeps the document's series in step.
#pragma once

#include <cstdint>
#include <string>

#include "vilo-types/encoding/record.h"

namespace vilo::core::records {

struct NumberAlloc {
    std::string number;      // as shown and printed
    std::string period_key;  // the series' period the number was taken from
    std::uint64_t seq = 0;   // the position in that period's sequence
    VILO_RECORD(NumberAlloc, number, period_key, seq)
};

}  // namespace vilo::core::records
