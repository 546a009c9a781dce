// The numbered parameters of a segment query built from the segment's filter.
//
// A segment's query is assembled from its filter, so the number of values it binds is known
// only while it is built. Values never enter the SQL text: each one is appended to the
// query's parameter list and the text refers to it by its 1-based position ("?3"); the list
// is bound with Statement::bind_params.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "vilo-store/statement.h"

namespace vilo::core::crm {

// Appends each text to `params` as a TEXT value and gives its placeholder: "?" and its
// position in the list after the append ("?3", "?10"), in the order of `texts`.
std::vector<std::string> bind_texts_as_params(std::span<const std::string> texts,
                                              store::SqlParams& params);

}  // namespace vilo::core::crm
