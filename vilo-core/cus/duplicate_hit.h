// The customers' name for the possible-duplicate hit, which lives beside the core error.
#pragma once

#include "vilo-core/engine/duplicate_hit.h"

namespace vilo::core::cus {

using engine::DuplicateHit;
using engine::DuplicateReason;
using engine::reason_name;

}  // namespace vilo::core::cus
