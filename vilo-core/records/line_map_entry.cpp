// The encodings of the line map entry and of a list of them.
#include "vilo-core/records/line_map_entry.h"

#include <vector>

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::LineMapEntry)
VILO_ENCODING_REGISTER(std::vector<records::LineMapEntry>)
