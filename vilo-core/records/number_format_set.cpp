// The encodings of the number format record, and the column value of its reset rule.
#include "vilo-core/records/number_format_set.h"
#include "vilo-core/records/enum_column.h"

#include "vilo-types/encoding/registration.h"

namespace vilo::core::records {

std::string_view reset_rule_column(ResetRule rule) {
    return snake_case_column(rule, "reset rule out of range");
}

}  // namespace vilo::core::records

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::NumberFormatSet)
