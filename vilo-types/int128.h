// 128-bit integer names shared by the value types.
//
// Products of two scaled 64-bit integers are formed in 128 bits before they are
// divided back down, and an `Id` is a 128-bit value; these aliases give the
// compiler's built-in 128-bit types one spelling across the code.
#pragma once

namespace vilo::types {

__extension__ using Int128 = __int128;
__extension__ using Uint128 = unsigned __int128;

}  // namespace vilo::types
