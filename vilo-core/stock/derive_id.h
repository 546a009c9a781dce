// Ids that follow from another id.
//
// A record made while an operation is applied (the reversal of a stock movement, the
// movement of a received line) must get the same id on every PC and on every replay, so
// its id is derived from the id it follows from and a short label instead of drawn at
// random.
#pragma once

#include <string_view>

#include "vilo-types/id.h"

namespace vilo::core::stock {

// The first 16 bytes, read big-endian, of the BLAKE3 hash of the id's 16 big-endian bytes
// followed directly by the label's bytes.
types::Id derive_id(const types::Id& id, std::string_view label);

}  // namespace vilo::core::stock
