// The validation errors of the purchasing checks.
//
// Purchasing refuses bad input with message keys ("pur-err-cost", "pur-err-batch-expired",
// ...); the screens look the key up in the message catalogue. Every such refusal is built
// here so that all of them are `Validation` errors carrying the key unchanged.
#pragma once

#include <string_view>

#include "vilo-core/engine/core_error.h"

namespace vilo::core::pur {

// `Validation` "pur-err-mixed-suppliers": documents of more than one supplier were linked.
engine::CoreError pur_mixed_suppliers_error();

// `Validation` holding a copy of `text` (a message key of the purchasing checks).
engine::CoreError pur_validation_error(std::string_view text);

}  // namespace vilo::core::pur
