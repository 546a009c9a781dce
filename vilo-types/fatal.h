// Stopping the program on a broken invariant.
//
// A programming error (a divisor that cannot be zero, randomness the operating
// system cannot give) must never be carried on with. `fatal` logs the system's
// fixed text, writes it to the standard error stream as well, and aborts.
#pragma once

#include <string_view>

namespace vilo::types {

[[noreturn]] void fatal(std::string_view text);

}  // namespace vilo::types
