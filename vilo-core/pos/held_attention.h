// The attention item of held bills resumed on two PCs.
//
// Two PCs that had not synced may each resume the same held bill; the bill is then sold
// twice or given up twice. The point of sale's attention rule finds such bills and this
// builder turns their numbers into items that open the held-bills screen.
#pragma once

#include <span>
#include <string>

#include "vilo-core/attention/attention_item.h"

namespace vilo::core::pos {

// One item per number, in the given order: key "pos-att-resumed-twice", area "pos", the
// argument "number", route "vilo://pos/held", level 1, no count.
attention::Items pos_att_resumed_twice(std::span<const std::string> numbers);

}  // namespace vilo::core::pos
