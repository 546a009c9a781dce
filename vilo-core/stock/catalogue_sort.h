// The order of a catalogue's rows.
//
// The sort is stable: rows that compare equal keep the order the item selection collected them
// in. Names compare lower-cased by the full Unicode mapping, so "apple" comes before "Banana";
// codes compare as stored, byte by byte, so "B10" comes before "B9".
#pragma once

#include <vector>

#include "vilo-core/records/catalogue_publication.h"
#include "vilo-core/records/catalogue_records.h"

namespace vilo::core::stock {

// `CategoryThenName`: rows with a category first, by category then name; then the rows
// without one, by name. `Name`: by name. `Code`: by code. `Manual`: by the item's first place
// in the list; items not listed after every listed one; ties by name.
void sort_catalogue_rows(std::vector<records::PubRow>& rows, const records::SortBy& sort);

}  // namespace vilo::core::stock
