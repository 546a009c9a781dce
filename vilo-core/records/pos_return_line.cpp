// The encodings of the POS return line and of a list of them.
#include "vilo-core/records/pos_return_line.h"

#include <vector>

#include "vilo-types/encoding/codec.h"

namespace records = vilo::core::records;

VILO_ENCODING_INSTANTIATE(records::PosReturnLine)
VILO_ENCODING_INSTANTIATE(std::vector<records::PosReturnLine>)
