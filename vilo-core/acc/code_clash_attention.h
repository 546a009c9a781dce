// The attention item of two accounts that wanted the same code.
//
// Accounts made on two PCs that had not synced may ask for the same code; one of them keeps
// its wanted code aside. The accounting attention rule finds those codes and this builder
// turns them into items that open the chart of accounts.
#pragma once

#include <span>
#include <string>

#include "vilo-core/attention/attention_item.h"

namespace vilo::core::acc {

// One item per code, in the given order: key "acc-att-code-clash", area "acc", the argument
// "code", route "vilo://acc/chart", level 1, no count.
attention::Items acc_att_code_clash(std::span<const std::string> codes);

}  // namespace vilo::core::acc
