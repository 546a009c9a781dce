// The encodings of the held bill line and of a list of them.
#include "vilo-core/records/held_line.h"

#include <vector>

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::HeldLine)
VILO_ENCODING_REGISTER(std::vector<records::HeldLine>)
