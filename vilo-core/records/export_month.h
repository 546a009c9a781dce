// The state of one month of the books as an accountant export saw it.
//
// One element of the export's `months` list; the list is also kept as JSON text in
// `accountant_exports.months_json`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vilo-types/encoding/record.h"

namespace vilo::core::records {

VILO_ENUM(PeriodState, Open, Reopened, Closed)

struct ExportMonth {
    std::string period_key;  // "YYYY-MM"
    PeriodState state = PeriodState::Open;
    bool changed = false;      // the month changed after it was closed
    std::uint32_t late = 0;    // entries posted after the close
    std::uint32_t issues = 0;  // posting issues of the month
    std::vector<std::uint8_t> digest;
    VILO_RECORD(ExportMonth, period_key, state, changed, late, issues, digest)
};

}  // namespace vilo::core::records
