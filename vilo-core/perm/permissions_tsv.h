// The built-in permission catalogue as the text the seed reads.
//
// One line per permission, in catalogue order: key, kind, and the Owner, Manager
// and Cashier cells, separated by tabs. The text is a constant of the program;
// the seed stops the program if it ever fails to read it.
#pragma once

#include <string_view>

namespace vilo::core::perm {

std::string_view permissions_tsv();

}  // namespace vilo::core::perm
