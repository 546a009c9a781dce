// Purchasing validation errors.
#include "vilo-core/pur/pur_errors.h"

#include <string>

namespace vilo::core::pur {

engine::CoreError pur_mixed_suppliers_error() {
    return pur_validation_error("pur-err-mixed-suppliers");
}

engine::CoreError pur_validation_error(std::string_view text) {
    return engine::CoreError::validation(std::string(text));
}

}  // namespace vilo::core::pur
